// The analytics outbox as a damaged or hand-made file leaves it: what opens is kept through an append,
// a sync and a reopening; sequence numbers never go back and stay below the next one to be given.
#include "FuzzSupport.h"

#include "platform/services/desktop/EventOutbox.h"

#include <string>
#include <vector>

namespace {
std::vector<std::string> Lines(const Platform::EventOutbox& outbox) {
    std::vector<std::string> lines;
    for (const Platform::EventOutbox::Event& event : outbox.Events())
        lines.push_back(std::to_string(event.seq) + " " + event.line);
    return lines;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = Fuzz::FreshScratch() / Platform::EventOutbox::FileName;
    Fuzz::WriteFile(file, Fuzz::Text(data, size));
    std::vector<std::string> held;
    std::uint64_t next = 0;
    std::string stream;
    {
        Platform::EventOutbox outbox(file);
        for (const Platform::EventOutbox::Event& event : outbox.Events())
            if (event.seq >= outbox.NextSeq()) Fuzz::Broken("an event numbered at or above the next number");
        const std::uint64_t before = outbox.NextSeq();
        const std::uint64_t seq = outbox.Append("Fuzz_Event", 1767225600123, 1, R"({"level":1})");
        if (seq != 0 && seq < before) Fuzz::Broken("a sequence number given again");
        outbox.Sync();
        held = Lines(outbox);
        next = outbox.NextSeq();
        stream = outbox.Stream();
    }
    Platform::EventOutbox reopened(file);
    if (reopened.Stream() == stream) {
        if (reopened.NextSeq() < next) Fuzz::Broken("the next number went back after a reopening");
        if (Lines(reopened) != held) Fuzz::Broken("events changed through a sync and a reopening");
    }
    return 0;
}
