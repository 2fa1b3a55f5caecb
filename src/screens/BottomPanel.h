#pragma once

#include "screens/Panel.h"

namespace Screens {

struct ScreenServices;

class BottomPanel : public Panel {
public:
    explicit BottomPanel(ScreenServices& services) : _services(services) {}

private:
    ScreenServices& _services;
};

} // namespace Screens
