// MathUtil: numeric constants and small single-precision helpers of the namespace math.
// Depends on nothing; owns nothing. The constants are inline so every includer shares them.
#ifndef MATH_MATHUTIL_H
#define MATH_MATHUTIL_H

// The game's math helpers.
namespace math {

// The ratio of a circle's circumference to its diameter.
inline constexpr double PI = 3.141592653589793;
// Degrees in one radian (180 / PI): multiply radians by it to get degrees.
inline constexpr double ONE_DEGREE = 57.29577951308232;
// The base of the natural logarithm.
inline constexpr double E = 2.718281828459045;
// Absolute tolerance of the vector comparison.
inline constexpr float FLOAT_DELTA = 1e-05f;
// Kept a float like FLOAT_DELTA, as the rest of the game's math is single precision.
inline constexpr float DOUBLE_DELTA = 1e-14f;

// Clamps value in place: raised to min first, then lowered to max, so max wins when min > max.
void padValue(float& value, float min, float max);

} // namespace math

#endif
