#pragma once

#include <filesystem>
#include <string>

namespace LiveOps {

// The secret of the admin side, kept in a file only its owner may read. On first start the file is
// created (mode 0600, its folder 0700 when new) with 32 random bytes in hex; later starts read it back.
// A file that its group or others can read or write is refused, as ssh refuses such a key.
class AdminToken {
public:
    // Throws std::runtime_error with a message that names the file, never the token.
    static AdminToken LoadOrCreate(const std::filesystem::path& file);

    bool Matches(const std::string& candidate) const;
    const std::filesystem::path& File() const { return _file; }
    bool Created() const { return _created; }
    // For the tests and the bench, which act as the admin.
    const std::string& Secret() const { return _token; }

private:
    std::filesystem::path _file;
    std::string _token;
    bool _created = false;
};

} // namespace LiveOps
