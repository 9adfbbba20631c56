#include "facts/FactRecord.h"

#include <algorithm>
#include <cstdio>

#include "platform/Services.h"

#include "facts/FactLadder.h"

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

// Counts stop at the cap instead of wrapping: a record always reads back.
void Count(int& n) {
    if (n < FactRecord::MAX_COUNT) ++n;
}

// A date of the player's calendar as YYYY-MM-DD (days since 1970-01-01, the civil calendar).
std::string DateText(int day) {
    // Howard Hinnant's days-to-civil.
    const std::int64_t z = std::int64_t{day} + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char out[64];
    std::snprintf(out, sizeof out, "%04lld-%02lld-%02lld", static_cast<long long>(y), static_cast<long long>(m),
                  static_cast<long long>(d));
    return out;
}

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

std::int64_t FactRecord::LatestMs() const {
    std::int64_t latest = 0;
    for (const FactStats& s : facts_) latest = std::max(latest, s.lastSeenMs);
    return latest;
}

std::int64_t FactRecord::NowMs() const {
    const std::int64_t now = clock_->NowMs();
    // Before 1970 the clock is wrong (a flat battery); the record goes on from where it was.
    return now >= 0 ? now : LatestMs();
}

// The offset is added before dividing, so days change at the player's midnight. One millisecond
// before 1970 in UTC gives day -1, where plain division would give 0.
int FactRecord::DayOf(std::int64_t ms) const {
    const std::int64_t local = ms + std::int64_t{clock_->UtcOffsetSeconds()} * 1000;
    // Floor division, so the instants before 1970 of a fake clock still fall on whole days.
    return static_cast<int>(local >= 0 ? local / DAY_MS : -((-local + DAY_MS - 1) / DAY_MS));
}

std::int64_t FactRecord::NextDayStartMs(std::int64_t ms) const {
    return (std::int64_t{DayOf(ms)} + 1) * DAY_MS - std::int64_t{clock_->UtcOffsetSeconds()} * 1000;
}

int FactRecord::Today() const { return DayOf(NowMs()); }

DayStats* FactRecord::DayRow(int day) {
    // Kept in day order; a clock set back (a changed time zone, a wrong date) lands on a day already kept or
    // between them, and a day older than all DAY_COUNT kept has no row.
    auto at = std::lower_bound(days_.begin(), days_.end(), day, [](const DayStats& d, int n) { return d.day < n; });
    if (at != days_.end() && at->day == day) return &*at;
    if (days_.size() >= static_cast<std::size_t>(DAY_COUNT) && at == days_.begin()) return nullptr;
    at = days_.insert(at, DayStats{day});
    const int index = static_cast<int>(at - days_.begin());
    if (days_.size() > static_cast<std::size_t>(DAY_COUNT)) {
        days_.erase(days_.begin());
        return &days_[static_cast<std::size_t>(index - 1)];
    }
    return &days_[static_cast<std::size_t>(index)];
}

void FactRecord::FreezeDayMedian(int day) {
    std::vector<int> times;
    for (const Attempt& a : log_)
        if (a.day == day && a.right && a.firstTry) times.push_back(a.recallMs);
    const auto d = std::find_if(days_.begin(), days_.end(), [day](const DayStats& s) { return s.day == day; });
    if (d != days_.end()) d->medianMs = Median(std::move(times));
}

AttemptOutcome FactRecord::RecordAttempt(Fact fact, bool carry, bool right, int recallMs, int source, bool afterWrong,
                                         bool carrySlip) {
    if (fact.a < 0 || fact.a > 9 || fact.b < 0 || fact.b > 9) return {};
    Attempt a;
    a.fact = fact;
    a.carry = carry;
    a.carrySlip = carry && carrySlip && !right;
    a.right = right;
    a.firstTry = !afterWrong;
    a.recallMs = std::clamp(recallMs, 0, MAX_RECALL_MS);
    a.source = std::clamp(source, 0, 100);
    a.atMs = NowMs();
    a.day = DayOf(a.atMs);
    a.quick = right && a.recallMs <= thresholdMs_;
    pending_.push_back(a);
    return Apply(a);
}

AttemptOutcome FactRecord::Apply(const Attempt& a) {
    FactStats& s = facts_[static_cast<std::size_t>(a.fact.Index())];
    AttemptOutcome outcome{s.level, s.level};

    if (!s.Tried()) s.firstDay = a.day;
    Count(s.attempts);
    if (a.carry) Count(s.carryAttempts);
    if (a.carrySlip) {
        Count(s.carryWrong);
    } else if (!a.right) {
        Count(s.wrong);
    }
    // A carry slip shows the fact was known but the carry forgotten: it moves nothing of the fact.
    if (a.firstTry && !a.carrySlip) {
        Count(s.firstTries);
        if (a.right) {
            Count(s.firstTryRight);
            if (s.recentMs.size() >= static_cast<std::size_t>(FactStats::RECENT_TIMES))
                s.recentMs.erase(s.recentMs.begin());
            s.recentMs.push_back(a.recallMs);
            s.medianMs = Median(s.recentMs);
        }
        const FactStats& turned = facts_[static_cast<std::size_t>(a.fact.Turned().Index())];
        const bool twoOrders = a.fact.a != a.fact.b;
        const FactLadder::History history{s.firstTries + (twoOrders ? turned.firstTries : 0),
                                          s.firstTryRight + (twoOrders ? turned.firstTryRight : 0)};
        FactLadder::FirstTry(s, a.right, a.quick, a.atMs, a.day, NextDayStartMs(a.atMs), history);
    } else if (s.level == FactLevel::New) {
        // Tried, though only after a wrong digit: not new any more.
        s.level = FactLevel::NeedsWork;
        s.dueMs = a.atMs + FactLadder::AFTER_WRONG_MS;
    }
    s.lastSeenMs = std::max(s.lastSeenMs, a.atMs);
    if (a.fact.a != a.fact.b) facts_[static_cast<std::size_t>(a.fact.Turned().Index())].ShareLearningOf(s);
    outcome.after = s.level;

    if (DayStats* d = DayRow(a.day)) {
        Count(d->attempts);
        if (!a.right && !a.carrySlip) Count(d->wrong);
        if (a.firstTry && !a.carrySlip) {
            Count(d->firstTries);
            if (a.right) Count(d->firstTryRight);
        }
    }
    if (log_.size() >= static_cast<std::size_t>(MAX_LOG)) {
        // A day's median is taken over the log: the day about to lose its first attempt has it fixed now.
        const int oldest = log_.front().day;
        if (oldest > frozenThrough_) {
            FreezeDayMedian(oldest);
            frozenThrough_ = oldest;
        }
        log_.pop_front();
    }
    log_.push_back(a);
    return outcome;
}

void FactRecord::RecordRowSolved() {
    const int day = Today();
    pendingRows_.push_back(day);
    ApplyRowSolved(day);
}

void FactRecord::ApplyRowSolved(int day) {
    if (DayStats* d = DayRow(day)) Count(d->rowsSolved);
}

std::vector<DayStats> FactRecord::LastDays() const {
    const int today = Today();
    const int first = today - DAY_COUNT + 1;
    std::vector<DayStats> out(DAY_COUNT);
    std::vector<std::vector<int>> times(DAY_COUNT);
    for (int i = 0; i < DAY_COUNT; ++i) out[static_cast<std::size_t>(i)].day = first + i;
    for (const DayStats& d : days_) {
        if (d.day < first || d.day > today) continue;
        out[static_cast<std::size_t>(d.day - first)] = d;
    }
    for (const Attempt& a : log_)
        if (a.right && a.firstTry && a.day > frozenThrough_ && a.day >= first && a.day <= today)
            times[static_cast<std::size_t>(a.day - first)].push_back(a.recallMs);
    for (int i = 0; i < DAY_COUNT; ++i) {
        DayStats& d = out[static_cast<std::size_t>(i)];
        if (d.day > frozenThrough_) d.medianMs = Median(std::move(times[static_cast<std::size_t>(i)]));
    }
    return out;
}

bool FactRecord::SetThresholdMs(int ms) {
    if (std::find(THRESHOLDS_MS.begin(), THRESHOLDS_MS.end(), ms) == THRESHOLDS_MS.end()) return false;
    if (thresholdMs_ != ms) thresholdChanged_ = true;
    thresholdMs_ = ms;
    return true;
}

std::string FactRecord::ToCsv() const {
    std::string out =
        "a,b,attempts,wrong,median_ms,level,carry_attempts,carry_wrong,first_tries,first_try_right,last_seen,due\n";
    out.reserve(5000);
    for (int i = 0; i < FACT_COUNT; ++i) {
        const Fact f = Fact::FromIndex(i);
        const FactStats& s = facts_[static_cast<std::size_t>(i)];
        out += std::to_string(f.a) + ',' + std::to_string(f.b) + ',' + std::to_string(s.attempts) + ',' +
               std::to_string(s.wrong) + ',' + std::to_string(s.medianMs) + ',' + std::string(LevelName(s.level)) +
               ',' + std::to_string(s.carryAttempts) + ',' + std::to_string(s.carryWrong) + ',' +
               std::to_string(s.firstTries) + ',' + std::to_string(s.firstTryRight) + ',' +
               (s.Tried() ? DateText(DayOf(s.lastSeenMs)) : std::string()) + ',' +
               (s.Tried() ? DateText(DayOf(s.dueMs)) : std::string()) + '\n';
    }
    return out;
}

void FactRecord::Load(const std::string& path) {
    using platform::ReadStatus;
    path_ = path;
    auto& storage = platform::Services::Get().storage();
    auto& log = platform::Services::Get().log();
    const platform::ReadResult file = storage.Read(path);
    std::string problem;
    switch (file.status) {
        case ReadStatus::Missing:
            loaded_ = LoadOutcome::Missing;
            return;
        case ReadStatus::Failed:
            // It may hold years of play: kept as it is, and this run's record is not written over it.
            log.Warning("The learning record " + path + " cannot be read (" + file.error +
                        "); this run keeps its record in memory and leaves the file as it is");
            readOnly_ = true;
            loaded_ = LoadOutcome::Unreadable;
            return;
        case ReadStatus::NotAFile:
        case ReadStatus::TooLarge:
            problem = "is " + file.error;
            break;
        case ReadStatus::Read: {
            std::string warning;
            if (file.text.empty()) {
                loaded_ = LoadOutcome::Missing;
                return;
            }
            if (FromJson(file.text, problem, warning)) {
                if (!warning.empty()) log.Warning("The learning record " + path + " " + warning);
                loaded_ = LoadOutcome::Read;
                lastFileText_ = file.text;
                return;
            }
            break;
        }
    }
    if (file.status != ReadStatus::Read) {
        // Not a file the game wrote (a FIFO, a device, something too large to read whole): moved aside whole,
        // so nothing of it is lost and a fresh record can be saved in its place.
        const platform::Storage::SetAsideResult moved = storage.MoveAside(path);
        if (moved.ok) {
            log.Warning("The learning record " + path + " " + problem + "; it is kept as " + moved.keptAs +
                        ", and a fresh record starts");
            loaded_ = LoadOutcome::SetAside;
            return;
        }
        log.Warning("The learning record " + path + " " + problem + " and could not be moved aside (" + moved.error +
                    "); it is left as it is and this run keeps its record in memory");
        readOnly_ = true;
        loaded_ = LoadOutcome::Unreadable;
        return;
    }
    const platform::Storage::SetAsideResult kept = storage.SetAside(path, file.text);
    std::string note;
    if (kept.ok) {
        note = "; it is kept as " + kept.keptAs;
        loaded_ = LoadOutcome::SetAside;
        setAsideText_ = file.text;
    } else {
        note = "; it could not be kept aside (" + kept.error + "), so it is left as it is";
        readOnly_ = true;
        loaded_ = LoadOutcome::Unreadable;
    }
    log.Warning("The learning record " + path + " " + problem + note + ", and a fresh record starts");
}

bool FactRecord::MergeFromFile(std::string* problem) {
    using platform::ReadStatus;
    auto& storage = platform::Services::Get().storage();
    const platform::ReadResult file = storage.Read(path_);
    FactRecord merged(clock_);
    if (file.status == ReadStatus::Missing || (file.status == ReadStatus::Read && file.text.empty())) {
        // Nothing there (removed since): this copy's whole record is what there is.
        return true;
    }
    // Unchanged since this copy last read or wrote it: the sum is what this copy holds already.
    if (file.status == ReadStatus::Read && !alwaysParse_ && !lastFileText_.empty() && file.text == lastFileText_)
        return true;
    std::string error;
    std::string warning;
    if (file.status != ReadStatus::Read) {
        if (problem) *problem = "is " + file.error;
        return false;
    }
    if (!merged.FromJson(file.text, error, warning)) {
        // The damaged file kept aside at the start, still there: this run's record takes its place.
        if (file.text == setAsideText_) return true;
        // Damaged since this copy read it: kept aside, and this copy's record (which held it) goes on.
        if (!problem) return false;
        const platform::Storage::SetAsideResult kept = storage.SetAside(path_, file.text);
        if (!kept.ok) {
            *problem = error + " and could not be kept aside (" + kept.error + ")";
            return false;
        }
        platform::Services::Get().log().Warning("The learning record " + path_ + " " + error + "; it is kept as " +
                                                kept.keptAs + " and this run's record is saved in its place");
        return true;
    }
    merged.thresholdMs_ = thresholdChanged_ ? thresholdMs_ : merged.thresholdMs_;
    for (const Attempt& a : pending_) merged.Apply(a);
    for (int day : pendingRows_) merged.ApplyRowSolved(day);
    facts_ = std::move(merged.facts_);
    days_ = std::move(merged.days_);
    log_ = std::move(merged.log_);
    thresholdMs_ = merged.thresholdMs_;
    frozenThrough_ = merged.frozenThrough_;
    lastFileText_ = file.text;
    return true;
}

void FactRecord::Refresh() {
    if (path_.empty() || readOnly_) return;
    auto lock = platform::Services::Get().storage().LockFolder();
    MergeFromFile(nullptr);
}

void FactRecord::SaveIfChanged() {
    if (!Changed() || path_.empty()) return;
    auto& log = platform::Services::Get().log();
    auto& storage = platform::Services::Get().storage();
    if (readOnly_) {
        if (!saveFailedLogged_)
            log.Error("The learning record is not saved to " + path_ +
                      ": the file there could not be read or kept aside, so it is left as it is");
        saveFailedLogged_ = true;
        return;
    }
    // Under the lock no other copy writes between the read and the write, so neither copy's answers are lost.
    auto lock = storage.LockFolder();
    std::string problem;
    if (!MergeFromFile(&problem)) {
        if (!saveFailedLogged_)
            log.Error("The learning record is not saved to " + path_ + ": the file there " + problem +
                      ", so it is left as it is");
        saveFailedLogged_ = true;
        return;
    }
    std::string text = ToJson();
    const platform::WriteResult result = storage.WriteTextAtomic(path_, text);
    if (result.ok) {
        lastFileText_ = std::move(text);
        pending_.clear();
        pendingRows_.clear();
        thresholdChanged_ = false;
        saveFailedLogged_ = false;
        return;
    }
    if (!saveFailedLogged_) log.Error("Cannot save the learning record to " + path_ + ": " + result.error);
    saveFailedLogged_ = true;
}

}  // namespace sumfall::facts
