#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "facts/FactClock.h"
#include "facts/FactLevel.h"

namespace sumfall::facts {

// One column fact: the two operand digits of a column, a + b. The record keeps the answers of 3 + 4 and 4 + 3
// apart, but a child who knows one knows the other: the pair shares its level and its place in the schedule.
struct Fact {
    int a = 0;  // 0..9
    int b = 0;  // 0..9
    [[nodiscard]] int Index() const { return a * 10 + b; }
    [[nodiscard]] static Fact FromIndex(int index) { return {index / 10, index % 10}; }
    // The turnaround, b + a.
    [[nodiscard]] Fact Turned() const { return {b, a}; }
    friend bool operator==(const Fact&, const Fact&) = default;
};

inline constexpr int FACT_COUNT = 100;

// The source of an attempt: a stage's number (1..16), or practice.
inline constexpr int PRACTICE_SOURCE = 0;

// A day number that stands for "none".
inline constexpr int NO_DAY = -1'000'000;

// The recall thresholds a parent can choose, in milliseconds: the only list of them.
inline constexpr std::array<int, 3> THRESHOLDS_MS = {3000, 5000, 8000};
inline constexpr int DEFAULT_THRESHOLD_MS = 3000;

// What the record knows of one fact.
struct FactStats {
    int attempts = 0;             // every answer at the fact, right or wrong, first try or not, carry slips among them
    int wrong = 0;                // the wrong ones, carry slips not among them (the fact itself was right)
    int firstTries = 0;           // the first answers at a cell (no wrong digit before it), carry slips not among them
    int firstTryRight = 0;        // the right ones among them: what "right" means to a parent
    int medianMs = 0;             // median recall time of the recent right first tries; 0 before the first
    int carryAttempts = 0;        // the attempts where a carry came into the column
    int carryWrong = 0;           // carry slips: the column's a + b given without the carry
    std::int64_t lastSeenMs = 0;  // the clock's time of the last attempt; 0 when never tried
    int firstDay = NO_DAY;        // the day of the first attempt
    // The recent right first-try recall times the median is taken over, oldest first (at most RECENT_TIMES).
    std::vector<int> recentMs;
    static constexpr int RECENT_TIMES = 9;

    // Shared by the pair a + b and b + a (the record keeps both copies the same).
    FactLevel level = FactLevel::New;
    std::int64_t dueMs = 0;  // when the schedule wants it back; 0 when never tried
    int stepDay = NO_DAY;    // the day it last stepped up to strong or mastered
    // The pair's last RECENT_FIRST first tries, one bit each, the newest in bit 0 (1 right); how many there are.
    int recentFirst = 0;
    int recentFirstCount = 0;
    static constexpr int RECENT_FIRST = 5;

    [[nodiscard]] bool Tried() const { return attempts > 0; }
    // Takes the fields a pair shares from the other order's stats.
    void ShareLearningOf(const FactStats& other) {
        level = other.level;
        dueMs = other.dueMs;
        stepDay = other.stepDay;
        recentFirst = other.recentFirst;
        recentFirstCount = other.recentFirstCount;
    }
};

// One day of play, by the player's calendar.
struct DayStats {
    int day = 0;  // days since 1970-01-01 in the player's time zone
    int rowsSolved = 0;
    int attempts = 0;
    int wrong = 0;
    int medianMs = 0;  // median recall time of the day's right first tries; 0 when none
    int firstTries = 0;
    int firstTryRight = 0;
    // Right first tries among first tries: a corrected second try is no right answer to a parent.
    [[nodiscard]] float Accuracy() const { return firstTries ? float(firstTryRight) / float(firstTries) : 0.0f; }
};

// One answered digit, as the record keeps the last MAX_LOG of them.
struct Attempt {
    Fact fact;
    bool carry = false;
    bool right = false;
    bool firstTry = true;    // no wrong digit at its cell before it
    bool carrySlip = false;  // wrong only by the carry: counted against the carry, not the fact
    int recallMs = 0;
    int source = PRACTICE_SOURCE;
    int day = 0;
    // Kept in memory only, for the merge: the clock's time of the answer, and whether it was quick by the
    // threshold in force then.
    std::int64_t atMs = 0;
    bool quick = false;
};

// What an answer did to its fact, for the "fact mastered" celebration and practice's summary.
struct AttemptOutcome {
    FactLevel before = FactLevel::New;
    FactLevel after = FactLevel::New;
    [[nodiscard]] bool Mastered() const { return after == FactLevel::Mastered && before != FactLevel::Mastered; }
    // Up to learning or above: finding out that a new fact needs work is no step up.
    [[nodiscard]] bool MovedUp() const { return after > before && after >= FactLevel::Learning; }
};

// The learning record: every hidden digit the player answers is an attempt at the column fact under it. A
// summary per fact, per day for the last DAY_COUNT days, and the last MAX_LOG attempts, saved as Facts.json in
// the data folder through the storage service (IndexedDB in the browser), so it stays small after years.
//
// How a fact moves (FactLadder): only first tries move it. A right first try takes a fact off new and needs
// work, however slow; above that, only a quick first try given when the fact is due moves it, and to strong
// and to mastered at most one step a day, so mastery takes quick answers on separate days.
//
// Two copies of the game (two windows, two tabs) may share the file: a save reads it again under the folder's
// lock and adds this copy's answers since its last save to what is there, so both copies' answers are kept.
//
// Screens reach the one record with FactRecord::GetInstance(), as they reach Game: it reads Facts.json on
// first use and saves after play changes it (SaveIfChanged at the end of a row, a stage, or practice). A screen
// that changes it (the threshold) calls SaveIfChanged itself. Practice starts with Game::LoadPractice() and the
// game screen (screens::GAME_SCREEN); it returns to screens::FACTS_SCREEN when that screen is registered.
class FactRecord {
public:
    static constexpr const char* FILE_NAME = "Facts.json";
    static constexpr int DAY_COUNT = 14;
    static constexpr int MAX_LOG = 2000;
    // Recall times are kept up to this; a longer one means the child was away, not counting.
    static constexpr int MAX_RECALL_MS = 60000;
    // More answers than a lifetime of play gives (a digit a second, eight hours a day, for 95 years): the
    // reader refuses a count above it, and play stops counting there, so a saved record always reads back.
    static constexpr int MAX_COUNT = 1'000'000'000;

    // How the record's file was found when it was read.
    enum class LoadOutcome {
        NotLoaded,   // not tied to a file
        Missing,     // no file: a fresh record
        Read,        // read whole
        SetAside,    // damaged: kept under a name of its own, and a fresh record starts
        Unreadable,  // could not be read or kept aside: left alone, this run's record stays in memory
    };

    // The one record of the run, read from the storage service's data folder on first use. A storage service
    // put in its place later (a test's next run) starts it again from that storage's file, in the same object.
    static FactRecord& GetInstance();
    // Test-only: the instance started afresh in place (references to it stay good), reading the storage in
    // force now, with this clock (the system's when null).
    static void ResetInstanceForTests(std::shared_ptr<FactClock> clock = nullptr);

    // An empty record that is not tied to a file (tests, benchmarks, the CSV of a fresh record).
    explicit FactRecord(std::shared_ptr<FactClock> clock = nullptr);

    // Adds one answer and moves the fact's pair on the ladder and in the schedule. afterWrong: a wrong digit was
    // fired at the same cell before this one, so it is no first try. carrySlip: the digit was the column's
    // a + b without the carry that came in (counted in carryWrong, not against the fact).
    AttemptOutcome RecordAttempt(Fact fact, bool carry, bool right, int recallMs, int source, bool afterWrong = false,
                                 bool carrySlip = false);
    // A row of the wall solved (every hidden cell shown), for the day's count.
    void RecordRowSolved();

    [[nodiscard]] const FactStats& Stats(Fact fact) const { return facts_[static_cast<std::size_t>(fact.Index())]; }
    [[nodiscard]] const std::array<FactStats, FACT_COUNT>& AllStats() const { return facts_; }
    // The last DAY_COUNT days ending today, oldest first, zeros for the days without play.
    [[nodiscard]] std::vector<DayStats> LastDays() const;
    // The kept attempts, in the order they were recorded.
    [[nodiscard]] const std::deque<Attempt>& Log() const { return log_; }
    // The latest time an attempt was recorded at; 0 when none was.
    [[nodiscard]] std::int64_t LatestMs() const;

    [[nodiscard]] int ThresholdMs() const { return thresholdMs_; }
    // One of THRESHOLDS_MS; false and no change for any other value. Saved with the record (SaveIfChanged).
    bool SetThresholdMs(int ms);

    [[nodiscard]] const FactClock& Clock() const { return *clock_; }
    // Another clock from now on (the system's when null): headless runs keep the record on simulated time.
    void SetClock(std::shared_ptr<FactClock> clock);
    // The clock's time; a clock before 1970 (a flat battery) is not believed: the latest time kept instead.
    [[nodiscard]] std::int64_t NowMs() const;
    [[nodiscard]] int Today() const;
    // The player's day of a moment of the clock.
    [[nodiscard]] int DayOf(std::int64_t ms) const;
    // The clock's time at which the day after this moment's day begins.
    [[nodiscard]] std::int64_t NextDayStartMs(std::int64_t ms) const;

    // The record as CSV: the header "a,b,attempts,wrong,median_ms,level,carry_attempts,carry_wrong,first_tries,
    // first_try_right,last_seen,due", then one line per fact, a from 0 to 9, b from 0 to 9 within it; a fact
    // never tried has zeros, "new" and empty dates. Dates are YYYY-MM-DD in the player's calendar.
    [[nodiscard]] std::string ToCsv() const;

    // The saved form and its reading. FromJson gives false and leaves the record as it was on anything
    // that is not a record this game wrote (the problem in error); a warning it should log (a threshold no
    // longer offered) comes in warning.
    [[nodiscard]] std::string ToJson() const;
    bool FromJson(const std::string& text, std::string& error);
    bool FromJson(const std::string& text, std::string& error, std::string& warning);

    // Reads path through the storage service. A missing file is a fresh record; a damaged one is kept aside
    // (Storage::SetAside) with one warning and a fresh record starts. Never throws.
    void Load(const std::string& path);
    [[nodiscard]] LoadOutcome Loaded() const { return loaded_; }
    // Takes in what other copies of the game saved to the file since this one read it; this copy's unsaved
    // answers stay on top. Nothing happens when the file cannot be read.
    void Refresh();
    // Reads the file again under the folder's lock, adds this copy's answers and setting since its last save,
    // and writes the sum atomically to the path it was loaded from, when anything changed. A failed write is
    // logged once and tried again at the next save.
    void SaveIfChanged();
    [[nodiscard]] const std::string& Path() const { return path_; }
    [[nodiscard]] bool Changed() const { return !pending_.empty() || !pendingRows_.empty() || thresholdChanged_; }
    // Test-only: every save parses the file again, even when it is still what this copy last wrote or read.
    void SetAlwaysParseForTests(bool on) { alwaysParse_ = on; }

private:
    // One answer added to the summaries, the day and the log; the pair's level moved by the ladder.
    AttemptOutcome Apply(const Attempt& attempt);
    void ApplyRowSolved(int day);
    void FreezeDayMedian(int day);
    [[nodiscard]] DayStats* DayRow(int day);
    // The disk's record with this copy's pending answers on top, into this; false when the file cannot be read.
    bool MergeFromFile(std::string* problem);

    std::shared_ptr<FactClock> clock_;
    std::array<FactStats, FACT_COUNT> facts_{};
    std::vector<DayStats> days_;  // by day, at most DAY_COUNT
    std::deque<Attempt> log_;
    int thresholdMs_ = DEFAULT_THRESHOLD_MS;
    std::string path_;
    LoadOutcome loaded_ = LoadOutcome::NotLoaded;
    // Since the last save: this copy's answers and solved rows (by day), and whether it chose a threshold.
    std::vector<Attempt> pending_;
    std::vector<int> pendingRows_;
    bool thresholdChanged_ = false;
    // The file's text as this copy last read or wrote it: found unchanged at a save, nobody else wrote since,
    // and this copy's record is already the sum.
    std::string lastFileText_;
    bool alwaysParse_ = false;
    // The damaged file this run kept aside at its start: still there at a save, it is not kept twice.
    std::string setAsideText_;
    bool saveFailedLogged_ = false;
    // The file could not be read, or a damaged one not kept aside: it is never written over this run.
    bool readOnly_ = false;
    // The days up to this one have their median fixed in days_: some of their attempts left the log.
    int frozenThrough_ = NO_DAY;

    static FactRecord* instance;
    // The storage service the instance was read from; only compared, never reached through.
    const void* storage_ = nullptr;
};

}  // namespace sumfall::facts
