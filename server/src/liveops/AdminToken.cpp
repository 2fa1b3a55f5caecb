/*
 * Wraps the secret file's content as the admin token and compares candidates with it.
 */
#include "liveops/AdminToken.h"

#include "liveops/SecretFile.h"
#include "liveops/SecureRandom.h"

namespace LiveOps {

AdminToken AdminToken::LoadOrCreate(const std::filesystem::path& file) {
    SecretFile secret = SecretFile::LoadOrCreate(file, "admin token");
    AdminToken token;
    token._file = file;
    token._token = std::move(secret.secret);
    token._created = secret.created;
    return token;
}

bool AdminToken::Matches(const std::string& candidate) const {
    // An empty candidate is refused first, so it could not match even an empty token.
    return !candidate.empty() && SecretEquals(candidate, _token);
}

} // namespace LiveOps
