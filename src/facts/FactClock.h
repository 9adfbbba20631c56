#pragma once

#include <cstdint>

namespace sumfall::facts {

// Where the record takes the time of day from: the wall clock in play, a fake one in tests. Milliseconds
// since 1970-01-01 UTC.
class FactClock {
public:
    virtual ~FactClock() = default;
    [[nodiscard]] virtual std::int64_t NowMs() const = 0;
    // Seconds east of UTC where the player is, so a day starts at the player's midnight.
    [[nodiscard]] virtual int UtcOffsetSeconds() const { return 0; }
};

// The system clock with the local time zone.
class SystemFactClock : public FactClock {
public:
    [[nodiscard]] std::int64_t NowMs() const override;
    [[nodiscard]] int UtcOffsetSeconds() const override;
};

// A clock that moves only when told: tests, and headless runs whose time is the simulation's.
class ManualFactClock : public FactClock {
public:
    explicit ManualFactClock(std::int64_t startMs = 0, int offsetSeconds = 0)
        : nowMs_(startMs), offset_(offsetSeconds) {}
    [[nodiscard]] std::int64_t NowMs() const override { return nowMs_; }
    [[nodiscard]] int UtcOffsetSeconds() const override { return offset_; }
    void Set(std::int64_t ms) { nowMs_ = ms; }
    void Advance(std::int64_t ms) { nowMs_ += ms; }

private:
    std::int64_t nowMs_;
    int offset_;
};

}  // namespace sumfall::facts
