// Tests of the math unit: Vector2D and the helpers of MathUtil.
#include "math/MathUtil.h"
#include "math/Vector2D.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>

using math::Vector2D;

namespace {

// Casting PI to float rounds it, so sin(kPi) and cos(kPi / 2) come out small but not zero; the
// vector cases below therefore compare with a tolerance rather than exactly.
const float kPi = static_cast<float>(math::PI);
// Single-precision sin/cos of angles such as PI/2 leave residues of a few 1e-8.
const float kTol = 1e-6f;

// Holds the expected components as a plain aggregate, so the case tables can write them as {x, y}
// beside a Vector2D.
struct Esperado {
    float x;
    float y;
};

// Checks each component on its own against the tolerance. The name goes into the failure message
// because the table loops reach this one assertion site for every case.
void ExpectNear(const Vector2D& v, Esperado e, float tol, const std::string& name)
{
    EXPECT_NEAR(v.x, e.x, tol) << name;
    EXPECT_NEAR(v.y, e.y, tol) << name;
}

// Uses float equality, so any rounding difference fails. Only +0 and -0 compare equal to each
// other, and NaN never matches.
void ExpectExact(const Vector2D& v, Esperado e, const std::string& name)
{
    EXPECT_EQ(v.x, e.x) << name;
    EXPECT_EQ(v.y, e.y) << name;
}

// Formats through operator<< on a fresh stream, so the text reflects the stream defaults:
// precision 6 and no flags.
std::string Texto(const Vector2D& v)
{
    std::ostringstream os;
    os << v;
    return os.str();
}

} // namespace

// The static_asserts pin the declared type of each constant at compile time; remove_cv_t strips a
// const or constexpr qualifier so that only the underlying type is compared. Changing a constant's
// type therefore stops this file from compiling.
TEST(MathUtil, ConstantsHaveTheirTypesAndAgreeWithTheLibrary)
{
    static_assert(std::is_same_v<std::remove_cv_t<decltype(math::PI)>, double>);
    static_assert(std::is_same_v<std::remove_cv_t<decltype(math::ONE_DEGREE)>, double>);
    static_assert(std::is_same_v<std::remove_cv_t<decltype(math::E)>, double>);
    static_assert(std::is_same_v<std::remove_cv_t<decltype(math::FLOAT_DELTA)>, float>);
    static_assert(std::is_same_v<std::remove_cv_t<decltype(math::DOUBLE_DELTA)>, float>);
    // EXPECT_DOUBLE_EQ allows a difference of a few units in the last place, so PI and E only need
    // to match the library values to double rounding.
    EXPECT_DOUBLE_EQ(math::PI, std::acos(-1.0));
    EXPECT_DOUBLE_EQ(math::E, std::exp(1.0));
    // ONE_DEGREE turns radians into degrees.
    EXPECT_DOUBLE_EQ(math::PI * math::ONE_DEGREE, 180.0);
    // Exact float comparison: the delta must be the same float as the literal, not merely close to
    // it.
    EXPECT_EQ(math::FLOAT_DELTA, 1e-05f);
    EXPECT_EQ(math::DOUBLE_DELTA, 1e-14f);
}

// padValue clamps in place, raising to min first and then lowering to max. When min > max every
// value therefore ends at max: in the case 0 with min 3 and max 1, the value is raised to 3 and
// then lowered to 1.
TEST(MathUtil, PadValueClampsMinFirstThenMax)
{
    struct Caso {
        const char* name;
        float value, min, max, expected;
    };
    const Caso casos[] = {
        {"above max", 5, 0, 3, 3},
        {"below min", -1, 0, 3, 0},
        {"inside", 2, 0, 3, 2},
        {"at min", 0, 0, 3, 0},
        {"at max", 3, 0, 3, 3},
        {"min > max, value between", 2, 3, 1, 1},
        {"min > max, value above both", 5, 3, 1, 1},
        {"min > max, value below both", 0, 3, 1, 1},
        {"empty range", 7, 4, 4, 4},
        {"negative range", -10, -5, -2, -5},
        {"fractional", 0.25f, 0.5f, 0.75f, 0.5f},
    };
    // Each case copies the value because padValue writes through its reference and the table is
    // const.
    for (const Caso& c : casos) {
        float v = c.value;
        math::padValue(v, c.min, c.max);
        EXPECT_EQ(v, c.expected) << c.name;
    }
}

TEST(Vector2D, Constructors)
{
    const float xy[] = {1.5f, -2.25f};
    struct Caso {
        const char* name;
        Vector2D v;
        Esperado e;
    };
    // The cast makes the null call pick the array constructor, which leaves a zero vector. The
    // "copy" row checks the copy constructor with a temporary.
    const Caso casos[] = {
        {"default", Vector2D(), {0, 0}},
        {"two floats", Vector2D(3.5f, -7), {3.5f, -7}},
        {"array", Vector2D(xy), {1.5f, -2.25f}},
        {"null array", Vector2D(static_cast<const float*>(nullptr)), {0, 0}},
        {"copy", Vector2D(Vector2D(8, 9)), {8, 9}},
    };
    for (const Caso& c : casos)
        ExpectExact(c.v, c.e, c.name);
}

// newBySizeAngle gives (size·cos, size·sin) with y growing downwards. For example, size sqrt(2) at
// kPi / 4 gives (1, 1). The tolerance is scaled by 4 because sizes up to 4 multiply the sin/cos
// residues.
TEST(Vector2D, NewBySizeAngle)
{
    struct Caso {
        const char* name;
        float size, radians;
        Esperado e;
    };
    const Caso casos[] = {
        {"right", 1, 0, {1, 0}},
        {"down on screen", 2, kPi / 2, {0, 2}},
        {"left", 3, kPi, {-3, 0}},
        {"up on screen", 4, -kPi / 2, {0, -4}},
        {"diagonal", std::sqrt(2.0f), kPi / 4, {1, 1}},
        {"negative size points backwards", -2, 0, {-2, 0}},
        {"zero size", 0, 1.234f, {0, 0}},
    };
    for (const Caso& c : casos)
        ExpectNear(Vector2D::newBySizeAngle(c.size, c.radians), c.e, 4 * kTol, c.name);
}

// Every set overload returns the vector itself, which allows chaining. Unlike the array
// constructor, set(null) keeps the current components instead of zeroing them.
TEST(Vector2D, SetVariants)
{
    const float xy[] = {-4, 6.5f};
    Vector2D v(1, 2);
    EXPECT_EQ(&v.set(5, -6), &v);
    ExpectExact(v, {5, -6}, "set(x, y)");

    EXPECT_EQ(&v.set(xy), &v);
    ExpectExact(v, {-4, 6.5f}, "set(array)");

    EXPECT_EQ(&v.set(static_cast<const float*>(nullptr)), &v);
    ExpectExact(v, {-4, 6.5f}, "set(null) keeps the vector");

    const Vector2D other(0.5f, 0.75f);
    EXPECT_EQ(&v.set(other), &v);
    ExpectExact(v, {0.5f, 0.75f}, "set(other)");

    // Setting from itself must leave the components intact even though source and target alias.
    EXPECT_EQ(&v.set(v), &v);
    ExpectExact(v, {0.5f, 0.75f}, "set(self)");
}

// The expected values follow x' = x·cos − y·sin and y' = x·sin + y·cos. With y pointing down,
// positive angles appear clockwise on screen.
TEST(Vector2D, RotateTurnsClockwiseOnScreenForPositiveAngles)
{
    struct Caso {
        const char* name;
        Vector2D v;
        float radians;
        Esperado e;
    };
    const Caso casos[] = {
        // y grows downwards: right turns to down, down turns to left.
        {"right -> down", {1, 0}, kPi / 2, {0, 1}},
        {"down -> left", {0, 1}, kPi / 2, {-1, 0}},
        {"right -> up with negative angle", {1, 0}, -kPi / 2, {0, -1}},
        {"half turn", {2, -3}, kPi, {-2, 3}},
        {"full turn", {2, -3}, 2 * kPi, {2, -3}},
        {"zero angle", {2, -3}, 0, {2, -3}},
        // Both new components come from the old ones; reusing the new x would give (-1, -1).
        {"both components from old values", {1, 1}, kPi / 2, {-1, 1}},
        {"eighth turn", {1, 0}, kPi / 4, {std::sqrt(0.5f), std::sqrt(0.5f)}},
        {"zero vector", {0, 0}, 1, {0, 0}},
    };
    // Rotates a copy so that c.v stays the original vector; the length check then compares the
    // result against it.
    for (const Caso& c : casos) {
        Vector2D v = c.v;
        EXPECT_EQ(&v.rotate(c.radians), &v) << c.name;
        ExpectNear(v, c.e, 4 * kTol, c.name);
        EXPECT_NEAR(v.size(), c.v.size(), 4 * kTol) << c.name << ": length kept";
    }
}

TEST(Vector2D, Normalize)
{
    // r is each component of a unit vector on the diagonal.
    const float r = std::sqrt(0.5f);
    struct Caso {
        const char* name;
        Vector2D v;
        Esperado e;
    };
    const Caso casos[] = {
        {"zero stays zero", {0, 0}, {0, 0}},
        {"3-4-5", {3, 4}, {0.6f, 0.8f}},
        {"negative axis", {-5, 0}, {-1, 0}},
        {"already unit", {0, -1}, {0, -1}},
        {"small", {0.003f, 0.004f}, {0.6f, 0.8f}},
        // The squares overflow float but the direction is well defined.
        {"huge", {1e20f, -1e20f}, {r, -r}},
        {"max float on an axis", {std::numeric_limits<float>::max(), 0}, {1, 0}},
    };
    // Normalizes a copy of each case; the finiteness check catches huge inputs whose squared
    // length would overflow into inf or NaN.
    for (const Caso& c : casos) {
        Vector2D v = c.v;
        EXPECT_EQ(&v.normalize(), &v) << c.name;
        ExpectNear(v, c.e, kTol, c.name);
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << c.name;
    }

    // The division is by sqrt of the float squared length: 3/5 and 4/5 come out correctly rounded.
    Vector2D v(3, 4);
    ExpectExact(v.normalize(), {0.6f, 0.8f}, "3-4-5 exact");

    // A vector whose squared length underflows to 0 in float is left as it is, with no division.
    Vector2D tiny(1e-30f, -1e-30f);
    ExpectExact(tiny.normalize(), {1e-30f, -1e-30f}, "underflowing squared length");
}

// resize keeps the direction and sets the length: (3, 4) has length 5, so a size of 10 scales it
// by 2 to (6, 8). A negative size reverses the direction, and the zero vector stays zero because
// it has no direction.
TEST(Vector2D, Resize)
{
    struct Caso {
        const char* name;
        Vector2D v;
        float size;
        Esperado e;
    };
    const Caso casos[] = {
        {"zero stays zero", {0, 0}, 5, {0, 0}},
        {"3-4-5 to 5", {3, 4}, 5, {3, 4}},
        {"3-4-5 to 10", {3, 4}, 10, {6, 8}},
        {"negative size flips", {0, 2}, -1, {0, -1}},
        {"size zero", {7, 1}, 0, {0, 0}},
        {"shrink", {-30, 0}, 0.5f, {-0.5f, 0}},
    };
    for (const Caso& c : casos) {
        Vector2D v = c.v;
        EXPECT_EQ(&v.resize(c.size), &v) << c.name;
        ExpectNear(v, c.e, 4 * kTol, c.name);
    }
}

TEST(Vector2D, CompoundOperatorsChain)
{
    Vector2D v(1, 2);
    EXPECT_EQ(&(v += Vector2D(3, 4)), &v);
    ExpectExact(v, {4, 6}, "+=");
    EXPECT_EQ(&(v -= Vector2D(1, 10)), &v);
    ExpectExact(v, {3, -4}, "-=");
    EXPECT_EQ(&(v *= 2), &v);
    ExpectExact(v, {6, -8}, "*=");
    EXPECT_EQ(&(v /= 4), &v);
    ExpectExact(v, {1.5f, -2}, "/=");

    // One expression through several operations, each acting on the same object.
    Vector2D w;
    ((w.set(3, 4).normalize() *= 10) += Vector2D(1, 1)) /= 2;
    // Traced: set gives (3, 4), normalize gives (0.6, 0.8), ×10 gives (6, 8), adding (1, 1) gives
    // (7, 9), and halving gives (3.5, 4.5).
    ExpectNear(w, {3.5f, 4.5f}, kTol, "chain");

    // Adding a vector to itself doubles it.
    Vector2D self(2, -3);
    // The operand aliases the target, so both components are read from the same object they are
    // written to.
    self += self;
    ExpectExact(self, {4, -6}, "self +=");
    self -= self;
    ExpectExact(self, {0, 0}, "self -=");
}

// The zero divisor is +0.0, so IEEE rules apply: 1/0 is +inf, −2/0 is −inf, and 0/0 is NaN. No
// exception is expected.
TEST(Vector2D, DivisionByZeroFollowsFloatingPoint)
{
    Vector2D v(1, 0);
    v /= 0;
    EXPECT_TRUE(std::isinf(v.x) && v.x > 0);
    EXPECT_TRUE(std::isnan(v.y));

    const Vector2D w = Vector2D(-2, 0) / 0.0f;
    EXPECT_TRUE(std::isinf(w.x) && w.x < 0);
    EXPECT_TRUE(std::isnan(w.y));
}

// The binary operators return new vectors. Rows such as "2 * a" need an operator that takes the
// scalar on the left.
TEST(Vector2D, BinaryOperatorsLeaveOperandsUnchanged)
{
    const Vector2D a(1.5f, -2);
    const Vector2D b(0.5f, 4);
    struct Caso {
        const char* name;
        Vector2D result;
        Esperado e;
    };
    const Caso casos[] = {
        {"unary -", -a, {-1.5f, 2}},
        {"a + b", a + b, {2, 2}},
        {"a - b", a - b, {1, -6}},
        {"b - a", b - a, {-1, 6}},
        {"a * 2", a * 2, {3, -4}},
        {"2 * a", 2 * a, {3, -4}},
        {"-0.5 * a", -0.5f * a, {-0.75f, 1}},
        {"a / 2", a / 2, {0.75f, -1}},
        {"a / -0.5", a / -0.5f, {-3, 4}},
    };
    for (const Caso& c : casos)
        ExpectExact(c.result, c.e, c.name);
    ExpectExact(a, {1.5f, -2}, "a unchanged");
    ExpectExact(b, {0.5f, 4}, "b unchanged");
}

// Expected angles follow atan2(y, x), which stays within [−π, π]. The zero vector gives angle 0.
TEST(Vector2D, Queries)
{
    struct Caso {
        const char* name;
        Vector2D v;
        float sizeSqr, size, angle;
    };
    const Caso casos[] = {
        {"zero", {0, 0}, 0, 0, 0},
        {"3-4-5", {3, 4}, 25, 5, std::atan2(4.0f, 3.0f)},
        {"down", {0, 2}, 4, 2, kPi / 2},
        {"up", {0, -2}, 4, 2, -kPi / 2},
        {"left, +0 y", {-1, 0}, 1, 1, kPi},
        {"left, -0 y", {-1, -0.0f}, 1, 1, -kPi},
        {"lower left", {-1, -1}, 2, std::sqrt(2.0f), -3 * kPi / 4},
    };
    for (const Caso& c : casos) {
        EXPECT_FLOAT_EQ(c.v.sizeSqr(), c.sizeSqr) << c.name;
        EXPECT_FLOAT_EQ(c.v.size(), c.size) << c.name;
        EXPECT_NEAR(c.v.angle(), c.angle, kTol) << c.name;
        EXPECT_LE(std::fabs(c.v.angle()), kPi) << c.name;
    }
}

// Each case is checked in both orders, since dot must be symmetric. Mixed row: 1.5·4 + (−2)·0.5 =
// 6 − 1 = 5.
TEST(Vector2D, Dot)
{
    struct Caso {
        const char* name;
        Vector2D a, b;
        float expected;
    };
    const Caso casos[] = {
        {"perpendicular", {1, 0}, {0, 5}, 0},
        {"parallel", {2, 3}, {2, 3}, 13},
        {"opposite", {1, -1}, {-1, 1}, -2},
        {"mixed", {1.5f, -2}, {4, 0.5f}, 5},
    };
    for (const Caso& c : casos) {
        EXPECT_FLOAT_EQ(c.a.dot(c.b), c.expected) << c.name;
        EXPECT_FLOAT_EQ(c.b.dot(c.a), c.expected) << c.name << " (swapped)";
    }
}

// The result is a.angle() − b.angle() with no wrapping into (−π, π]. In the −x rows the angles are
// about −π + 0.0001 and π − 0.0001, so they differ by about −2π + 0.0002.
TEST(Vector2D, RelativeAngleBetweenIsNotWrapped)
{
    struct Caso {
        const char* name;
        Vector2D a, b;
        float expected;
    };
    const Caso casos[] = {
        {"down relative to right", {0, 1}, {1, 0}, kPi / 2},
        {"right relative to down", {1, 0}, {0, 1}, -kPi / 2},
        {"same direction", {3, 3}, {1, 1}, 0},
        // Just below and just above the negative x axis: nearly -2 PI, not nearly 0.
        {"across the -x axis", {-1, -0.0001f}, {-1, 0.0001f}, -2 * kPi + 0.0002f},
        {"across the -x axis, reversed", {-1, 0.0001f}, {-1, -0.0001f}, 2 * kPi - 0.0002f},
    };
    for (const Caso& c : casos)
        EXPECT_NEAR(c.a.relativeAngleBetween(c.b), c.expected, 4 * kTol) << c.name;
}

TEST(Vector2D, EqualityIsAbsoluteAndInclusive)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // d is the per-component tolerance. The cases place values exactly on it and one float step
    // past it, showing that the bound is inclusive.
    const float d = math::FLOAT_DELTA;
    struct Caso {
        const char* name;
        Vector2D a, b;
        bool equal;
    };
    const Caso casos[] = {
        {"identical", {1, 2}, {1, 2}, true},
        {"within tolerance both ways", {0, 0}, {0.000005f, -0.000005f}, true},
        {"x too far", {0, 0}, {0.0001f, 0}, false},
        {"y too far", {0, 0}, {0, -0.0001f}, false},
        {"exactly one delta", {0, 0}, {d, -d}, true},
        {"just over one delta", {0, 0}, {std::nextafter(d, 1.0f), 0}, false},
        {"large values need float-exact equality", {1e6f, 0}, {1e6f + 0.0625f, 0}, false},
        {"signed zeros", {0.0f, -0.0f}, {-0.0f, 0.0f}, true},
        {"NaN is never equal", {nan, 0}, {nan, 0}, false},
    };
    for (const Caso& c : casos) {
        // Checks both operand orders and that != is always the negation of ==.
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        EXPECT_EQ(c.b == c.a, c.equal) << c.name << " (swapped)";
        EXPECT_EQ(c.a != c.b, !c.equal) << c.name;
    }

    // Tolerance makes the comparison non-transitive.
    const Vector2D a(0, 0), b(0.000008f, 0), c(0.000016f, 0);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(b == c);
    EXPECT_FALSE(a == c);
}

TEST(Vector2D, IndexReadsAndWritesComponents)
{
    Vector2D v(1.5f, -2);
    const Vector2D& cv = v;
    EXPECT_EQ(cv[0], 1.5f);
    EXPECT_EQ(cv[1], -2.0f);
    v[0] = 7;
    v[1] += 3;
    ExpectExact(v, {7, 1}, "writes through []");
    // operator[] returns references to the fields themselves, not copies, which is why the writes
    // above change x and y.
    EXPECT_EQ(&v[0], &v.x);
    EXPECT_EQ(&v[1], &v.y);
}

// Out-of-range indices, negative ones included, throw std::out_of_range whose message shows the
// index and size 2. For the LONG_MAX and LONG_MIN rows the message is built with to_string, so it
// matches however the index prints.
TEST(Vector2D, IndexOutOfBoundsThrowsWithExactMessage)
{
    struct Caso {
        long index;
        const char* message;
    };
    const Caso casos[] = {
        {-1, "Index out of bounds: -1 size: 2"},
        {2, "Index out of bounds: 2 size: 2"},
        {3, "Index out of bounds: 3 size: 2"},
        {LONG_MAX, nullptr},
        {LONG_MIN, nullptr},
    };
    for (const Caso& c : casos) {
        const std::string expected = c.message ? std::string(c.message)
            : "Index out of bounds: " + std::to_string(c.index) + " size: 2";
        Vector2D v(1, 2);
        const Vector2D& cv = v;
        // Both the const and the mutable operator[] overloads are exercised for every index.
        for (int constante = 0; constante < 2; ++constante) {
            const std::string name = std::to_string(c.index) + (constante ? " const" : " mutable");
            try {
                if (constante)
                    (void)cv[c.index];
                else
                    v[c.index] = 99;
                ADD_FAILURE() << name << ": no exception";
            } catch (const std::out_of_range& e) {
                EXPECT_EQ(std::string(e.what()), expected) << name;
            } catch (...) {
                ADD_FAILURE() << name << ": wrong exception type";
            }
            // Even on the mutable path the vector must be unchanged, so the throw has to happen
            // before any write.
            ExpectExact(v, {1, 2}, name + ": vector unchanged");
        }
    }
}

TEST(Vector2D, StreamOutputUsesTheStreamFormatting)
{
    struct Caso {
        const char* name;
        Vector2D v;
        // Captureless lambdas convert to plain function pointers, which lets the table hold a
        // formatting step for each case.
        void (*format)(std::ostream&);
        const char* expected;
    };
    // Output follows the stream's own settings: default precision 6 turns 1234567 into
    // 1.23457e+06, fixed precision 0 prints −0.25 as "-0", and showpoint with precision 3 prints 1
    // as 1.00.
    const Caso casos[] = {
        {"default", {1.5f, -2}, [](std::ostream&) {}, "(1.5,-2)"},
        {"zero", {0, 0}, [](std::ostream&) {}, "(0,0)"},
        {"default precision 6", {1.0f / 3.0f, 1234567}, [](std::ostream&) {}, "(0.333333,1.23457e+06)"},
        {"fixed 2", {1.5f, -2}, [](std::ostream& o) { o << std::fixed << std::setprecision(2); },
         "(1.50,-2.00)"},
        {"fixed 0", {2.75f, -0.25f}, [](std::ostream& o) { o << std::fixed << std::setprecision(0); },
         "(3,-0)"},
        {"scientific", {1500, 0.5f}, [](std::ostream& o) { o << std::scientific << std::setprecision(1); },
         "(1.5e+03,5.0e-01)"},
        {"showpos", {1.5f, -2}, [](std::ostream& o) { o << std::showpos; }, "(+1.5,-2)"},
        {"showpoint", {1, 2}, [](std::ostream& o) { o << std::showpoint << std::setprecision(3); },
         "(1.00,2.00)"},
        {"infinity and NaN", {std::numeric_limits<float>::infinity(), std::nanf("")},
         [](std::ostream&) {}, "(inf,nan)"},
    };
    for (const Caso& c : casos) {
        std::ostringstream os;
        c.format(os);
        os << c.v;
        EXPECT_EQ(os.str(), c.expected) << c.name;
    }

    // The stream comes back for chaining, and its formatting is left as the caller set it.
    std::ostringstream os;
    os << std::fixed << std::setprecision(1);
    os << "a=" << Vector2D(1, 2) << " b=" << Vector2D(-3, 0.25f) << ' ' << 0.5;
    // Under fixed precision 1, 0.25 is expected as 0.2. The trailing 0.5 shows that the fixed
    // setting is still in effect after two vectors have been written.
    EXPECT_EQ(os.str(), "a=(1.0,2.0) b=(-3.0,0.2) 0.5");
    // Texto's fresh stream shows default formatting: −0.5 and 100 print without trailing zeros.
    EXPECT_EQ(Texto(Vector2D(-0.5f, 100)), "(-0.5,100)");
}
