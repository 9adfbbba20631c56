// The saved form of the record, Facts.json, and a reader that takes only what this game writes.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "facts/FactRecord.h"

namespace sumfall::facts {

namespace {

// FromJson accepts exactly this number. If it is raised without also reading the old form, Load
// refuses every file already saved, sets it aside and starts a fresh record.
constexpr int FORMAT_VERSION = 1;

// A parsed JSON value: integers only, as the record holds nothing else.
struct Value {
    // The type says which members count: number for Int and Bool (1 or 0), text for String, items
    // for Array, keys and values for Object.
    enum class Type { Null, Bool, Int, String, Array, Object } type = Type::Null;
    std::int64_t number = 0;
    std::string text;
    std::vector<Value> items;
    // An object's members: keys[i] names values[i].
    std::vector<std::string> keys;
    std::vector<Value> values;

    // A linear search in which the first of two equal keys wins. The pointer leads into this
    // object's own vector, so it is good only while the parsed tree lives unchanged.
    [[nodiscard]] const Value* Get(std::string_view key) const {
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key) return &values[i];
        return nullptr;
    }
};

// A recursive descent over one cursor, pos_, which moves only forward. A false result passes
// straight up through the callers, and the Reader is then finished. It holds a view, so the text
// must outlive it.
class Reader {
public:
    explicit Reader(std::string_view text) : s_(text) {}

    // The error texts are worded to follow the file's path in Load's warning, as in "The learning
    // record <path> has text after the record".
    bool ReadDocument(Value& out, std::string& error) {
        if (!ReadValue(out, 0)) {
            error = error_.empty() ? "is not valid JSON" : error_;
            return false;
        }
        SkipBlanks();
        if (pos_ != s_.size()) {
            error = "has text after the record";
            return false;
        }
        return true;
    }

private:
    // The root is depth 0, and the record's deepest values, the numbers in recent_ms and attempts,
    // are at depth 4. The limit bounds the recursion, so a long run of brackets ends in an error
    // and not in an exhausted stack.
    static constexpr int MAX_DEPTH = 8;

    void SkipBlanks() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\r' || s_[pos_] == '\t'))
            ++pos_;
    }
    // Returns false so that a caller can write return Fail(...). The byte given is where the
    // cursor stands: {"version":1.5} fails with "not a whole number at byte 12", the place of the
    // point.
    bool Fail(const char* what) {
        if (error_.empty()) error_ = std::string(what) + " at byte " + std::to_string(pos_);
        return false;
    }
    // Takes c only if it is the next character after blanks. A mismatch sets no error, so the
    // callers can also use it as a question, such as whether a comma follows.
    bool Expect(char c) {
        SkipBlanks();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Appends to out, so the caller passes an empty string. The cast to unsigned char lets UTF-8
    // bytes of 0x80 and above through; as signed chars they would be negative and be taken for
    // control characters.
    bool ReadString(std::string& out) {
        if (!Expect('"')) return Fail("expected a string");
        while (pos_ < s_.size() && s_[pos_] != '"') {
            // The record's strings are plain words; an escape or a control character is not ours.
            if (s_[pos_] == '\\' || static_cast<unsigned char>(s_[pos_]) < 0x20) return Fail("unexpected character");
            out += s_[pos_++];
        }
        if (pos_ >= s_.size()) return Fail("unterminated string");
        ++pos_;
        return true;
    }
    // The first character that is not blank decides the kind of value. Containers and strings add
    // to out, so it must be a fresh Value.
    bool ReadValue(Value& out, int depth) {
        if (depth > MAX_DEPTH) return Fail("nested too deep");
        SkipBlanks();
        if (pos_ >= s_.size()) return Fail("unexpected end");
        const char c = s_[pos_];
        if (c == '{') {
            ++pos_;
            out.type = Value::Type::Object;
            // The empty object has to be tested here because the loop below demands a member each
            // time round. For the same reason a comma before the closing brace is refused.
            if (Expect('}')) return true;
            do {
                std::string key;
                SkipBlanks();
                if (!ReadString(key)) return false;
                if (!Expect(':')) return Fail("expected ':'");
                Value v;
                if (!ReadValue(v, depth + 1)) return false;
                out.keys.push_back(std::move(key));
                out.values.push_back(std::move(v));
            } while (Expect(','));
            return Expect('}') || Fail("expected '}'");
        }
        if (c == '[') {
            ++pos_;
            out.type = Value::Type::Array;
            if (Expect(']')) return true;
            do {
                Value v;
                if (!ReadValue(v, depth + 1)) return false;
                out.items.push_back(std::move(v));
            } while (Expect(','));
            return Expect(']') || Fail("expected ']'");
        }
        if (c == '"') {
            out.type = Value::Type::String;
            return ReadString(out.text);
        }
        // Only the start of the text is compared, so "truex" reads as true and the x left over
        // fails at the caller's next Expect or at the end check in ReadDocument.
        for (const auto& [word, type, flag] : {std::tuple{"true", Value::Type::Bool, 1},
                                               {"false", Value::Type::Bool, 0},
                                               {"null", Value::Type::Null, 0}}) {
            const std::string_view w(word);
            if (s_.substr(pos_, w.size()) == w) {
                pos_ += w.size();
                out.type = type;
                out.number = flag;
                return true;
            }
        }
        const char* begin = s_.data() + pos_;
        const char* end = s_.data() + s_.size();
        // from_chars needs no terminating zero, which a string_view does not promise. A number too
        // large for 64 bits comes back as an error code and is refused, not wrapped.
        const auto [ptr, ec] = std::from_chars(begin, end, out.number);
        if (ec != std::errc() || ptr == begin) return Fail("unexpected value");
        pos_ += static_cast<std::size_t>(ptr - begin);
        // from_chars stops quietly at a point or an exponent, so without this check 1.5 would be
        // read as 1 and the fault reported later as a missing comma or bracket.
        if (pos_ < s_.size() && (s_[pos_] == '.' || s_[pos_] == 'e' || s_[pos_] == 'E'))
            return Fail("not a whole number");
        out.type = Value::Type::Int;
        return true;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    std::string error_;
};

// The checks of one object's fields; the first problem stays in error.
struct Fields {
    const Value& object;
    std::string& error;
    std::string where;

    // Both limits are inclusive. A missing key, a wrong type and a number out of range give the
    // same message, and out keeps its value on failure.
    bool Int(std::string_view key, std::int64_t low, std::int64_t high, std::int64_t& out) const {
        const Value* v = object.Get(key);
        if (!v || v->type != Value::Type::Int || v->number < low || v->number > high) {
            error = "has " + where + " without a valid \"" + std::string(key) + "\"";
            return false;
        }
        out = v->number;
        return true;
    }
    // The cast loses nothing as long as high fits an int, so callers must pass limits within that
    // range. The largest used here is MAX_COUNT.
    bool Int(std::string_view key, std::int64_t low, std::int64_t high, int& out) const {
        std::int64_t n = 0;
        if (!Int(key, low, high, n)) return false;
        out = static_cast<int>(n);
        return true;
    }
    const Value* Array(std::string_view key) const {
        const Value* v = object.Get(key);
        if (!v || v->type != Value::Type::Array) {
            error = "has " + where + " without a valid \"" + std::string(key) + "\"";
            return nullptr;
        }
        return v;
    }
};

// These limits keep damaged numbers out of later arithmetic: counts and days fit an int with room
// to grow, and a time can take a zone offset without overflowing 64 bits.
constexpr std::int64_t MAX_COUNT = 1'000'000'000;
constexpr std::int64_t MAX_TIME_MS = std::int64_t{1} << 52;
constexpr int MAX_DAY = 10'000'000;

// The key is written without escaping, so it must be a plain word. The comma between members is
// left to the caller.
void Append(std::string& out, std::string_view key, std::int64_t value) {
    out += '"';
    out += key;
    out += "\":";
    out += std::to_string(value);
}

}  // namespace

// Writes what FromJson reads back, so the keys, limits and order of the two must change together.
// A fact's median is left out because FromJson works it out again from recent_ms.
std::string FactRecord::ToJson() const {
    std::string out;
    out.reserve(std::size_t{48} * 1024);
    out += "{\"version\":" + std::to_string(FORMAT_VERSION) + ",\"threshold_ms\":" + std::to_string(thresholdMs_) +
           ",\"frozen_through\":" + std::to_string(frozenThrough_) + ",\n\"facts\":[";
    bool first = true;
    for (int i = 0; i < FACT_COUNT; ++i) {
        const FactStats& s = facts_[static_cast<std::size_t>(i)];
        // A fact never tried is left out. FromJson starts all facts at their defaults and demands
        // at least one attempt of each fact listed.
        if (s.attempts == 0) continue;
        out += first ? "\n{" : ",\n{";
        first = false;
        const Fact f = Fact::FromIndex(i);
        Append(out, "a", f.a);
        out += ',';
        Append(out, "b", f.b);
        out += ",\"level\":\"" + std::string(LevelName(s.level)) + "\",";
        Append(out, "attempts", s.attempts);
        out += ',';
        Append(out, "wrong", s.wrong);
        out += ',';
        Append(out, "carry_attempts", s.carryAttempts);
        out += ',';
        Append(out, "carry_wrong", s.carryWrong);
        out += ',';
        Append(out, "last_seen", s.lastSeenMs);
        out += ',';
        Append(out, "due", s.dueMs);
        out += ",\"recent_ms\":[";
        for (std::size_t k = 0; k < s.recentMs.size(); ++k) out += (k ? "," : "") + std::to_string(s.recentMs[k]);
        out += "]}";
    }
    out += "],\n\"days\":[";
    for (std::size_t i = 0; i < days_.size(); ++i) {
        const DayStats& d = days_[i];
        out += i ? ",\n{" : "\n{";
        Append(out, "day", d.day);
        out += ',';
        Append(out, "rows", d.rowsSolved);
        out += ',';
        Append(out, "attempts", d.attempts);
        out += ',';
        Append(out, "wrong", d.wrong);
        out += ',';
        Append(out, "median_ms", d.medianMs);
        out += '}';
    }
    // The log by day, four numbers an attempt: the fact's index, flags (1 carry, 2 right), recall ms, source.
    out += "],\n\"log\":[";
    // The outer loop has no step of its own: the inner one moves i past all attempts of a day, and
    // always past at least one. This gives one group a day only because RecordDay keeps the log's
    // days from going backwards. A right answer to 3 + 4 with a carry in 1200 ms at stage 2 is
    // written 34,3,1200,2.
    for (std::size_t i = 0; i < log_.size();) {
        const int day = log_[i].day;
        out += i ? ",\n{" : "\n{";
        Append(out, "day", day);
        out += ",\"attempts\":[";
        for (bool firstOfDay = true; i < log_.size() && log_[i].day == day; ++i, firstOfDay = false) {
            const Attempt& a = log_[i];
            if (!firstOfDay) out += ',';
            out += std::to_string(a.fact.Index()) + ',' + std::to_string((a.carry ? 1 : 0) | (a.right ? 2 : 0)) + ',' +
                   std::to_string(a.recallMs) + ',' + std::to_string(a.source);
        }
        out += "]}";
    }
    out += "]}\n";
    return out;
}

// Everything is parsed and checked into local variables, and the members are replaced only at the
// end, so a false return at any step leaves the record untouched.
bool FactRecord::FromJson(const std::string& text, std::string& error) {
    Value root;
    if (!Reader(text).ReadDocument(root, error)) return false;
    if (root.type != Value::Type::Object) {
        error = "is not a record";
        return false;
    }
    const Fields top{root, error, "the record"};
    int version = 0;
    int threshold = 0;
    int frozen = 0;
    // Equal low and high limits make this an exact match.
    if (!top.Int("version", FORMAT_VERSION, FORMAT_VERSION, version)) return false;
    if (!top.Int("threshold_ms", 0, MAX_RECALL_MS, threshold)) return false;
    if (std::find(std::begin(THRESHOLDS_MS), std::end(THRESHOLDS_MS), threshold) == std::end(THRESHOLDS_MS)) {
        error = "has a threshold that is none of 3, 5 or 8 seconds";
        return false;
    }
    if (!top.Int("frozen_through", -1'000'000, MAX_DAY, frozen)) return false;

    std::array<FactStats, FACT_COUNT> facts{};
    const Value* factList = top.Array("facts");
    if (!factList) return false;
    for (const Value& v : factList->items) {
        const Fields f{v, error, "a fact"};
        if (v.type != Value::Type::Object) {
            error = "has a fact that is not an object";
            return false;
        }
        int a = 0;
        int b = 0;
        if (!f.Int("a", 0, 9, a) || !f.Int("b", 0, 9, b)) return false;
        FactStats& s = facts[static_cast<std::size_t>(Fact{a, b}.Index())];
        // A fact read earlier has at least one attempt, so a count other than zero marks a
        // duplicate.
        if (s.attempts != 0) {
            error = "holds the fact " + std::to_string(a) + " + " + std::to_string(b) + " twice";
            return false;
        }
        const Value* level = v.Get("level");
        const auto parsed = level && level->type == Value::Type::String ? ParseLevel(level->text) : std::nullopt;
        if (!parsed) {
            error = "has a fact without a valid level";
            return false;
        }
        s.level = *parsed;
        // The order matters: each count is the upper limit of a later one, and || stops at the
        // first failure. With 10 attempts, 3 wrong and 2 with a carry, carry_wrong may be at most
        // 2.
        if (!f.Int("attempts", 1, MAX_COUNT, s.attempts) || !f.Int("wrong", 0, s.attempts, s.wrong) ||
            !f.Int("carry_attempts", 0, s.attempts, s.carryAttempts) ||
            !f.Int("carry_wrong", 0, std::min(s.carryAttempts, s.wrong), s.carryWrong) ||
            !f.Int("last_seen", 0, MAX_TIME_MS, s.lastSeenMs) || !f.Int("due", 0, MAX_TIME_MS, s.dueMs))
            return false;
        const Value* recent = f.Array("recent_ms");
        if (!recent) return false;
        if (recent->items.size() > static_cast<std::size_t>(FactStats::RECENT_TIMES)) {
            error = "has a fact with too many recall times";
            return false;
        }
        for (const Value& t : recent->items) {
            if (t.type != Value::Type::Int || t.number < 0 || t.number > MAX_RECALL_MS) {
                error = "has a fact with a bad recall time";
                return false;
            }
            s.recentMs.push_back(static_cast<int>(t.number));
        }
        // A copy is sorted because recentMs must stay oldest first: RecordAttempt drops its front.
        // Times of 1000, 3000, 2000 and 1500 give (1500 + 2000) / 2 = 1750, as Median in
        // FactRecord.cpp would.
        std::vector<int> sorted = s.recentMs;
        std::sort(sorted.begin(), sorted.end());
        s.medianMs = sorted.empty()      ? 0
                     : sorted.size() % 2 ? sorted[sorted.size() / 2]
                                         : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
    }

    std::vector<DayStats> days;
    const Value* dayList = top.Array("days");
    if (!dayList) return false;
    for (const Value& v : dayList->items) {
        const Fields f{v, error, "a day"};
        DayStats d;
        if (v.type != Value::Type::Object || !f.Int("day", 0, MAX_DAY, d.day) ||
            !f.Int("rows", 0, MAX_COUNT, d.rowsSolved) || !f.Int("attempts", 0, MAX_COUNT, d.attempts) ||
            !f.Int("wrong", 0, d.attempts, d.wrong) || !f.Int("median_ms", 0, MAX_RECALL_MS, d.medianMs)) {
            if (error.empty()) error = "has a day that is not an object";
            return false;
        }
        // Days must rise strictly, since DayRow and RecordDay take the last entry as the latest
        // day.
        if (!days.empty() && d.day <= days.back().day) {
            error = "has its days out of order";
            return false;
        }
        days.push_back(d);
    }
    while (days.size() > static_cast<std::size_t>(DAY_COUNT)) days.erase(days.begin());

    std::deque<Attempt> log;
    const Value* logList = top.Array("log");
    if (!logList) return false;
    int lastDay = -1;
    for (const Value& v : logList->items) {
        const Fields f{v, error, "a day of the log"};
        int day = 0;
        if (v.type != Value::Type::Object || !f.Int("day", 0, MAX_DAY, day)) {
            if (error.empty()) error = "has a day of the log that is not an object";
            return false;
        }
        // Unlike the days above, an equal day is accepted here: two groups of the same day simply
        // join in the log.
        if (day < lastDay) {
            error = "has its log out of order";
            return false;
        }
        lastDay = day;
        const Value* list = f.Array("attempts");
        if (!list) return false;
        if (list->items.size() % 4 != 0) {
            error = "has a log day whose attempts are not four numbers each";
            return false;
        }
        for (std::size_t i = 0; i < list->items.size(); i += 4) {
            const Value* n = &list->items[i];
            // Upper limits in the order the four numbers are written: fact index, flags, recall
            // time, source. Checking the index here keeps FromIndex within digits 0 to 9.
            const std::int64_t high[4] = {FACT_COUNT - 1, 3, MAX_RECALL_MS, 100};
            for (int k = 0; k < 4; ++k)
                if (n[k].type != Value::Type::Int || n[k].number < 0 || n[k].number > high[k]) {
                    error = "has a bad attempt in its log";
                    return false;
                }
            log.push_back(Attempt{Fact::FromIndex(static_cast<int>(n[0].number)), (n[1].number & 1) != 0,
                                  (n[1].number & 2) != 0, static_cast<int>(n[2].number), static_cast<int>(n[3].number),
                                  day});
        }
    }
    while (log.size() > static_cast<std::size_t>(MAX_LOG)) log.pop_front();

    // Nothing can be refused from here on. The record now matches the text it was read from, so it
    // counts as unchanged.
    facts_ = std::move(facts);
    days_ = std::move(days);
    log_ = std::move(log);
    thresholdMs_ = threshold;
    frozenThrough_ = frozen;
    changed_ = false;
    return true;
}

}  // namespace sumfall::facts
