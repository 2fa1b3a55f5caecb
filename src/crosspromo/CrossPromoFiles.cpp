/*
 * Reads small files whole and replaces them whole, reporting failures as text in `problem` instead
 * of throwing filesystem errors. Both functions keep no state.
 */
#include "crosspromo/CrossPromoFiles.h"

#include "platform/assets/ReplacedFile.h"

#include <fstream>
#include <sstream>

namespace CrossPromo {

std::optional<std::string> CrossPromoFiles::Read(const std::filesystem::path& file, std::size_t limit,
                                                 std::string& problem) {
    std::error_code error;
    // A missing file is an ordinary outcome and leaves `problem` untouched, so callers can tell it
    // from a failure.
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    if (!std::filesystem::is_regular_file(file, error)) {
        problem = file.string() + ": not a file";
        return std::nullopt;
    }
    // The size is checked before anything is loaded. A limit of 524288 bytes is reported as "512
    // KiB".
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > limit) {
        problem = file.string() + (error ? ": cannot read it: " + error.message()
                                         : ": larger than " + std::to_string(limit / 1024) + " KiB");
        return std::nullopt;
    }
    // Binary mode keeps the bytes as stored, without line-end translation.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        problem = file.string() + ": cannot read it";
        return std::nullopt;
    }
    return text.str();
}

bool CrossPromoFiles::Replace(const std::filesystem::path& file, std::string_view bytes,
                              std::string& problem) {
    Platform::ReplaceOptions options;
    options.sync = true;
    options.mode = 0644;
    options.asideSuffix = ".part";
    const Platform::ReplaceResult result = Platform::WriteReplacing(file, bytes, options);
    if (!result.error) return true;
    // Failures while creating or writing concern the ".part" copy, so the message names that path;
    // a failure in another step names the target file.
    const bool aside =
        result.step == Platform::ReplaceStep::Create || result.step == Platform::ReplaceStep::Write;
    problem = (aside ? Platform::AsideOf(file, options.asideSuffix) : file).string() + ": " +
              result.error.message();
    return false;
}

} // namespace CrossPromo
