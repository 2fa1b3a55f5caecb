#pragma once

namespace Playfield {

// Payload of a domino's fall report; it carries nothing, so one shared instance serves every report.
struct FallEventArgs {
    static const FallEventArgs Empty;
};
inline const FallEventArgs FallEventArgs::Empty{};

} // namespace Playfield
