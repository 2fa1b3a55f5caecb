#include "screens/GameFlowController.h"

namespace Screens {} // namespace Screens
