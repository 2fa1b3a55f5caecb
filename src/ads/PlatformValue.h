#pragma once

namespace Ads {

// A value for each mobile platform; the desktop takes the iOS one.
template <typename T>
struct PlatformValue {
    T ios{};
    T android{};
    const T& Value(bool isAndroid = false) const { return isAndroid ? android : ios; }
};

} // namespace Ads
