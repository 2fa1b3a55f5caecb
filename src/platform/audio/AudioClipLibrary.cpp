/*
 * Keeps clips in a map from name to heap-allocated clip, so adding more never moves one already
 * there. LoadFolder lists, sorts and then opens the files one by one, and Add takes a finished
 * clip; both refuse a name already present. Shared sits on top: it builds one library per folder,
 * rate and content kind, loads it, and hands the same const object to later callers while someone
 * still holds it.
 */
#include "platform/audio/AudioClipLibrary.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <system_error>
#include <tuple>
#include <utility>

namespace Platform {
namespace {

// Compares in lower case, so Boom.WAV counts too; the unsigned char parameter keeps tolower
// defined for bytes above 127.
bool IsWav(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".wav";
}

} // namespace

AudioClipLibrary::AudioClipLibrary(int sampleRate, Content content)
    : sampleRate_(sampleRate), content_(content) {}

std::shared_ptr<const AudioClipLibrary> AudioClipLibrary::Shared(const std::filesystem::path& folder,
                                                                 int sampleRate, Content content) {
    static std::mutex mutex;
    // Weak entries do not keep a library alive: once the last holder lets go, lock() gives null
    // and the same entry is filled again.
    static std::map<std::tuple<std::string, int, Content>, std::weak_ptr<const AudioClipLibrary>> loaded;
    std::error_code ec;
    std::filesystem::path key = std::filesystem::weakly_canonical(folder, ec);
    if (ec) key = folder;
    // Held through the load as well, so a second caller for the same folder waits and then finds
    // the finished library instead of reading the files twice.
    const std::lock_guard lock(mutex);
    std::weak_ptr<const AudioClipLibrary>& slot = loaded[{key.string(), sampleRate, content}];
    if (auto held = slot.lock()) return held;
    auto library = std::make_shared<AudioClipLibrary>(sampleRate, content);
    library->LoadFolder(folder);
    slot = library;
    return library;
}

std::size_t AudioClipLibrary::LoadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        Log::Warning("audio clip folder " + folder.string() + " does not exist or is not a folder");
        return 0;
    }
    std::vector<std::filesystem::path> files;
    auto it = std::filesystem::recursive_directory_iterator(
        folder, std::filesystem::directory_options::skip_permission_denied, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Kept apart from ec, so an entry whose type cannot be read is passed over without ending
        // the walk.
        std::error_code typeError;
        if (it->is_regular_file(typeError) && IsWav(it->path())) files.push_back(it->path());
    }
    if (ec)
        Log::Warning("audio clip folder " + folder.string() + " could not be fully listed: " + ec.message());
    // Directory order differs between file systems; sorting makes "the first of two equal names" the same
    // clip everywhere.
    std::sort(files.begin(), files.end());

    std::size_t added = 0;
    for (const auto& file : files) {
        auto clip = content_ == Content::Samples ? AudioClip::Open(file, sampleRate_)
                                                 : AudioClip::LoadLength(file, sampleRate_);
        if (!clip) continue;
        if (clips_.contains(clip->Name())) {
            Log::Warning("audio clip " + file.string() + " skipped: the name '" + clip->Name() +
                         "' is already taken");
            continue;
        }
        // Copied before the clip is moved from, since the move takes its name along.
        std::string name = clip->Name();
        clips_.emplace(std::move(name), std::make_unique<const AudioClip>(std::move(*clip)));
        ++added;
    }
    return added;
}

bool AudioClipLibrary::Add(AudioClip clip) {
    if (clips_.contains(clip.Name())) {
        Log::Warning("audio clip '" + clip.Name() + "' not added: the name is already taken");
        return false;
    }
    std::string name = clip.Name();
    clips_.emplace(std::move(name), std::make_unique<const AudioClip>(std::move(clip)));
    return true;
}

const AudioClip* AudioClipLibrary::Find(std::string_view name) const {
    const auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

std::vector<std::string> AudioClipLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const auto& [name, clip] : clips_)
        names.push_back(name);
    return names;
}

} // namespace Platform
