#pragma once

#include "screens/Panel.h"

namespace Screens {

struct ScreenServices;

class InterstagePanel : public Panel {
public:
    explicit InterstagePanel(ScreenServices& services) : _services(services) {}

private:
    ScreenServices& _services;
};

} // namespace Screens
