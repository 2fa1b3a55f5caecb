#pragma once

#include "screens/Panel.h"

namespace Screens {

struct ScreenServices;

class LevelPanel : public Panel {
public:
    explicit LevelPanel(ScreenServices& services) : _services(services) {}

private:
    ScreenServices& _services;
};

} // namespace Screens
