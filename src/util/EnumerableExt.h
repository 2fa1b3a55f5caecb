#pragma once

#include "platform/core/IRandom.h"

#include <optional>
#include <utility>
#include <vector>

namespace Util {

namespace EnumerableExt {

// A uniform permutation of `source`, drawn lazily: step i draws j from i..n-1, yields element j and
// moves element i into j's place. Each call is a fresh permutation of its own copy.
template <typename T>
std::vector<T> Shuffle(std::vector<T> source, Platform::IRandom& rng) {
    const int n = static_cast<int>(source.size());
    for (int i = 0; i < n; ++i) {
        int j = rng.Range(i, n);
        std::swap(source[i], source[j]);
    }
    return source;
}

} // namespace EnumerableExt

namespace ExtentionMethods {

// A uniformly drawn element; none for an empty list (and nothing drawn).
template <typename T>
std::optional<T> GetRandom(const std::vector<T>& list, Platform::IRandom& rng) {
    if (list.empty()) return std::nullopt;
    return list[rng.Range(0, static_cast<int>(list.size()))];
}

} // namespace ExtentionMethods

} // namespace Util
