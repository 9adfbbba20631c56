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

// One column fact: the two operand digits of a column, a + b (3 + 4 and 4 + 3 are two facts).
struct Fact {
    int a = 0;  // 0..9
    int b = 0;  // 0..9
    [[nodiscard]] int Index() const { return a * 10 + b; }
    [[nodiscard]] static Fact FromIndex(int index) { return {index / 10, index % 10}; }
    friend bool operator==(const Fact&, const Fact&) = default;
};

inline constexpr int FACT_COUNT = 100;

// The source of an attempt: a stage's number (1..16), or practice.
inline constexpr int PRACTICE_SOURCE = 0;

// What the record knows of one fact.
struct FactStats {
    int attempts = 0;  // every answer, right or wrong, with or without a carry
    int wrong = 0;     // the wrong ones among them
    int medianMs = 0;  // median recall time of the recent right answers; 0 before the first
    FactLevel level = FactLevel::New;
    int carryAttempts = 0;  // the attempts where a carry came into the column
    int carryWrong = 0;
    std::int64_t lastSeenMs = 0;  // the clock's time of the last attempt; 0 when never tried
    std::int64_t dueMs = 0;       // when the schedule wants it back; 0 when never tried
    // The recent right recall times the median is taken over, oldest first (at most RECENT_TIMES).
    std::vector<int> recentMs;
    static constexpr int RECENT_TIMES = 9;
};

// One day of play, by the player's calendar.
struct DayStats {
    int day = 0;  // days since 1970-01-01 in the player's time zone
    int rowsSolved = 0;
    int attempts = 0;
    int wrong = 0;
    int medianMs = 0;  // median recall time of the day's right answers; 0 when none
    [[nodiscard]] float Accuracy() const { return attempts ? float(attempts - wrong) / float(attempts) : 0.0f; }
};

// One answered digit, as the record keeps the last MAX_LOG of them.
struct Attempt {
    Fact fact;
    bool carry = false;
    bool right = false;
    int recallMs = 0;
    int source = PRACTICE_SOURCE;
    int day = 0;
};

// What an answer did to its fact, for the "fact mastered" celebration.
struct AttemptOutcome {
    FactLevel before = FactLevel::New;
    FactLevel after = FactLevel::New;
    [[nodiscard]] bool Mastered() const { return after == FactLevel::Mastered && before != FactLevel::Mastered; }
};

// The learning record: every hidden digit the player answers is an attempt at the column fact under it. A
// summary per fact, per day for the last DAY_COUNT days, and the last MAX_LOG attempts, saved as Facts.json in
// the data folder through the storage service (IndexedDB in the browser), so it stays small after years.
//
// Screens reach the one record with FactRecord::GetInstance(), as they reach Game: it reads Facts.json on
// first use and saves after play changes it (SaveIfChanged at the end of a row, a stage, or practice). A screen
// that changes it (the threshold) calls SaveIfChanged itself. Practice starts with Game::LoadPractice() and the
// game screen (screens::GAME_SCREEN); it returns to screens::FACTS_SCREEN when that screen is registered.
class FactRecord {
public:
    static constexpr const char* FILE_NAME = "Facts.json";
    static constexpr const char* DAMAGED_SUFFIX = ".damaged";
    static constexpr int DAY_COUNT = 14;
    static constexpr int MAX_LOG = 2000;
    // Recall times are kept up to this; a longer one means the child was away, not counting.
    static constexpr int MAX_RECALL_MS = 60000;
    // The recall threshold a right answer must beat to move its fact up, in milliseconds.
    static constexpr int THRESHOLDS_MS[] = {3000, 5000, 8000};
    static constexpr int DEFAULT_THRESHOLD_MS = 3000;

    // The one record of the run, read from the storage service's data folder on first use. A storage service
    // put in its place later (a test's next run) starts it again from that storage's file, in the same object.
    static FactRecord& GetInstance();
    // Test-only: the instance started afresh in place (references to it stay good), reading the storage in
    // force now, with this clock (the system's when null).
    static void ResetInstanceForTests(std::shared_ptr<FactClock> clock = nullptr);

    // An empty record that is not tied to a file (tests, benchmarks, the CSV of a fresh record).
    explicit FactRecord(std::shared_ptr<FactClock> clock = nullptr);

    // Adds one answer and moves the fact on the ladder and in the schedule. afterWrong: a wrong digit was
    // fired at the same cell before this one, so a right answer here is not a recall.
    AttemptOutcome RecordAttempt(Fact fact, bool carry, bool right, int recallMs, int source, bool afterWrong = false);
    // A row of the wall solved (every hidden cell shown), for the day's count.
    void RecordRowSolved();

    [[nodiscard]] const FactStats& Stats(Fact fact) const { return facts_[fact.Index()]; }
    [[nodiscard]] const std::array<FactStats, FACT_COUNT>& AllStats() const { return facts_; }
    // The last DAY_COUNT days ending today, oldest first, zeros for the days without play.
    [[nodiscard]] std::vector<DayStats> LastDays() const;
    // The kept attempts, oldest first.
    [[nodiscard]] const std::deque<Attempt>& Log() const { return log_; }

    [[nodiscard]] int ThresholdMs() const { return thresholdMs_; }
    // One of THRESHOLDS_MS; false and no change for any other value. Saved with the record (SaveIfChanged).
    bool SetThresholdMs(int ms);

    [[nodiscard]] const FactClock& Clock() const { return *clock_; }
    // Another clock from now on (the system's when null): headless runs keep the record on simulated time.
    void SetClock(std::shared_ptr<FactClock> clock);
    [[nodiscard]] std::int64_t NowMs() const { return clock_->NowMs(); }
    [[nodiscard]] int Today() const;

    // The record as CSV: the header "a,b,attempts,wrong,median_ms,level,carry_attempts,carry_wrong", then one
    // line per fact, a from 0 to 9, b from 0 to 9 within it; a fact never tried has zeros and "new".
    [[nodiscard]] std::string ToCsv() const;

    // The saved form and its reading. FromJson gives false and leaves the record as it was on anything
    // that is not a record this game wrote (the problem in error).
    [[nodiscard]] std::string ToJson() const;
    bool FromJson(const std::string& text, std::string& error);

    // Reads path through the storage service. A missing file is a fresh record; a damaged one is copied to
    // path + DAMAGED_SUFFIX with one warning and a fresh record starts. Never throws.
    void Load(const std::string& path);
    // Writes the record atomically to the path it was loaded from, when it changed since the last save. A
    // failed write is logged once and tried again at the next save.
    void SaveIfChanged();
    [[nodiscard]] const std::string& Path() const { return path_; }
    [[nodiscard]] bool Changed() const { return changed_; }

private:
    void FreezeDayMedian(int day);
    [[nodiscard]] DayStats* DayRow(int day);
    [[nodiscard]] int DayOf(std::int64_t ms) const;
    [[nodiscard]] int RecordDay() const;

    std::shared_ptr<FactClock> clock_;
    std::array<FactStats, FACT_COUNT> facts_{};
    std::vector<DayStats> days_;  // oldest first, at most DAY_COUNT
    std::deque<Attempt> log_;
    int thresholdMs_ = DEFAULT_THRESHOLD_MS;
    std::string path_;
    bool changed_ = false;
    bool saveFailedLogged_ = false;
    // The file could not be read, or a damaged one not kept aside: it is never written over this run.
    bool readOnly_ = false;
    // The days up to this one have their median fixed in days_: some of their attempts left the log.
    int frozenThrough_ = -1'000'000;

    static FactRecord* instance;
    // The storage service the instance was read from; only compared, never reached through.
    const void* storage_ = nullptr;
};

}  // namespace sumfall::facts
