// Vector2D: the game's 2D vector of two floats, used for every position, velocity and offset.
// Depends on MathUtil for its constants; owns nothing. A plain value type: pass it by value.
// All arithmetic is single precision; only operator[] reports an error (std::out_of_range).
#ifndef MATH_VECTOR2D_H
#define MATH_VECTOR2D_H

#include "math/MathUtil.h"

#include <iosfwd>

// The game's math helpers.
namespace math {

// A 2D vector of two floats: a position, velocity or offset in screen pixels (y down).
class Vector2D {
public:
    float x;  // horizontal component
    float y;  // vertical component, positive downwards on screen

    // The zero vector (0, 0).
    Vector2D();
    // The vector (_x, _y).
    Vector2D(float _x, float _y);
    // The vector (xy[0], xy[1]); a null xy gives (0, 0).
    Vector2D(const float* xy);

    // The vector of length size pointing at angle radians: (cos * size, sin * size).
    static Vector2D newBySizeAngle(float size, float radians);

    // Sets both components; returns this vector for chaining.
    Vector2D& set(float _x, float _y);
    // Sets the components from xy[0] and xy[1]; a null xy leaves the vector unchanged.
    Vector2D& set(const float* xy);
    // Copies other; copying the vector onto itself does nothing.
    Vector2D& set(const Vector2D& other);
    // Rotates by radians; with y pointing down, a positive angle turns clockwise on screen.
    Vector2D& rotate(float radians);
    // Scales to length 1; the zero vector (squared length 0 in float) is left unchanged.
    Vector2D& normalize();
    // Normalizes, then scales to length size; the zero vector stays zero.
    Vector2D& resize(float size);
    // Adds other component-wise.
    Vector2D& operator+=(const Vector2D& other);
    // Subtracts other component-wise.
    Vector2D& operator-=(const Vector2D& other);
    // Multiplies both components by c.
    Vector2D& operator*=(float c);
    // Divides both components by c; division by zero follows floating-point rules.
    Vector2D& operator/=(float c);

    // Squared length x*x + y*y.
    float sizeSqr() const;
    // Length, the square root of sizeSqr().
    float size() const;
    // Direction atan2(y, x) in radians, in [-PI, PI].
    float angle() const;
    // Dot product with other.
    float dot(const Vector2D& other) const;
    // angle() - v2.angle(), not wrapped: the result lies in [-2 PI, 2 PI].
    float relativeAngleBetween(Vector2D v2) const;
    // The opposite vector (-x, -y).
    Vector2D operator-() const;
    // Component-wise sum.
    Vector2D operator+(const Vector2D& other) const;
    // Component-wise difference.
    Vector2D operator-(const Vector2D& other) const;
    // Both components multiplied by c.
    Vector2D operator*(float c) const;
    // Both components divided by c; division by zero follows floating-point rules.
    Vector2D operator/(float c) const;
    // True when each component differs by at most FLOAT_DELTA (absolute, not transitive).
    bool operator==(const Vector2D& other) const;
    // Exact negation of ==.
    bool operator!=(const Vector2D& other) const;
    // Component 0 (x) or 1 (y); any other index throws std::out_of_range.
    float operator[](long index) const;
    // Writable component 0 (x) or 1 (y); any other index throws std::out_of_range.
    float& operator[](long index);
};

// The same as vector * scalar.
Vector2D operator*(float scalar, const Vector2D& vector);
// Writes "(x,y)" with the stream's current number formatting and no spaces.
std::ostream& operator<<(std::ostream& output, const Vector2D& p);

} // namespace math

#endif
