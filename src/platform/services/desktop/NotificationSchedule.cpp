/*
 * Keeps a sorted list of pending notifications in memory and turns it to and from JSON text;
 * reading and writing the file is left to the caller. Parse feeds each readable entry through Put,
 * the same door later additions use, so the limits and the order hold wherever an entry came from.
 * TakeDue depends on that order, because it cuts the due entries off the front.
 */
#include "platform/services/desktop/NotificationSchedule.h"

#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace Platform {

namespace {

constexpr const char* LIST = "notifications";

// The id breaks ties between equal times. As ids are unique in a schedule, the order is total and
// does not depend on the order of insertion.
bool Earlier(const LocalNotification& a, const LocalNotification& b) {
    return a.deliveryTime != b.deliveryTime ? a.deliveryTime < b.deliveryTime : a.id < b.id;
}

// The whole text must be one decimal number: "12x" stops the conversion at 'x' and gives nothing,
// as do an empty text and a number beyond 64 bits. The kind is part of the stored form, so it can
// only be checked after FromBinary.
std::optional<DateTime> ReadTime(std::string_view text) {
    std::int64_t binary = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), binary);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    const DateTime time = DateTime::FromBinary(binary);
    if (time.Kind() != DateTimeKind::Local) return std::nullopt;
    return time;
}

LocalNotification ReadEntry(const JsonReader& entry) {
    LocalNotification n;
    n.id = entry.ReadString("id");
    n.channel = entry.ReadString("channel");
    n.title = entry.ReadString("title");
    n.body = entry.ReadString("body");
    n.largeIcon = entry.ReadString("largeIcon");
    n.smallIcon = entry.ReadString("smallIcon");
    const std::optional<DateTime> time = ReadTime(entry.ReadString("deliveryTime"));
    // Fail has to leave by an exception here, since the next line dereferences the time.
    if (!time) entry.Member("deliveryTime").Fail("not a local date-time");
    n.deliveryTime = *time;
    // Put makes the same check but answers only false; checking here gives the warning a reason.
    const std::string problem = NotificationSchedule::Problem(n);
    if (!problem.empty()) entry.Fail(problem);
    return n;
}

} // namespace

bool NotificationSchedule::IsValidId(std::string_view id) {
    if (id.empty() || id.size() > MAX_ID_BYTES) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

std::string NotificationSchedule::Problem(const LocalNotification& n) {
    if (!IsValidId(n.id)) return "the id is not letters, digits, '_', '-' or '.' (at most 64)";
    // The limit counts bytes, so text outside ASCII reaches it with fewer characters.
    for (const std::string* text : {&n.channel, &n.title, &n.body, &n.largeIcon, &n.smallIcon})
        if (text->size() > MAX_TEXT_BYTES) return "a text longer than 1024 bytes";
    if (n.deliveryTime.Kind() != DateTimeKind::Local) return "the delivery time is not a local time";
    return {};
}

NotificationSchedule NotificationSchedule::Parse(std::string_view text, const std::string& source) {
    NotificationSchedule schedule;
    OrderedJson document;
    try {
        document = ParseJson(text, source);
        JsonReader root(document, source);
        if (!document.is_object()) root.Fail("not an object");
        JsonReader list = root.Member(LIST);
        const std::size_t count = list.Size();
        for (std::size_t i = 0; i < count; ++i) {
            // The cap counts list elements, not entries kept: if 10 of the first 64 do not read,
            // 54 remain and the 65th is still not looked at.
            if (i == MAX_ENTRIES) {
                Log::Warning(source + ": more than " + std::to_string(MAX_ENTRIES) +
                             " notifications; the rest are left out");
                break;
            }
            // The inner try confines a failure to its own entry; errors of the document or the
            // list itself go to the outer one.
            try {
                // When an id occurs twice, the later entry replaces the earlier. The result needs
                // no check: the entry has passed Problem and fewer than 64 came before it.
                schedule.Put(ReadEntry(list.Element(i)));
            } catch (const JsonError& e) {
                Log::Warning(std::string(e.what()) + "; this notification is left out");
            }
        }
    } catch (const JsonError& e) {
        Log::Warning(std::string(e.what()) + "; no notification is pending");
        return {};
    }
    return schedule;
}

// Entries are written in schedule order, and the time goes through ToBinary so that ReadTime can
// restore it together with its kind.
std::string NotificationSchedule::ToJson() const {
    OrderedJson list = OrderedJson::array();
    for (const LocalNotification& n : _entries)
        list.push_back(OrderedJson{{"id", n.id},
                                   {"channel", n.channel},
                                   {"title", n.title},
                                   {"body", n.body},
                                   {"deliveryTime", std::to_string(n.deliveryTime.ToBinary())},
                                   {"largeIcon", n.largeIcon},
                                   {"smallIcon", n.smallIcon}});
    return DumpCompact(OrderedJson{{LIST, std::move(list)}}) + "\n";
}

bool NotificationSchedule::Put(const LocalNotification& notification) {
    // Checked before anything is removed, so a rejected notification leaves the old entry of its
    // id in place.
    if (!Problem(notification).empty()) return false;
    // A replacement is removed and inserted anew because its time, and so its position, may
    // differ. It also frees its own place: with 64 entries, a known id still goes in and a new one
    // is refused.
    const bool replacing = Remove(notification.id);
    if (!replacing && _entries.size() >= MAX_ENTRIES) return false;
    _entries.insert(std::upper_bound(_entries.begin(), _entries.end(), notification, Earlier), notification);
    return true;
}

bool NotificationSchedule::Remove(std::string_view id) {
    const auto it = std::find_if(_entries.begin(), _entries.end(),
                                 [id](const LocalNotification& n) { return n.id == id; });
    if (it == _entries.end()) return false;
    _entries.erase(it);
    return true;
}

std::vector<LocalNotification> NotificationSchedule::TakeDue(DateTime nowLocal) {
    // The first entry later than now ends the due range. With times 10, 20 and 30 and now at 20,
    // the entries 10 and 20 are taken and 30 stays.
    const auto end = std::find_if(_entries.begin(), _entries.end(), [nowLocal](const LocalNotification& n) {
        return n.deliveryTime > nowLocal;
    });
    std::vector<LocalNotification> due(_entries.begin(), end);
    _entries.erase(_entries.begin(), end);
    return due;
}

} // namespace Platform
