#pragma once

#include "platform/core/Vector3.h"

#include <string>
#include <string_view>

namespace Playfield {

// Body values of a domino and of the table it stands on, read from assets/records/domino_template.json.
// docs/physics-tuning.md explains each value.
struct DominoTemplate {
    Platform::Vector3 halfExtents{0.075f, 0.5f, 0.25f};
    float mass = 2.0f;
    float friction = 0.6f;
    float restitution = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    float tableFriction = 1.0f;
    float tableRestitution = 0.0f;
    float spacing = 0.5f;

    // Missing or broken values keep their defaults, with a warning.
    static DominoTemplate Load(const std::string& path);
    // The same from the record's text; `path` names it in the warnings.
    static DominoTemplate Parse(std::string_view text, const std::string& path);
    static std::string DefaultPath();
};

} // namespace Playfield
