#include "screens/ScreenBuild.h"

namespace Screens {

void BuildPlayScreens(ScreenBuild&) {}

} // namespace Screens
