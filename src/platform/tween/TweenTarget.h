#pragma once

#include <memory>

namespace Platform {

// What a tween animates: an identity for kill-by-target, and optionally a lifetime token. When the
// token expires (its owner destroyed the shared state behind it) the tween is killed on the next update
// without touching its setter again.
struct TweenTarget {
    const void* id = nullptr;
    std::weak_ptr<const void> life;

    TweenTarget() = default;
    explicit TweenTarget(const void* id_, std::weak_ptr<const void> life_ = {})
        : id(id_), life(std::move(life_)) {}

    // True when a token was given at all; an empty weak_ptr reads as expired, so it must be told apart.
    bool HasLife() const {
        std::weak_ptr<const void> empty;
        return life.owner_before(empty) || empty.owner_before(life);
    }
    bool Expired() const { return HasLife() && life.expired(); }
};

} // namespace Platform
