#pragma once

#include "screens/Panel.h"

namespace Screens {

struct ScreenServices;

class StartPanel : public Panel {
public:
    explicit StartPanel(ScreenServices& services) : _services(services) {}

private:
    ScreenServices& _services;
};

} // namespace Screens
