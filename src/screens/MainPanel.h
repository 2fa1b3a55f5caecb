#pragma once

#include "screens/Panel.h"

namespace Screens {

struct ScreenServices;

class MainPanel : public Panel {
public:
    explicit MainPanel(ScreenServices& services) : _services(services) {}

private:
    ScreenServices& _services;
};

} // namespace Screens
