// MathUtil: small single-precision helpers of the namespace math.
#include "math/MathUtil.h"

#include <algorithm>

namespace math {

void padValue(float& value, float min, float max)
{
    // Order matters: with min > max the upper bound is the one that holds.
    value = std::max(value, min);
    value = std::min(value, max);
}

} // namespace math
