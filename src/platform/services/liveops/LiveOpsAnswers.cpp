/*
 * Reads the bodies and the content type of the live-ops server's answers into plain values. The
 * body readers start with ParseLimited, which turns the JSON library's exceptions into a `problem`
 * text, and then check the shape before they take a value out. Texts bound for a log line from
 * errors and rejections are cut to a fixed length, so a long answer cannot flood it.
 */
#include "platform/services/liveops/LiveOpsAnswers.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace Platform::LiveOps {

namespace {

// A type of its own, so that ParseLimited can tell its depth limit from the JSON library's errors.
struct TooDeep : std::runtime_error {
    TooDeep() : std::runtime_error("too deep") {}
};

// The character goes through unsigned char because std::tolower is undefined for negative values
// other than EOF, which bytes above 127 can be in a plain char.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return std::string(text);
}

// Nothing for a member that is absent, negative or not written as an integer: 3 is taken, 3.0 is
// not. An unsigned value too big for int64 turns negative in the conversion, so the same test
// refuses it.
std::optional<std::int64_t> Count(const OrderedJson& answer, const char* name) {
    const auto it = answer.find(name);
    if (it == answer.end() || !it->is_number_integer()) return std::nullopt;
    const auto value = it->get<std::int64_t>();
    if (value < 0) return std::nullopt;
    return value;
}

} // namespace

// `problem` is written only on failure; on success it keeps what the caller had in it.
std::optional<OrderedJson> ParseLimited(std::string_view body, std::string& problem, int maxDepth) {
    try {
        OrderedJson::parser_callback_t limit = [maxDepth](int depth, OrderedJson::parse_event_t event,
                                                          OrderedJson&) {
            // Tested as an object or array opens, before its contents are read. Returning false
            // would only drop that value and parse on, so the callback throws to end the parse.
            if (depth > maxDepth && (event == OrderedJson::parse_event_t::object_start ||
                                     event == OrderedJson::parse_event_t::array_start))
                throw TooDeep();
            return true;
        };
        return OrderedJson::parse(body.begin(), body.end(), limit);
    } catch (const TooDeep&) {
        problem = "nested more than " + std::to_string(maxDepth) + " levels deep";
    } catch (const OrderedJson::exception& e) {
        std::string_view what = e.what();
        if (const auto end = what.find("] "); !what.empty() && what.front() == '[' && end != what.npos)
            what.remove_prefix(end + 2);
        problem = "not valid JSON: " + std::string(what);
    }
    return std::nullopt;
}

// `members` is set only at the end, so an empty optional means the answer was refused and
// `problem` says why. An empty members object is still accepted.
DocumentAnswer ParseDocumentAnswer(std::string_view body, std::string_view membersName) {
    DocumentAnswer answer;
    const auto document = ParseLimited(body, answer.problem);
    if (!document) return answer;
    if (!document->is_object()) {
        answer.problem = "expected an object, found " + std::string(document->type_name());
        return answer;
    }
    const auto members = document->find(membersName);
    if (members == document->end() || !members->is_object()) {
        answer.problem = "no object \"" + std::string(membersName) + "\"";
        return answer;
    }
    // The group is optional: when it is missing or not a text, it stays empty and the document is
    // still taken.
    if (const auto group = document->find("group"); group != document->end() && group->is_string())
        answer.group = group->get<std::string>();
    // Copies the scalars over in their order and lists the rest: {"a": 1, "b": null, "c": []}
    // keeps "a" and gives "b, c" as skipped.
    OrderedJson kept = OrderedJson::object();
    for (const auto& [key, value] : members->items()) {
        if (value.is_number() || value.is_boolean() || value.is_string()) {
            kept[key] = value;
        } else {
            if (!answer.skipped.empty()) answer.skipped += ", ";
            answer.skipped += key;
        }
    }
    answer.members = std::move(kept);
    return answer;
}

// Callers have to look at `ok` first: a "rejected" of the wrong kind returns with the two counts
// already filled in but `ok` still false.
EventsAnswer ParseEventsAnswer(std::string_view body) {
    EventsAnswer answer;
    const auto document = ParseLimited(body, answer.problem);
    if (!document) return answer;
    if (!document->is_object()) {
        answer.problem = "expected an object, found " + std::string(document->type_name());
        return answer;
    }
    const auto stored = Count(*document, "stored");
    const auto duplicates = Count(*document, "duplicates");
    if (!stored || !duplicates) {
        answer.problem = "no counts \"stored\" and \"duplicates\"";
        return answer;
    }
    answer.stored = *stored;
    answer.duplicates = *duplicates;
    // A missing "rejected" counts as none.
    if (const auto rejected = document->find("rejected"); rejected != document->end()) {
        if (!rejected->is_array()) {
            answer.problem = "\"rejected\" is not a list";
            return answer;
        }
        answer.rejected = static_cast<std::int64_t>(rejected->size());
        // front() on an empty array is undefined, so emptiness is tested first. An entry of
        // another shape still counts as rejected; only its message is missing.
        if (!rejected->empty() && rejected->front().is_object()) {
            const auto message = rejected->front().find("message");
            if (message != rejected->front().end() && message->is_string())
                answer.firstRejection = message->get<std::string>().substr(0, 200);
        }
    }
    answer.ok = true;
    return answer;
}

// The code is required and the message optional: "bad_id" with the message "too short" gives
// "bad_id: too short", and without it just "bad_id". The parse problem is dropped, since an error
// page need not be JSON.
std::optional<std::string> ParseErrorAnswer(std::string_view body) {
    std::string problem;
    const auto document = ParseLimited(body, problem);
    if (!document || !document->is_object()) return std::nullopt;
    const auto error = document->find("error");
    if (error == document->end() || !error->is_object()) return std::nullopt;
    const auto code = error->find("code");
    if (code == error->end() || !code->is_string()) return std::nullopt;
    std::string text = code->get<std::string>().substr(0, 64);
    if (const auto message = error->find("message"); message != error->end() && message->is_string())
        text += ": " + message->get<std::string>().substr(0, 200);
    return text;
}

bool IsJsonContentType(std::string_view contentType) {
    // Held in a named string because `rest` below is a view into it.
    const std::string lower = Lower(contentType);
    const auto semicolon = lower.find(';');
    // Without a semicolon the position is npos, and substr then takes the whole text. An empty
    // header fails here.
    if (Trim(std::string_view(lower).substr(0, semicolon)) != "application/json") return false;
    if (semicolon == std::string::npos) return true;
    // Parameters: only charset=utf-8 is allowed.
    std::string_view rest = std::string_view(lower).substr(semicolon + 1);
    // Takes one parameter a round. In "application/json; charset=UTF-8" the single round sees
    // "charset=utf-8", trimmed and already in lower case. Parameters of other names are passed
    // over.
    while (!rest.empty()) {
        const auto next = rest.find(';');
        const std::string parameter = Trim(rest.substr(0, next));
        if (parameter.starts_with("charset=")) {
            std::string charset = parameter.substr(8);
            // The value may be quoted. The size test keeps a lone quote from being taken for both
            // ends of a pair.
            if (charset.size() >= 2 && charset.front() == '"' && charset.back() == '"')
                charset = charset.substr(1, charset.size() - 2);
            if (charset != "utf-8") return false;
        }
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    }
    return true;
}

} // namespace Platform::LiveOps
