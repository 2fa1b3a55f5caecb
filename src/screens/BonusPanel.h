/*
 * A panel that adds nothing to Panel but a reference to the services, which must outlive it.
 */
#pragma once

#include "screens/Panel.h"

namespace Screens {

struct ScreenServices;

class BonusPanel : public Panel {
public:
    explicit BonusPanel(ScreenServices& services) : _services(services) {}

private:
    ScreenServices& _services;
};

} // namespace Screens
