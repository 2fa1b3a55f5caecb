/*
 * Holds the checked address of the live-ops server and the device id, and builds requests from
 * them. FromUrl refuses an address that could not take a path at its end, so Request can simply
 * join the two. The device id comes from a small file: LoadOrCreateDeviceId reads it back if it is
 * valid and otherwise makes one with RandomHexId and tries to store it.
 */
#include "platform/services/liveops/LiveOpsEndpoint.h"

#include "platform/assets/RegularFile.h"
#include "platform/assets/ReplacedFile.h"
#include "platform/core/Log.h"

#include <random>
#include <system_error>

namespace Platform::LiveOps {

// On success `problem` is left untouched; the result tells whether the address was taken.
std::optional<LiveOpsEndpoint> LiveOpsEndpoint::FromUrl(std::string_view url, std::string deviceId,
                                                        std::string& problem) {
    std::string_view rest;
    if (url.starts_with("http://"))
        rest = url.substr(7);
    else if (url.starts_with("https://"))
        rest = url.substr(8);
    else {
        problem = "the address must start with http:// or https://";
        return std::nullopt;
    }
    while (url.ends_with('/'))
        url.remove_suffix(1);
    if (rest.empty() || rest.front() == '/' || rest.front() == ':') {
        problem = "the address names no host";
        return std::nullopt;
    }
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == '?' || c == '#') {
            problem = "the address holds a space, a control character, a query or a fragment";
            return std::nullopt;
        }
    LiveOpsEndpoint endpoint;
    endpoint._base = std::string(url);
    endpoint._deviceId = std::move(deviceId);
    return endpoint;
}

// `path` is joined on as it is and needs its own leading slash. An empty device id sends no header
// for it.
HttpRequest LiveOpsEndpoint::Request(HttpRequest::Method method, std::string_view path) const {
    HttpRequest request;
    request.method = method;
    request.url = _base + std::string(path);
    if (!_deviceId.empty()) request.headers.emplace_back("X-Device-Id", _deviceId);
    request.headers.emplace_back("Accept", "application/json");
    return request;
}

// Plain ranges rather than std::isalnum, so the locale has no say. RandomHexId must keep to these
// rules, or a stored id would be refused at the next start.
bool IsValidDeviceId(std::string_view id) {
    if (id.size() < 4 || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '-'))
            return false;
    return true;
}

// Four words of eight digits make 32 characters. Digits are taken from the low end, so a word of
// 0x1A gives "a1000000".
std::string RandomHexId() {
    std::random_device device;
    static constexpr char digits[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        std::uint32_t word = device();
        for (int k = 0; k < 8; ++k, word >>= 4)
            id.push_back(digits[word & 0xF]);
    }
    return id;
}

namespace {
constexpr std::size_t DEVICE_ID_FILE_BYTES = 1024;
}

// Always returns a usable id, whether or not the file can be read or written. A missing file is
// the ordinary first start and gives no warning.
std::string LoadOrCreateDeviceId(const std::filesystem::path& file) {
    std::error_code error;
    // exists() follows links and says no to a dangling one; the second test brings that case to
    // the read and its warning too.
    if (std::filesystem::exists(file, error) || std::filesystem::is_symlink(file, error)) {
        // A regular file of one short line: anything else (a FIFO, a device, a huge file) is not read.
        const RegularFile::Result read = RegularFile::Read(file, DEVICE_ID_FILE_BYTES);
        const std::string text = read.text.value_or("");
        // Only the first line counts; without a newline, find gives npos and the whole text is
        // taken.
        const std::string id = text.substr(0, text.find('\n'));
        if (IsValidDeviceId(id)) return id;
        Log::Warning("live-ops: " + file.string() +
                     (read.text ? " holds no valid device id" : " cannot be read (" + read.problem + ")") +
                     "; a new one is made");
    }
    const std::string id = RandomHexId();
    // A failed write is only logged: the id serves this run, and the next start tries again.
    if (const std::error_code kept = WriteReplacing(file, id + '\n').error)
        Log::Warning("live-ops: cannot keep the device id in " + file.string() + " (" + kept.message() +
                     "); this run uses a new one");
    return id;
}

} // namespace Platform::LiveOps
