#pragma once

#include <filesystem>
#include <string>

namespace LiveOps {

// A secret of the server kept in a file only its owner may read. On first start the file is created
// (mode 0600, its folder 0700 when new) with 32 random bytes in hex; later starts read it back. A file
// that its group or others can read or write is refused, as ssh refuses such a key.
struct SecretFile {
    std::string secret;
    bool created = false;

    // `what` names the secret in messages ("admin token"). Throws std::runtime_error with a message
    // that names the file, never the secret.
    static SecretFile LoadOrCreate(const std::filesystem::path& file, const std::string& what);
};

} // namespace LiveOps
