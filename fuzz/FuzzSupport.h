#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// What every fuzz target shares: a quiet log, a scratch folder for the readers that work on files, the
// game's own assets for those that read beside them, and a way to stop on a broken promise.
namespace Fuzz {

// Silences the game's log (a warning per bad input would be most of the time spent) and finds the
// assets. Call from LLVMFuzzerInitialize.
void Setup();

std::string_view Text(const std::uint8_t* data, std::size_t size);

// A folder of this process's own, emptied by each call; in memory where the system has such a folder.
const std::filesystem::path& FreshScratch();

// The shipped assets folder.
const std::filesystem::path& Assets();

void WriteFile(const std::filesystem::path& file, std::string_view text);
std::string ReadFile(const std::filesystem::path& file);

// A property every input must keep is broken: prints `what` and aborts, which libFuzzer takes as a
// crash and keeps the input of.
[[noreturn]] void Broken(const std::string& what);

} // namespace Fuzz
