#pragma once

#include "platform/core/ObjectTemplate.h"

namespace Levels {

// Registers the four camera movers, "CameraMover", "MediumCameraMover", "VerticalCameraMover" and
// "IsleCameraMover": invisible trigger boxes of one unit, sized by the stage document's scale.
class CameraMoverTemplates {
public:
    static constexpr const char* EndOfTable = "CameraMover";
    static constexpr const char* Medium = "MediumCameraMover";
    static constexpr const char* Vertical = "VerticalCameraMover";
    static constexpr const char* Isle = "IsleCameraMover";

    static void RegisterAll(Platform::TemplateRegistry& registry);
};

} // namespace Levels
