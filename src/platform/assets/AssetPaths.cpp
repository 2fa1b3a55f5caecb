/*
 * Finds the asset folder on first use and keeps it for resolving relative paths. SetRoot writes
 * the same stored path, so a root set early prevents the search, and setting an empty one makes
 * the next Root search again.
 */
#include "platform/assets/AssetPaths.h"

#include "platform/assets/RegularFile.h"
#include "platform/core/Log.h"

#include <cstdlib>

namespace Platform {
namespace {
std::filesystem::path& RootStorage() {
    static std::filesystem::path root;
    return root;
}

std::filesystem::path FindRoot() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A variable that is unset, empty or names no folder falls through to the next candidate.
    if (const char* env = std::getenv("KREVOLT_ASSETS"); env && *env && fs::is_directory(env, ec)) return env;
    // Made absolute so that a later change of working directory does not move the root.
    if (fs::is_directory("assets/levels", ec)) return fs::absolute("assets", ec);
#ifdef KREVOLT_SOURCE_DIR
    fs::path source = fs::path(KREVOLT_SOURCE_DIR) / "assets";
    if (fs::is_directory(source, ec)) return source;
#endif
    return fs::absolute("assets", ec);
}
} // namespace

const std::filesystem::path& AssetPaths::Root() {
    auto& root = RootStorage();
    if (root.empty()) root = FindRoot();
    return root;
}

void AssetPaths::SetRoot(std::filesystem::path root) {
    RootStorage() = std::move(root);
}

std::filesystem::path AssetPaths::Resolve(const std::filesystem::path& relative) {
    if (relative.is_absolute()) return relative;
    return Root() / relative;
}

std::optional<std::string> AssetPaths::ReadText(const std::filesystem::path& path) {
    RegularFile::Result read = RegularFile::Read(path);
    if (!read.text) Log::Warning(path.string() + ": " + read.problem);
    return std::move(read.text);
}

} // namespace Platform
