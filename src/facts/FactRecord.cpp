/*
 * Keeps the player's answers in three linked forms: totals per fact, rows per day and a log of
 * single attempts. RecordAttempt updates all three, and the log also supplies the daily medians,
 * so a day's median is fixed before its first attempt is dropped. Load ties the record to a path
 * and decides whether that file may be written; SaveIfChanged later writes there if something
 * changed. The shared instance follows the storage service in force and is refilled in place, so
 * references to it stay good.
 */
#include "facts/FactRecord.h"

#include <algorithm>

#include "platform/Services.h"

#include "facts/FactSchedule.h"

namespace sumfall::facts {

namespace {

// Takes a copy because nth_element reorders it. For 1200, 2000, 900 and 1500, mid is 2, high is
// 1500 and low, the largest value before it, is 1200, which gives 1350.
int Median(std::vector<int> values) {
    if (values.empty()) return 0;
    const std::size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
    if (values.size() % 2 == 1) return values[mid];
    const int high = values[mid];
    const int low = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
    return (low + high) / 2;
}

constexpr std::int64_t DAY_MS = 24LL * 60 * 60 * 1000;

}  // namespace

FactRecord* FactRecord::instance = nullptr;

FactRecord& FactRecord::GetInstance() {
    // Never deleted, as Game: components may still record while the app shuts down.
    platform::Storage& storage = platform::Services::Get().storage();
    if (!instance) instance = new FactRecord();
    // Another storage service means another file. The clock is carried over, so one set with
    // SetClock survives the restart.
    if (instance->storage_ != &storage) {
        std::shared_ptr<FactClock> clock = instance->clock_;
        *instance = FactRecord(std::move(clock));
        // Must follow the assignment above, which sets storage_ back to null; otherwise every call
        // would load again and drop unsaved answers.
        instance->storage_ = &storage;
        instance->Load(storage.PersistentDataPath() + FILE_NAME);
    }
    return *instance;
}

void FactRecord::ResetInstanceForTests(std::shared_ptr<FactClock> clock) {
    // In place: a screen or a test holding the record sees the fresh one.
    if (!instance) instance = new FactRecord();
    *instance = FactRecord(std::move(clock));
    instance->storage_ = &platform::Services::Get().storage();
    instance->Load(platform::Services::Get().storage().PersistentDataPath() + FILE_NAME);
}

FactRecord::FactRecord(std::shared_ptr<FactClock> clock)
    : clock_(clock ? std::move(clock) : std::make_shared<SystemFactClock>()) {}

void FactRecord::SetClock(std::shared_ptr<FactClock> clock) {
    clock_ = clock ? std::move(clock) : std::make_shared<SystemFactClock>();
}

// The offset is added before dividing, so days change at the player's midnight. One millisecond
// before 1970 in UTC gives day -1, where plain division would give 0.
int FactRecord::DayOf(std::int64_t ms) const {
    const std::int64_t local = ms + std::int64_t{clock_->UtcOffsetSeconds()} * 1000;
    // Floor division, so the instants before 1970 of a fake clock still fall on whole days.
    return static_cast<int>(local >= 0 ? local / DAY_MS : -((-local + DAY_MS - 1) / DAY_MS));
}

int FactRecord::Today() const { return DayOf(clock_->NowMs()); }

int FactRecord::RecordDay() const {
    // A clock set back (a changed time zone, a wrong date) keeps adding to the latest day kept, so the record
    // stays in order and reads back.
    int day = Today();
    if (!log_.empty()) day = std::max(day, log_.back().day);
    if (!days_.empty()) day = std::max(day, days_.back().day);
    return day;
}

// Finds the day's row or appends one, dropping the oldest beyond DAY_COUNT. Gives null for a day
// before the latest that has no row. The pointer is good only until days_ next changes.
DayStats* FactRecord::DayRow(int day) {
    if (!days_.empty() && days_.back().day == day) return &days_.back();
    // A clock set back (a changed time zone) lands on a day already kept, or before them all.
    for (DayStats& d : days_)
        if (d.day == day) return &d;
    if (!days_.empty() && day < days_.back().day) return nullptr;
    days_.push_back(DayStats{day});
    while (days_.size() > static_cast<std::size_t>(DAY_COUNT)) days_.erase(days_.begin());
    return &days_.back();
}

// Must run while the log still holds all of the day's attempts. Does nothing if the day's row has
// already left days_.
void FactRecord::FreezeDayMedian(int day) {
    std::vector<int> times;
    for (const Attempt& a : log_)
        if (a.day == day && a.right) times.push_back(a.recallMs);
    const auto d = std::find_if(days_.begin(), days_.end(), [day](const DayStats& s) { return s.day == day; });
    if (d != days_.end()) d->medianMs = Median(std::move(times));
}

AttemptOutcome FactRecord::RecordAttempt(Fact fact, bool carry, bool right, int recallMs, int source, bool afterWrong) {
    // A fact outside the table is ignored, and the outcome returned has New on both sides, so
    // Mastered() is false.
    if (fact.a < 0 || fact.a > 9 || fact.b < 0 || fact.b > 9) return {};
    recallMs = std::clamp(recallMs, 0, MAX_RECALL_MS);
    const std::int64_t now = clock_->NowMs();
    const int day = RecordDay();
    FactStats& s = facts_[fact.Index()];
    AttemptOutcome outcome{s.level, s.level};

    ++s.attempts;
    if (!right) ++s.wrong;
    if (carry) {
        ++s.carryAttempts;
        if (!right) ++s.carryWrong;
    }
    // Only right answers enter the recall times, so a wrong one leaves the fact's median as it
    // was.
    if (right) {
        if (s.recentMs.size() >= static_cast<std::size_t>(FactStats::RECENT_TIMES))
            s.recentMs.erase(s.recentMs.begin());
        s.recentMs.push_back(recallMs);
        s.medianMs = Median(s.recentMs);
    }
    // The threshold is inclusive: at 3000, a first answer in 3000 ms moves the fact up and one in
    // 3001 ms keeps its level.
    s.level = NextLevel(s.level, right, right && !afterWrong && recallMs <= thresholdMs_);
    s.lastSeenMs = now;
    // Uses the level just set, so it must come after NextLevel.
    s.dueMs = FactSchedule::NextDueMs(s.level, right && !afterWrong, now);
    outcome.after = s.level;

    if (DayStats* d = DayRow(day)) {
        ++d->attempts;
        if (!right) ++d->wrong;
    }
    if (log_.size() >= static_cast<std::size_t>(MAX_LOG)) {
        // A day's median is taken over the log: the day about to lose its first attempt has it fixed now.
        const int oldest = log_.front().day;
        // A day is frozen once, at its first loss. Doing it again at later losses would replace
        // the full median with one over the attempts still left.
        if (oldest > frozenThrough_) {
            FreezeDayMedian(oldest);
            frozenThrough_ = oldest;
        }
        log_.pop_front();
    }
    log_.push_back(Attempt{fact, carry, right, recallMs, source, day});
    changed_ = true;
    return outcome;
}

void FactRecord::RecordRowSolved() {
    if (DayStats* d = DayRow(RecordDay())) ++d->rowsSolved;
    changed_ = true;
}

// Frozen days keep the median stored in their row; later ones have it computed from the log here.
// Rows after today, left by a clock set back, are skipped.
std::vector<DayStats> FactRecord::LastDays() const {
    const int today = Today();
    // With today at 20000 the first day is 19987, so both ends are included and a day's place in
    // out is its number less first.
    const int first = today - DAY_COUNT + 1;
    std::vector<DayStats> out(DAY_COUNT);
    std::vector<std::vector<int>> times(DAY_COUNT);
    for (int i = 0; i < DAY_COUNT; ++i) out[static_cast<std::size_t>(i)].day = first + i;
    for (const DayStats& d : days_) {
        if (d.day < first || d.day > today) continue;
        out[static_cast<std::size_t>(d.day - first)] = d;
    }
    for (const Attempt& a : log_)
        if (a.right && a.day > frozenThrough_ && a.day >= first && a.day <= today)
            times[static_cast<std::size_t>(a.day - first)].push_back(a.recallMs);
    for (int i = 0; i < DAY_COUNT; ++i) {
        DayStats& d = out[static_cast<std::size_t>(i)];
        if (d.day > frozenThrough_) d.medianMs = Median(std::move(times[static_cast<std::size_t>(i)]));
    }
    return out;
}

bool FactRecord::SetThresholdMs(int ms) {
    if (std::find(std::begin(THRESHOLDS_MS), std::end(THRESHOLDS_MS), ms) == std::end(THRESHOLDS_MS)) return false;
    // Only later answers are judged by the new threshold; the levels already reached stay.
    if (thresholdMs_ != ms) changed_ = true;
    thresholdMs_ = ms;
    return true;
}

std::string FactRecord::ToCsv() const {
    std::string out = "a,b,attempts,wrong,median_ms,level,carry_attempts,carry_wrong\n";
    out.reserve(3200);
    for (int i = 0; i < FACT_COUNT; ++i) {
        const Fact f = Fact::FromIndex(i);
        const FactStats& s = facts_[static_cast<std::size_t>(i)];
        out += std::to_string(f.a) + ',' + std::to_string(f.b) + ',' + std::to_string(s.attempts) + ',' +
               std::to_string(s.wrong) + ',' + std::to_string(s.medianMs) + ',' + std::string(LevelName(s.level)) +
               ',' + std::to_string(s.carryAttempts) + ',' + std::to_string(s.carryWrong) + '\n';
    }
    return out;
}

void FactRecord::Load(const std::string& path) {
    using platform::ReadStatus;
    // Set before the file is read, so a record that starts without a file still knows where to
    // save.
    path_ = path;
    auto& storage = platform::Services::Get().storage();
    auto& log = platform::Services::Get().log();
    const platform::ReadResult file = storage.Read(path);
    std::string problem;
    switch (file.status) {
        case ReadStatus::Missing:
            return;
        case ReadStatus::Failed:
            // It may hold years of play: kept as it is, and this run's record is not written over it.
            log.Warning("The learning record " + path + " cannot be read (" + file.error +
                        "); this run keeps its record in memory and leaves the file as it is");
            readOnly_ = true;
            return;
        case ReadStatus::NotAFile:
        case ReadStatus::TooLarge:
            problem = "is " + file.error;
            break;
        case ReadStatus::Read:
            // An empty file counts as a fresh record, with no warning. When FromJson refuses the
            // text it has changed nothing, so the record is still as it was before Load.
            if (file.text.empty() || FromJson(file.text, problem)) return;
            break;
    }
    const std::string aside = path + DAMAGED_SUFFIX;
    std::string note;
    if (file.status == ReadStatus::Read) {
        // The copy is made now because the next save writes over the damaged file. If it fails,
        // readOnly_ blocks that save.
        const platform::WriteResult kept = storage.WriteTextAtomic(aside, file.text);
        note = kept.ok ? "; it is kept as " + aside : "; it could not be kept as " + aside + " (" + kept.error + ")";
        if (!kept.ok) readOnly_ = true;
    }
    log.Warning("The learning record " + path + " " + problem + note + ", and a fresh record starts");
}

void FactRecord::SaveIfChanged() {
    // A record never loaded has no path, so it is never written.
    if (!changed_ || path_.empty()) return;
    auto& log = platform::Services::Get().log();
    // changed_ stays true here, so each later call comes this way again, but the error is logged
    // once.
    if (readOnly_) {
        if (!saveFailedLogged_)
            log.Error("The learning record is not saved to " + path_ +
                      ": the file there could not be read or kept aside, so it is left as it is");
        saveFailedLogged_ = true;
        return;
    }
    const platform::WriteResult result = platform::Services::Get().storage().WriteTextAtomic(path_, ToJson());
    // Only a successful write clears changed_, which is what makes the next call try again.
    // Clearing the logged flag lets a later failure be reported anew.
    if (result.ok) {
        changed_ = false;
        saveFailedLogged_ = false;
        return;
    }
    if (!saveFailedLogged_) log.Error("Cannot save the learning record to " + path_ + ": " + result.error);
    saveFailedLogged_ = true;
}

}  // namespace sumfall::facts
