// Windows (under Wine, for the tests): the display for the tests that open a window.
// Windows always has one; under Wine it is the X display Wine was started on, which
// scripts/test-windows.sh provides (Xvfb), so there is nothing to start here.
#include "harness.h"

namespace t2d2test {

void GaranteDisplay() {}

}  // namespace t2d2test
