#pragma once

#include <cstddef>
#include <string>

namespace LiveOps {

// `bytes` bytes from the kernel's random source, as lower-case hex. Throws std::runtime_error when the
// source fails (never falls back to a weaker one).
std::string RandomHex(std::size_t bytes);

// Compares two secrets in time that does not depend on where they differ.
bool SecretEquals(const std::string& a, const std::string& b);

} // namespace LiveOps
