#include "screens/ScreenBuild.h"

namespace Screens {

void BuildEndScreens(ScreenBuild&) {}

} // namespace Screens
