#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace Platform {

// The 16-bit samples of a file, mapped into memory read-only: the system reads them from the file as
// they are first touched, and Release hands back the memory of a stretch already played, so a long
// clip takes the memory of the part being played instead of the whole file's.
class PcmFileMapping {
public:
    // The `samples` 16-bit samples from byte `offset` of the file (an even offset, within the file);
    // nothing, with `error` saying why, when the file cannot be mapped.
    static std::unique_ptr<PcmFileMapping> Open(const std::filesystem::path& path, std::size_t offset,
                                                std::size_t samples, std::string& error);
    ~PcmFileMapping();
    PcmFileMapping(const PcmFileMapping&) = delete;
    PcmFileMapping& operator=(const PcmFileMapping&) = delete;

    std::span<const std::int16_t> Samples() const { return {_samples, _count}; }
    // The whole pages inside samples [from, to) leave memory; they are read from the file again if
    // touched later. Safe while other readers use the mapping: they only read them again.
    void Release(std::size_t from, std::size_t to) const;

private:
    PcmFileMapping(void* base, std::size_t length, std::size_t offset, std::size_t samples);

    void* _base;
    std::size_t _length;
    const std::int16_t* _samples;
    std::size_t _count;
};

} // namespace Platform
