#include "scene/PracticeSession.h"

#include <algorithm>

namespace sumfall {

namespace {
// No-break spaces: a fact stays whole when the list wraps.
std::string FactText(facts::Fact f) { return std::to_string(f.a) + "\u00A0+\u00A0" + std::to_string(f.b); }
}  // namespace

void PracticeSession::Answered(facts::Fact fact, const facts::AttemptOutcome& outcome) {
    auto seen = std::find_if(facts_.begin(), facts_.end(),
                             [fact](const Seen& s) { return s.fact == fact || s.fact == fact.Turned(); });
    if (seen == facts_.end()) {
        facts_.push_back({fact, outcome.before, outcome.after});
        return;
    }
    seen->last = outcome.after;
}

std::vector<facts::Fact> PracticeSession::MovedUp() const {
    std::vector<facts::Fact> out;
    // Needs work stands above new in the ladder's order, but a new fact got wrong has not moved up.
    for (const Seen& s : facts_)
        if (s.last > s.first && s.last > facts::FactLevel::NeedsWork) out.push_back(s.fact);
    return out;
}

std::vector<facts::Fact> PracticeSession::NeedWork() const {
    std::vector<facts::Fact> out;
    for (const Seen& s : facts_)
        if (s.last == facts::FactLevel::NeedsWork) out.push_back(s.fact);
    return out;
}

std::string PracticeSession::ListText(const std::vector<facts::Fact>& list, std::size_t shown,
                                      const std::string& andMore, const std::string& none) {
    if (list.empty()) return none;
    // "and 1 more" would take the room of the one fact it stands for: that fact is named instead.
    const std::size_t named = list.size() <= shown + 1 ? list.size() : shown;
    std::string text;
    for (std::size_t i = 0; i < named; ++i) text += (i ? ", " : "") + FactText(list[i]);
    if (named < list.size()) {
        std::string more = andMore;
        if (const std::size_t at = more.find("%d"); at != std::string::npos)
            more.replace(at, 2, std::to_string(list.size() - named));
        // Kept with the last fact named, so a line never ends on a lone "and".
        text += "\u00A0" + more;
    }
    return text;
}

}  // namespace sumfall
