#pragma once

#include <functional>
#include <string>

namespace Platform {

// One answer of a remote-settings document source.
struct RemoteDocument {
    enum class Status {
        Received,    // `text` holds the document
        Absent,      // the source has no document for the game: there are no remote values
        Failed,      // the source could not be reached or read; `problem` says why
        NotModified, // the copy held is still current (an HTTP 304)
    };
    Status status = Status::Failed;
    std::string text;
    // What an HTTP source reports: 200 received, 304 not modified, 404 absent, 0 no answer.
    int responseCode = 0;
    std::string problem;
};

// Where a remote document comes from: a local file, or the live-ops server. Fetch is called on the main
// thread and hands the answer to `done` there: a file source at once (inside Fetch), a network source
// later, when the answer has come, its waiting kept off the main thread.
class IRemoteDocumentSource {
public:
    using Callback = std::function<void(RemoteDocument)>;
    virtual ~IRemoteDocumentSource() = default;
    // The file or address, for log lines.
    virtual const std::string& Name() const = 0;
    virtual void Fetch(Callback done) = 0;
};

} // namespace Platform
