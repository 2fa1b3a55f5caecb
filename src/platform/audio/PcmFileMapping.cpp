/*
 * Maps the start of a regular file up to the end of its samples and exposes the samples as a
 * pointer into that mapping. Open does all the checking and is the way to get an object, which
 * then owns the mapping until its destructor unmaps it. Release drops pages already played without
 * changing the mapping, so the sample pointers stay valid.
 */
#include "platform/audio/PcmFileMapping.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

PcmFileMapping::PcmFileMapping(void* base, std::size_t length, std::size_t offset, std::size_t samples)
    : _base(base), _length(length),
      _samples(reinterpret_cast<const std::int16_t*>(static_cast<const std::uint8_t*>(base) + offset)),
      _count(samples) {}

PcmFileMapping::~PcmFileMapping() {
    ::munmap(_base, _length);
}

std::unique_ptr<PcmFileMapping> PcmFileMapping::Open(const std::filesystem::path& path, std::size_t offset,
                                                     std::size_t samples, std::string& error) {
    if (offset % alignof(std::int16_t) != 0 || samples == 0) {
        error = "samples not on a 16-bit boundary";
        return nullptr;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot be opened: ") + std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    // The mapping starts at byte 0 because mmap takes only page-aligned file offsets; the
    // constructor adds the offset to reach the samples.
    const std::size_t length = offset + samples * sizeof(std::int16_t);
    void* base = MAP_FAILED;
    // The length is checked before mapping because touching a page wholly past the file's end
    // raises SIGBUS instead of returning an error.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        error = "is not a regular file";
    else if (static_cast<std::size_t>(info.st_size) < length)
        error = "is shorter than its samples";
    else if ((base = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0)) == MAP_FAILED)
        error = std::string("cannot be mapped: ") + std::strerror(errno);
    ::close(fd); // the mapping holds the file
    // Still MAP_FAILED if any of the checks above failed, so one test covers them all.
    if (base == MAP_FAILED) return nullptr;
    // Played front to back: the system may read ahead.
    ::madvise(base, length, MADV_SEQUENTIAL);
    return std::unique_ptr<PcmFileMapping>(new PcmFileMapping(base, length, offset, samples));
}

void PcmFileMapping::Release(std::size_t from, std::size_t to) const {
    if (to > _count) to = _count;
    if (from >= to) return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(_samples + from);
    const auto end = reinterpret_cast<std::uintptr_t>(_samples + to);
    // Rounds the start up and the end down, so pages shared with samples outside the range stay.
    // With 4096-byte pages, bytes 5000 to 20000 from a page boundary release 8192 to 16384.
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t last = end / page * page;
    if (first >= last) return;
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

} // namespace Platform
