#pragma once

#include "screens/Panel.h"

namespace Screens {

struct ScreenServices;

class LoosePanel : public Panel {
public:
    explicit LoosePanel(ScreenServices& services) : _services(services) {}

private:
    ScreenServices& _services;
};

} // namespace Screens
