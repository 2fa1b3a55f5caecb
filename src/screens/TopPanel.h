#pragma once

#include "screens/Panel.h"

namespace Screens {

struct ScreenServices;

class TopPanel : public Panel {
public:
    explicit TopPanel(ScreenServices& services) : _services(services) {}

    // The win sequence takes the skip button away before the bars close.
    void DeactivateSkipButton() {}

private:
    ScreenServices& _services;
};

} // namespace Screens
