#pragma once

#include "platform/services/IAdFillSource.h"

#include <string>
#include <string_view>

namespace Platform::LiveOps {

// The server's answer to "GET /v1/ad-fill": {"fill": bool, "latency_ms": n, "creative": "...",
// "revenue": x, "currency": "...", "precision": "...", "fault": "...", "error": "..."}. Only "fill" is
// required. Out-of-range figures are refused: a latency outside 0..120000 ms, a revenue that is
// negative, not finite or over 1000, texts over 64 characters, an unknown fault. Nothing throws: a
// refused answer is no fill, with `problem` saying why.
AdFill ParseAdFillAnswer(std::string_view body, std::string& problem);

} // namespace Platform::LiveOps
