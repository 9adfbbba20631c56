// The saved form of the record, Facts.json, read and written with nlohmann-json. Version 2 keeps first tries
// and the pair's ladder; a version 1 file (the game's earlier record) is read as it stands and written as 2.
#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "facts/FactRecord.h"

namespace sumfall::facts {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// ToJson writes this version and FromJson refuses a higher one. A change to the saved fields needs
// a new number here and a branch in FromJson for files that still carry the old one.
constexpr int FORMAT_VERSION = 2;
constexpr int FIRST_FORMAT_VERSION = 1;
// Bounds the saved times on both sides of zero, about 142,000 years in milliseconds, so adding or
// subtracting two of them stays far from the limits of a 64-bit integer.
constexpr std::int64_t MAX_TIME_MS = std::int64_t{1} << 52;
constexpr int MAX_DAY = 10'000'000;
// The record itself nests four levels: the root object, a list, an entry, and the entry's array of
// numbers.
constexpr int MAX_DEPTH = 8;
// The log's flags: 1 a carry came in, 2 right, 4 a first try, 8 a carry slip (version 1 has only the first two).
constexpr int FLAG_CARRY = 1;
constexpr int FLAG_RIGHT = 2;
constexpr int FLAG_FIRST = 4;
constexpr int FLAG_SLIP = 8;

// The checks of one object's fields; the first problem stays in error.
struct Fields {
    // Both references must outlive this object. The methods are const yet still set the caller's
    // error, because only the referenced string changes.
    const Json& object;
    std::string& error;
    const char* where;

    // Always returns false, so a check can end in "return Fail(key)". With where "a fact" and key
    // "due" the text is: has a fact without a valid "due".
    bool Fail(std::string_view key) const {
        error = std::string("has ") + where + " without a valid \"" + std::string(key) + "\"";
        return false;
    }
    // Both bounds are inclusive. A missing key, a fraction and a number out of range fail with the
    // same message, and out keeps its old value then.
    bool Int(std::string_view key, std::int64_t low, std::int64_t high, std::int64_t& out) const {
        const auto it = object.find(std::string(key));
        if (it == object.end() || !it->is_number_integer()) return Fail(key);
        // An unsigned value above INT64_MAX would turn negative in the signed read:
        // 18446744073709551615 would become -1 and pass wherever negative numbers are allowed. It
        // is replaced by high + 1, which the next check refuses, so high itself must stay below
        // INT64_MAX.
        const std::int64_t n = it->is_number_unsigned() && it->get<std::uint64_t>() > std::uint64_t{INT64_MAX}
                                   ? high + 1
                                   : it->get<std::int64_t>();
        if (n < low || n > high) return Fail(key);
        out = n;
        return true;
    }
    // The 64-bit local selects the other overload, which does the checking. The cast keeps the
    // value only while low and high both fit an int.
    bool Int(std::string_view key, std::int64_t low, std::int64_t high, int& out) const {
        std::int64_t n = 0;
        if (!Int(key, low, high, n)) return false;
        out = static_cast<int>(n);
        return true;
    }
    // The pointer leads into the parsed tree and is valid only as long as that tree. Null means
    // the error is already set, so callers just return false.
    const Json* Array(std::string_view key) const {
        const auto it = object.find(std::string(key));
        if (it == object.end() || !it->is_array()) {
            Fail(key);
            return nullptr;
        }
        return &*it;
    }
};

// Parses the whole text; a key twice in one object, or nesting deeper than the record's, is refused.
bool Parse(const std::string& text, Json& out, std::string& error) {
    // A stack with one key set for each object still open. A key is compared with the top set
    // only, so "day" may occur in many entries but not twice in one.
    std::vector<std::set<std::string>> keys;
    bool duplicate = false;
    bool deep = false;
    // The parser calls this for each event while it reads. It only raises flags, which are looked
    // at once the text has parsed, so a syntax error is reported ahead of a repeated key or deep
    // nesting.
    auto check = [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (depth > MAX_DEPTH) deep = true;
        switch (event) {
            case Json::parse_event_t::object_start:
                keys.emplace_back();
                break;
            case Json::parse_event_t::object_end:
                if (!keys.empty()) keys.pop_back();
                break;
            case Json::parse_event_t::key:
                if (!keys.empty() && !keys.back().insert(parsed.get<std::string>()).second) duplicate = true;
                break;
            default:
                break;
        }
        // Returning false would make the parser drop the value from the result.
        return true;
    };
    try {
        out = Json::parse(text, check);
    } catch (const Json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 1, column 5: ..." : the part after the kind.
        const std::string what = e.what();
        // The search skips the library's bracketed kind and the space after it. A message without
        // that prefix is used whole.
        const auto at = what.find("] ");
        error = "is not valid JSON (" + (at == std::string::npos ? what : what.substr(at + 2)) + ")";
        return false;
    }
    if (duplicate) {
        error = "has a key twice in one object";
        return false;
    }
    if (deep) {
        error = "is nested too deep";
        return false;
    }
    return true;
}

// Takes a copy, so sorting leaves the caller's list in its stored order. An even count gives the
// mean of the middle two, rounded down: 800, 1200, 1501, 2000 gives 1350. An empty list gives 0.
int Median(std::vector<int> sorted) {
    std::sort(sorted.begin(), sorted.end());
    if (sorted.empty()) return 0;
    const std::size_t mid = sorted.size() / 2;
    return sorted.size() % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

// Version 1 kept no first tries and no shared ladder: its answers stand in for first tries, and the recent
// first tries are drawn in the proportion of its right answers.
void MigrateFromFirstVersion(FactStats& s) {
    // The steps below build on each other: the counts come first, then the recent window, then the
    // level, which is judged by the counts.
    s.firstTries = s.attempts;
    s.firstTryRight = s.attempts - s.wrong;
    s.recentFirstCount = std::min(FactStats::RECENT_FIRST, s.attempts);
    // Scales the right answers to the recent window and rounds to nearest. With 10 attempts, 3
    // wrong and a window of 8 this is (7 * 8 + 5) / 10 = 6. The 64-bit product cannot overflow,
    // and the divisor is never 0.
    const int right = static_cast<int>((std::int64_t{s.firstTryRight} * s.recentFirstCount + s.attempts / 2) /
                                       std::max(1, s.attempts));
    // Sets the lowest bits, one for each right answer: 6 gives binary 111111, or 63. As right
    // never exceeds the window, the value stays within the range FromJson accepts for
    // recent_first.
    s.recentFirst = (1 << right) - 1;
    if (s.level == FactLevel::New) {
        // Three fifths right is enough: 3 of 5 compares 15 with 15 and gives Learning, while 2 of
        // 5 compares 10 with 15 and gives NeedsWork.
        s.level = s.firstTryRight * 5 >= s.firstTries * 3 ? FactLevel::Learning : FactLevel::NeedsWork;
        // Version 1 could also call a fact known that was wrong more often than not: it needs work.
    } else if (s.firstTryRight * 2 < s.firstTries) {
        // Exactly half right keeps its level, since 2 of 4 compares 4 with 4.
        s.level = FactLevel::NeedsWork;
    }
}

}  // namespace

// The text is joined by hand from small dumps, so the commas and closing brackets added here must
// keep the whole valid JSON. OrderedJson keeps the fields in the order they are set.
std::string FactRecord::ToJson() const {
    OrderedJson head;
    head["version"] = FORMAT_VERSION;
    head["threshold_ms"] = thresholdMs_;
    head["frozen_through"] = frozenThrough_;
    std::string out = head.dump();
    out.pop_back();  // the closing brace: the lists follow, one entry a line, so the file reads in a text editor
    out.reserve(std::size_t{64} * 1024);

    out += ",\n\"facts\":[";
    bool first = true;
    for (int i = 0; i < FACT_COUNT; ++i) {
        const FactStats& s = facts_[static_cast<std::size_t>(i)];
        // An untried fact is left out even when it shares a ladder with its tried partner;
        // FromJson gives it that ladder again from the partner's entry.
        if (!s.Tried()) continue;
        const Fact f = Fact::FromIndex(i);
        OrderedJson j;
        j["a"] = f.a;
        j["b"] = f.b;
        j["level"] = std::string(LevelName(s.level));
        j["attempts"] = s.attempts;
        j["wrong"] = s.wrong;
        j["first_tries"] = s.firstTries;
        j["first_try_right"] = s.firstTryRight;
        j["carry_attempts"] = s.carryAttempts;
        j["carry_wrong"] = s.carryWrong;
        j["last_seen"] = s.lastSeenMs;
        j["due"] = s.dueMs;
        j["first_day"] = s.firstDay;
        j["step_day"] = s.stepDay;
        j["recent_first"] = s.recentFirst;
        j["recent_first_count"] = s.recentFirstCount;
        j["recent_ms"] = s.recentMs;
        // Skipped facts make the index useless for telling the first entry, so a flag decides
        // where the comma goes.
        out += first ? "\n" : ",\n";
        out += j.dump();
        first = false;
    }
    out += "],\n\"days\":[";
    for (std::size_t i = 0; i < days_.size(); ++i) {
        const DayStats& d = days_[i];
        OrderedJson j;
        j["day"] = d.day;
        j["rows"] = d.rowsSolved;
        j["attempts"] = d.attempts;
        j["wrong"] = d.wrong;
        j["median_ms"] = d.medianMs;
        j["first_tries"] = d.firstTries;
        j["first_try_right"] = d.firstTryRight;
        out += i ? ",\n" : "\n";
        out += j.dump();
    }
    // The log by runs of one day, four numbers an attempt: the fact's index, its flags, recall ms, source.
    out += "],\n\"log\":[";
    // The inner loop moves i on, by at least one attempt, so the outer loop has no step of its
    // own.
    for (std::size_t i = 0; i < log_.size();) {
        const int day = log_[i].day;
        Json numbers = Json::array();
        for (; i < log_.size() && log_[i].day == day; ++i) {
            const Attempt& a = log_[i];
            numbers.push_back(a.fact.Index());
            // A right first try with a carry in is 1 + 2 + 4 = 7.
            numbers.push_back((a.carry ? FLAG_CARRY : 0) | (a.right ? FLAG_RIGHT : 0) | (a.firstTry ? FLAG_FIRST : 0) |
                              (a.carrySlip ? FLAG_SLIP : 0));
            numbers.push_back(a.recallMs);
            numbers.push_back(a.source);
        }
        OrderedJson j;
        j["day"] = day;
        j["attempts"] = numbers;
        // An open bracket at the end of the text means that no run has been written yet.
        out += out.back() == '[' ? "\n" : ",\n";
        out += j.dump();
    }
    out += "]}\n";
    return out;
}

bool FactRecord::FromJson(const std::string& text, std::string& error) {
    std::string warning;
    return FromJson(text, error, warning);
}

// Everything is read into locals and stored at the very end, so a false return leaves the record
// as it was. The warning is written only when the threshold is replaced and is not cleared here;
// it does not make the load fail.
bool FactRecord::FromJson(const std::string& text, std::string& error, std::string& warning) {
    Json root;
    if (!Parse(text, root, error)) return false;
    if (!root.is_object()) {
        error = "is not a record";
        return false;
    }
    const Fields top{root, error, "the record"};
    int version = 0;
    int threshold = 0;
    int frozen = 0;
    if (!top.Int("version", FIRST_FORMAT_VERSION, FORMAT_VERSION, version)) return false;
    if (!top.Int("threshold_ms", 0, MAX_RECALL_MS, threshold)) return false;
    // An integer within range that is not among the offered thresholds is replaced rather than
    // refused, so the rest of the record still loads.
    if (std::find(THRESHOLDS_MS.begin(), THRESHOLDS_MS.end(), threshold) == THRESHOLDS_MS.end()) {
        warning = "keeps a quick-answer threshold of " + std::to_string(threshold) +
                  " ms, which the game no longer offers; " + std::to_string(DEFAULT_THRESHOLD_MS / 1000) +
                  " s is used instead";
        threshold = DEFAULT_THRESHOLD_MS;
    }
    if (!top.Int("frozen_through", NO_DAY, MAX_DAY, frozen)) return false;

    std::array<FactStats, FACT_COUNT> facts{};
    const Json* factList = top.Array("facts");
    if (!factList) return false;
    for (const Json& v : *factList) {
        if (!v.is_object()) {
            error = "has a fact that is not an object";
            return false;
        }
        const Fields f{v, error, "a fact"};
        int a = 0;
        int b = 0;
        if (!f.Int("a", 0, 9, a) || !f.Int("b", 0, 9, b)) return false;
        FactStats& s = facts[static_cast<std::size_t>(Fact{a, b}.Index())];
        // Tested before this entry stores anything, when only an earlier entry for the same
        // ordered pair can have filled the slot. 3 + 5 and 5 + 3 have separate slots.
        if (s.Tried()) {
            error = "holds the fact " + std::to_string(a) + " + " + std::to_string(b) + " twice";
            return false;
        }
        const auto level = v.find("level");
        const auto parsed =
            level != v.end() && level->is_string() ? ParseLevel(level->get<std::string>()) : std::nullopt;
        // NeedsWork is valid only from version 2 on; in a version 1 file it counts as a bad level.
        if (!parsed || (version == FIRST_FORMAT_VERSION && *parsed == FactLevel::NeedsWork)) {
            error = "has a fact without a valid level";
            return false;
        }
        s.level = *parsed;
        // The order matters, because each count read becomes the upper bound of a later one:
        // attempts limits wrong and carry_attempts, which in turn limits carry_wrong. Attempts of
        // 5 with 6 wrong is refused.
        if (!f.Int("attempts", 1, MAX_COUNT, s.attempts) || !f.Int("wrong", 0, s.attempts, s.wrong) ||
            !f.Int("carry_attempts", 0, s.attempts, s.carryAttempts) ||
            !f.Int("carry_wrong", 0, s.carryAttempts, s.carryWrong) ||
            !f.Int("last_seen", -MAX_TIME_MS, MAX_TIME_MS, s.lastSeenMs) ||
            !f.Int("due", -MAX_TIME_MS, MAX_TIME_MS, s.dueMs))
            return false;
        if (version > FIRST_FORMAT_VERSION) {
            if (!f.Int("first_tries", 0, s.attempts, s.firstTries) ||
                !f.Int("first_try_right", 0, s.firstTries, s.firstTryRight) ||
                !f.Int("first_day", NO_DAY, MAX_DAY, s.firstDay) || !f.Int("step_day", NO_DAY, MAX_DAY, s.stepDay) ||
                !f.Int("recent_first_count", 0, FactStats::RECENT_FIRST, s.recentFirstCount) ||
                !f.Int("recent_first", 0, (1 << FactStats::RECENT_FIRST) - 1, s.recentFirst))
                return false;
        }
        const Json* recent = f.Array("recent_ms");
        if (!recent) return false;
        if (recent->size() > static_cast<std::size_t>(FactStats::RECENT_TIMES)) {
            error = "has a fact with too many recall times";
            return false;
        }
        for (const Json& t : *recent) {
            // An unsigned number too large for 64 signed bits reads as negative here, so the test
            // against 0 refuses it too.
            if (!t.is_number_integer() || t.get<std::int64_t>() < 0 || t.get<std::int64_t>() > MAX_RECALL_MS) {
                error = "has a fact with a bad recall time";
                return false;
            }
            s.recentMs.push_back(t.get<int>());
        }
        // The median is not saved with a fact, so it is worked out again once all its recall times
        // are in.
        s.medianMs = Median(s.recentMs);
        // Must run before the pairs are joined below, which compares the levels this sets.
        if (version == FIRST_FORMAT_VERSION) MigrateFromFirstVersion(s);
    }
    // A pair shares its ladder: the order tried has it; where both were (version 1 kept them apart), the
    // weaker level and the earlier due time, which ask no more of the child than either did.
    for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b) {
            FactStats& x = facts[static_cast<std::size_t>(Fact{a, b}.Index())];
            FactStats& y = facts[static_cast<std::size_t>(Fact{b, a}.Index())];
            if (!x.Tried() && !y.Tried()) continue;
            // With one order tried, that one is the source. With both tried the lower level wins,
            // by the order in which FactLevel lists its values, and x wins a tie.
            FactStats* from = !y.Tried() ? &x : !x.Tried() ? &y : (y.level < x.level ? &y : &x);
            // Set on the source before ShareLearningOf reads from it. In a version 2 file the
            // source keeps its own due time.
            if (x.Tried() && y.Tried() && version == FIRST_FORMAT_VERSION) from->dueMs = std::min(x.dueMs, y.dueMs);
            FactStats& to = from == &x ? y : x;
            to.ShareLearningOf(*from);
        }

    std::vector<DayStats> days;
    const Json* dayList = top.Array("days");
    if (!dayList) return false;
    for (const Json& v : *dayList) {
        const Fields f{v, error, "a day"};
        DayStats d;
        if (!v.is_object()) {
            error = "has a day that is not an object";
            return false;
        }
        if (!f.Int("day", -MAX_DAY, MAX_DAY, d.day) || !f.Int("rows", 0, MAX_COUNT, d.rowsSolved) ||
            !f.Int("attempts", 0, MAX_COUNT, d.attempts) || !f.Int("wrong", 0, d.attempts, d.wrong) ||
            !f.Int("median_ms", 0, MAX_RECALL_MS, d.medianMs))
            return false;
        if (version == FIRST_FORMAT_VERSION) {
            // Version 1 kept no first tries: its answers stand in for them.
            d.firstTries = d.attempts;
            d.firstTryRight = d.attempts - d.wrong;
        } else if (!f.Int("first_tries", 0, d.attempts, d.firstTries) ||
                   !f.Int("first_try_right", 0, d.firstTries, d.firstTryRight)) {
            return false;
        }
        // Days must strictly rise, so a repeated day is refused as well. The trim after the loop
        // relies on this: the entries it drops from the front are the oldest.
        if (!days.empty() && d.day <= days.back().day) {
            error = "has its days out of order";
            return false;
        }
        days.push_back(d);
    }
    while (days.size() > static_cast<std::size_t>(DAY_COUNT)) days.erase(days.begin());

    std::deque<Attempt> log;
    const Json* logList = top.Array("log");
    if (!logList) return false;
    // 15 is the four flags together, so a new flag must raise it.
    const int maxFlags = version == FIRST_FORMAT_VERSION ? FLAG_CARRY | FLAG_RIGHT : 15;
    for (const Json& v : *logList) {
        const Fields f{v, error, "a day of the log"};
        int day = 0;
        if (!v.is_object()) {
            error = "has a day of the log that is not an object";
            return false;
        }
        if (!f.Int("day", -MAX_DAY, MAX_DAY, day)) return false;
        const Json* list = f.Array("attempts");
        if (!list) return false;
        // A whole number of groups keeps the index i + k below inside the list.
        if (list->size() % 4 != 0) {
            error = "has a log day whose attempts are not four numbers each";
            return false;
        }
        for (std::size_t i = 0; i < list->size(); i += 4) {
            std::int64_t n[4] = {};
            // The limits stand in the order in which ToJson writes the four numbers: index, flags,
            // recall time, source. Both places must change together.
            const std::int64_t high[4] = {FACT_COUNT - 1, maxFlags, MAX_RECALL_MS, 100};
            for (std::size_t k = 0; k < 4; ++k) {
                const Json& x = (*list)[i + k];
                if (!x.is_number_integer() || x.get<std::int64_t>() < 0 || x.get<std::int64_t>() > high[k]) {
                    error = "has a bad attempt in its log";
                    return false;
                }
                n[k] = x.get<std::int64_t>();
            }
            Attempt a;
            a.fact = Fact::FromIndex(static_cast<int>(n[0]));
            a.carry = (n[1] & FLAG_CARRY) != 0;
            a.right = (n[1] & FLAG_RIGHT) != 0;
            // Each version 1 attempt counts as a first try, in line with the counts set for its
            // facts and days.
            a.firstTry = version == FIRST_FORMAT_VERSION || (n[1] & FLAG_FIRST) != 0;
            a.carrySlip = (n[1] & FLAG_SLIP) != 0;
            a.recallMs = static_cast<int>(n[2]);
            a.source = static_cast<int>(n[3]);
            a.day = day;
            log.push_back(a);
        }
    }
    while (log.size() > static_cast<std::size_t>(MAX_LOG)) log.pop_front();

    // Nothing can be refused from here on, so the record changes as a whole.
    facts_ = std::move(facts);
    days_ = std::move(days);
    log_ = std::move(log);
    thresholdMs_ = threshold;
    frozenThrough_ = frozen;
    return true;
}

}  // namespace sumfall::facts
