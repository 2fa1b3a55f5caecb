/*
 * Turns the body of an ad-fill answer into an AdFill. The body goes through ParseLimited, then the
 * members are checked one after another, and the first one that breaks a rule ends the reading
 * through Refused. `problem` carries the detail for the caller's log, while the fill's own `error`
 * stays a general text.
 */
#include "platform/services/liveops/AdFillAnswer.h"

#include "platform/services/liveops/LiveOpsAnswers.h"

#include <cmath>

namespace Platform::LiveOps {

namespace {

// Counted in bytes, as std::string::size() does. The message in Text spells the number out, so the
// two change together.
constexpr size_t MAX_TEXT = 64;

// An absent member is fine: `out` keeps what it held and the result is true. False comes only with
// `problem` set.
bool Text(const OrderedJson& document, const char* name, std::string& out, std::string& problem) {
    const auto it = document.find(name);
    if (it == document.end()) return true;
    if (!it->is_string() || it->get_ref<const std::string&>().size() > MAX_TEXT) {
        problem = std::string("\"") + name + "\" is not a text of at most 64 characters";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Starts from a fresh AdFill, so figures read before the faulty member do not reach the caller.
AdFill Refused(std::string& problem, std::string why) {
    problem = std::move(why);
    AdFill fill;
    fill.error = "bad answer from the ad server";
    return fill;
}

} // namespace

AdFill ParseAdFillAnswer(std::string_view body, std::string& problem) {
    problem.clear();
    std::string parseProblem;
    const auto document = ParseLimited(body, parseProblem, 4);
    if (!document) return Refused(problem, parseProblem);
    if (!document->is_object())
        return Refused(problem, "expected an object, found " + std::string(document->type_name()));
    const auto fill = document->find("fill");
    if (fill == document->end() || !fill->is_boolean()) return Refused(problem, "no boolean \"fill\"");

    AdFill answer;
    answer.filled = fill->get<bool>();
    if (const auto latency = document->find("latency_ms"); latency != document->end()) {
        if (!latency->is_number() || !std::isfinite(latency->get<double>()) || latency->get<double>() < 0 ||
            latency->get<double>() > 120000)
            return Refused(problem, "\"latency_ms\" is not a number of 0 to 120000");
        // The server counts in milliseconds, the fill in seconds: 1500 becomes 1.5.
        answer.latencySeconds = static_cast<float>(latency->get<double>() / 1000.0);
    }
    if (const auto revenue = document->find("revenue"); revenue != document->end()) {
        if (!revenue->is_number() || !std::isfinite(revenue->get<double>()) || revenue->get<double>() < 0 ||
            revenue->get<double>() > 1000)
            return Refused(problem, "\"revenue\" is not a number of 0 to 1000");
        answer.revenue = revenue->get<double>();
    }
    std::string why;
    std::string fault;
    // The chain stops at the first text that fails, so `why` names that one.
    if (!Text(*document, "creative", answer.creativeId, why) ||
        !Text(*document, "currency", answer.currency, why) ||
        !Text(*document, "precision", answer.precision, why) ||
        !Text(*document, "error", answer.error, why) || !Text(*document, "fault", fault, why))
        return Refused(problem, why);
    // No fault, or an empty one, leaves the fill's default fault in place; a name ParseAdFault
    // does not know refuses the whole answer.
    if (!fault.empty() && !ParseAdFault(fault, answer.fault))
        return Refused(problem, "unknown \"fault\" " + fault);
    // An unfilled answer leaves here with a reason: the server's own text if it sent one, this one
    // otherwise.
    if (!answer.filled && answer.error.empty()) answer.error = "no fill";
    return answer;
}

} // namespace Platform::LiveOps
