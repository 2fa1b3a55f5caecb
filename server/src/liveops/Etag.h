#pragma once

#include <string>
#include <string_view>

namespace LiveOps {

// The strong validator of a body: its FNV-1a hash, quoted ("0123456789abcdef"). The same body always
// gets the same tag, so a restarted server answers a client's If-None-Match as before.
std::string Etag(std::string_view body);

// Whether an If-None-Match header names `etag`: a comma-separated list of validators, weak ones
// (W/"...") compared by their value, or *.
bool EtagMatches(std::string_view ifNoneMatch, std::string_view etag);

} // namespace LiveOps
