// Vector2D: the game's 2D float vector. Every computation stays in single precision, so that
// results match bit for bit wherever the vector is used (float overloads of sin, cos, sqrt, atan2).
#include "math/Vector2D.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>

namespace math {

namespace {

// The tolerance is absolute, not relative. Near 1000 adjacent floats are about 6e-5 apart, more
// than FLOAT_DELTA, so there it amounts to exact equality. A NaN on either side always compares
// false.
bool equals(float f1, float f2, float delta)
{
    return std::fabs(f1 - f2) <= delta;
}

// Marked noreturn so that operator[] may end with this call and needs no dummy return after it.
[[noreturn]] void throwOutOfBounds(long index)
{
    throw std::out_of_range("Index out of bounds: " + std::to_string(index) + " size: 2");
}

} // namespace

Vector2D::Vector2D() : x(0.0f), y(0.0f) {}

Vector2D::Vector2D(float _x, float _y) : x(_x), y(_y) {}

// A non-null xy must point at two readable floats; only null is checked.
Vector2D::Vector2D(const float* xy) : x(xy ? xy[0] : 0.0f), y(xy ? xy[1] : 0.0f) {}

// For example, size 2 and radians 0 give (2, 0), and radians PI/2 gives about (0, 2).
Vector2D Vector2D::newBySizeAngle(float size, float radians)
{
    return Vector2D(std::cos(radians) * size, std::sin(radians) * size);
}

Vector2D& Vector2D::set(float _x, float _y)
{
    x = _x;
    y = _y;
    return *this;
}

Vector2D& Vector2D::set(const float* xy)
{
    if (xy)
        set(xy[0], xy[1]);
    return *this;
}

Vector2D& Vector2D::set(const Vector2D& other)
{
    if (&other != this)
        set(other.x, other.y);
    return *this;
}

Vector2D& Vector2D::rotate(float radians)
{
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    // Both new components are computed from the old x and y before either is written; writing x
    // first would feed the rotated x into ny.
    const float nx = x * c - y * s;
    const float ny = x * s + y * c;
    x = nx;
    y = ny;
    return *this;
}

Vector2D& Vector2D::normalize()
{
    const float q = sizeSqr();
    // Besides the true zero vector, this also catches tiny vectors whose squares underflow, such
    // as (1e-30, 0), which stay unnormalized.
    if (q == 0.0f)
        return *this;
    if (std::isinf(q) && std::isfinite(x) && std::isfinite(y)) {
        // The squares overflowed though the vector is finite: bring it into range first,
        // otherwise the division would give (0, 0) or NaN instead of a unit vector.
        const float m = std::max(std::fabs(x), std::fabs(y));
        // Dividing by the larger magnitude puts that component at ±1, so the recursive call sees a
        // squared length between 1 and 2 and recurses once. For example, (3e20, 4e20) becomes
        // (0.75, 1) and then (0.6, 0.8).
        x /= m;
        y /= m;
        return normalize();
    }
    const float len = std::sqrt(q);
    x /= len;
    y /= len;
    return *this;
}

Vector2D& Vector2D::resize(float size)
{
    normalize();
    // A negative size gives the opposite direction.
    return *this *= size;
}

Vector2D& Vector2D::operator+=(const Vector2D& other)
{
    x += other.x;
    y += other.y;
    return *this;
}

Vector2D& Vector2D::operator-=(const Vector2D& other)
{
    x -= other.x;
    y -= other.y;
    return *this;
}

Vector2D& Vector2D::operator*=(float c)
{
    x *= c;
    y *= c;
    return *this;
}

Vector2D& Vector2D::operator/=(float c)
{
    x /= c;
    y /= c;
    return *this;
}

float Vector2D::sizeSqr() const
{
    return x * x + y * y;
}

float Vector2D::size() const
{
    return std::sqrt(sizeSqr());
}

float Vector2D::angle() const
{
    return std::atan2(y, x);
}

float Vector2D::dot(const Vector2D& other) const
{
    return x * other.x + y * other.y;
}

float Vector2D::relativeAngleBetween(Vector2D v2) const
{
    // For example, angles 0.9 PI and -0.9 PI give 1.8 PI rather than the equivalent -0.2 PI.
    return angle() - v2.angle();
}

Vector2D Vector2D::operator-() const
{
    return Vector2D(-x, -y);
}

Vector2D Vector2D::operator+(const Vector2D& other) const
{
    return Vector2D(x + other.x, y + other.y);
}

Vector2D Vector2D::operator-(const Vector2D& other) const
{
    return Vector2D(x - other.x, y - other.y);
}

Vector2D Vector2D::operator*(float c) const
{
    return Vector2D(x * c, y * c);
}

Vector2D Vector2D::operator/(float c) const
{
    return Vector2D(x / c, y / c);
}

bool Vector2D::operator==(const Vector2D& other) const
{
    return equals(x, other.x, FLOAT_DELTA) && equals(y, other.y, FLOAT_DELTA);
}

bool Vector2D::operator!=(const Vector2D& other) const
{
    return !(*this == other);
}

float Vector2D::operator[](long index) const
{
    if (index == 0)
        return x;
    if (index == 1)
        return y;
    throwOutOfBounds(index);
}

float& Vector2D::operator[](long index)
{
    if (index == 0)
        return x;
    if (index == 1)
        return y;
    throwOutOfBounds(index);
}

// Forwards to the member operator, so both operand orders round identically.
Vector2D operator*(float scalar, const Vector2D& vector)
{
    return vector * scalar;
}

std::ostream& operator<<(std::ostream& output, const Vector2D& p)
{
    return output << '(' << p.x << ',' << p.y << ')';
}

} // namespace math
