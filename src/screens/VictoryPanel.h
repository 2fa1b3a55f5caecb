#pragma once

#include "screens/Panel.h"

namespace Screens {

struct ScreenServices;

class VictoryPanel : public Panel {
public:
    explicit VictoryPanel(ScreenServices& services) : _services(services) {}

private:
    ScreenServices& _services;
};

} // namespace Screens
