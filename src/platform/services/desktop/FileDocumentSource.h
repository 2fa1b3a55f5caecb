#pragma once

#include "platform/services/IRemoteDocumentSource.h"

#include <filesystem>

namespace Platform {

// Serves the remote-settings document from a local file; a missing file means no remote values.
class FileDocumentSource final : public IRemoteDocumentSource {
public:
    explicit FileDocumentSource(std::filesystem::path file);

    const std::string& Name() const override { return _name; }
    // Answers at once.
    void Fetch(Callback done) override { done(Read()); }
    RemoteDocument Read() const;

private:
    std::filesystem::path _file;
    std::string _name;
};

} // namespace Platform
