#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Remote {

// An entry of a list keyed by A/B segment.
class ISegmentable {
public:
    virtual ~ISegmentable() = default;
    virtual const std::string& SegmentId() const = 0;
};

struct SegmentationExtensions {
    static constexpr std::string_view DEFAULT_SEGMENT = "default";

    // The entry for the player's segment: the first whose id is `currentSegment` (ordinal comparison),
    // else the first "default" entry, else none. The player's entry is found whether or not the list
    // has a default one.
    template <class T>
    static const T* GetSegment(const std::vector<T>& segments, std::string_view currentSegment) {
        static_assert(std::is_base_of_v<ISegmentable, T>, "segment lists hold ISegmentable entries");
        const T* fallback = nullptr;
        for (const T& entry : segments) {
            if (entry.SegmentId() == currentSegment) return &entry;
            if (!fallback && entry.SegmentId() == DEFAULT_SEGMENT) fallback = &entry;
        }
        return fallback;
    }
};

} // namespace Remote
