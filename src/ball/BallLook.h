#pragma once

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"
#include "platform/render/Gradient.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ball {

// How one ball of the collection looks and which behaviours it carries: the record its template is
// built from (assets/records/ball_looks/<template>.json; the template is named after the file).
// Textures are named relative to the textures folder and painted by krevolt-ballgen.
struct BallLook {
    // A sphere drawn with the ball: the ball's own surface, a core inside glass, a cloud shell, a haze.
    struct Surface {
        bool on = false;
        std::string texture;
        Platform::Color color = Platform::Color::White();
        Platform::Color emission{0, 0, 0, 1};
        float glossiness = 0.6f;
        float specular = 0.4f;
        bool transparent = false; // blended by the colour's alpha (and the texture's)
        float scale = 1.0f;       // of the ball's radius
        float rotateSpeed = 0.0f; // degrees a second about its up axis
    };
    struct Ring {
        bool on = false;
        std::string texture; // u runs round the ring, v from its inner edge to its outer one
        Platform::Color color = Platform::Color::White();
        float inner = 0.7f, outer = 1.2f; // of the ball's radius
        Platform::Vector3 tilt;           // Euler degrees
    };
    struct Moon {
        bool on = false;
        std::string texture;
        Platform::Color color = Platform::Color::White();
        float radius = 0.13f, distance = 0.95f, height = 0.2f; // world units
        float rotateSpeed = 90.0f;
        Platform::Color trailColor{1, 1, 1, 0.5f};
    };
    struct Shine {
        bool on = false;
        Platform::Color color{1.0f, 0.8f, 0.4f, 0.8f};
        float size = 2.2f;
    };
    struct OwnTrail {
        bool on = false;
        float time = 0.3f;
        float width = 0.6f;
        std::vector<Platform::Gradient::Key> colors;
    };

    std::string name;
    Surface surface;    // the ball itself (always on)
    Surface core;       // inside a transparent ball
    Surface clouds;     // a shell just over the surface
    Surface atmosphere; // a haze round the ball (grows and shrinks with the ball's own entrance)
    Ring ring;
    Moon moon;
    Shine shine;
    OwnTrail ownTrail;
    std::vector<Platform::Gradient::Key> trail; // the scene trail's colours behind this ball
    Platform::Color sparksA{1.0f, 0.9f, 0.7f, 0.9f}, sparksB{1.0f, 0.6f, 0.4f, 0.9f};
    Platform::Color splashA{0.8f, 0.5f, 1.0f, 1.0f}, splashB{0.4f, 0.9f, 1.0f, 1.0f};
    std::vector<std::string> behaviours;
};

// Reads and checks the look records. A broken record gets a warning naming its file and what is wrong
// and is left out; an unknown behaviour, or one whose part is missing, is left out of its ball.
class BallLookRecords {
public:
    static constexpr std::size_t MAX_RECORD_BYTES = 32 * 1024;
    static constexpr std::size_t MAX_RECORDS = 512;

    // The behaviours a look may name.
    static const std::vector<std::string_view>& KnownBehaviours();

    static std::optional<BallLook> Parse(std::string_view text, std::string_view source, std::string name);
    // Every record of the folder, in file-name order.
    static std::vector<BallLook> Load(const std::filesystem::path& folder);
};

} // namespace Ball
