#pragma once

#include <string>

namespace Platform {

// One answer of a remote-settings document source.
struct RemoteDocument {
    enum class Status {
        Received, // `text` holds the document
        Absent,   // the source has no document for the game: there are no remote values
        Failed,   // the source could not be reached or read; `problem` says why
    };
    Status status = Status::Failed;
    std::string text;
    // What an HTTP source would report: 200 received, 404 absent, 0 no answer.
    int responseCode = 0;
    std::string problem;
};

// Where the remote-settings document comes from: a local file today, a server later. Fetch runs on the
// main thread and returns the whole document; a network source keeps its waiting off that thread.
class IRemoteDocumentSource {
public:
    virtual ~IRemoteDocumentSource() = default;
    // The file or address, for log lines.
    virtual const std::string& Name() const = 0;
    virtual RemoteDocument Fetch() = 0;
};

} // namespace Platform
