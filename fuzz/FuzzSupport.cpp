/*
 * Gives fuzz targets a per-process scratch folder and byte-exact file helpers. Setup creates one
 * root and keeps it in a function-local static. FreshScratch fixes its path from that root on
 * first use, so Setup must run first.
 */
#include "FuzzSupport.h"

#include "platform/assets/AssetPaths.h"
#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Fuzz {
namespace fs = std::filesystem;

namespace {
fs::path& ScratchRoot() {
    static fs::path root;
    return root;
}

void RemoveScratch() {
    std::error_code ignored;
    if (!ScratchRoot().empty()) fs::remove_all(ScratchRoot(), ignored);
}
} // namespace

void Setup() {
    Platform::Log::SetSink([](Platform::Log::Level, std::string_view) {});
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "krevolt-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the created folder's name.
    if (::mkdtemp(pattern.data()) == nullptr) Broken("no scratch folder under " + base.string());
    ScratchRoot() = pattern;
    // Registered after ScratchRoot's static is constructed, so at exit the removal runs before
    // that path is destroyed.
    std::atexit(RemoveScratch);
}

// The view borrows the input's bytes and must not outlive them.
std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

const fs::path& FreshScratch() {
    static const fs::path work = ScratchRoot() / "work";
    std::error_code ignored;
    fs::remove_all(work, ignored);
    fs::create_directories(work, ignored);
    return work;
}

const fs::path& Assets() {
    static const fs::path assets = Platform::AssetPaths::Root();
    return assets;
}

void WriteFile(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Broken(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace Fuzz
