#pragma once

#include <stdexcept>
#include <string>

namespace LiveOps::Store {

// The store could not do what was asked (unreachable, full, a failed statement). The message names the
// store and the cause; it never holds a password.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace LiveOps::Store
