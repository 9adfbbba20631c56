#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "facts/FactLevel.h"
#include "facts/FactRecord.h"

namespace sumfall {

// One sitting of practice: when it is over, and what its answers did to the facts, for the summary that closes
// it. It knows nothing of the screen: the scene hands it every answer's outcome, the rows solved and the
// seconds played. A fact and its turnaround (7 + 8, 8 + 7) share a level, so they count as one fact here.
class PracticeSession {
public:
    // A sitting ends after this many rows solved or this much play, whichever comes first: about what a child
    // keeps attention for, and long enough for a few facts to move.
    static constexpr int ROWS = 20;
    static constexpr double SECONDS = 180.0;
    // The short review offered when nothing is due.
    static constexpr int REVIEW_ROWS = 8;

    explicit PracticeSession(bool review = false) : review_(review) {}

    void Answered(facts::Fact fact, const facts::AttemptOutcome& outcome);
    void RowSolved() { ++rowsSolved_; }
    // Seconds of play; the caller counts none while the game is paused.
    void Played(double seconds) { secondsPlayed_ += seconds; }

    [[nodiscard]] bool Review() const { return review_; }
    [[nodiscard]] int RowLimit() const { return review_ ? REVIEW_ROWS : ROWS; }
    [[nodiscard]] bool Over() const { return rowsSolved_ >= RowLimit() || secondsPlayed_ >= SECONDS; }
    [[nodiscard]] int RowsSolved() const { return rowsSolved_; }
    [[nodiscard]] double SecondsPlayed() const { return secondsPlayed_; }

    // The facts answered in the sitting, each pair once.
    [[nodiscard]] int FactsPractised() const { return static_cast<int>(facts_.size()); }
    // The facts that stand higher on the ladder than before their first answer of the sitting, and above needs
    // work, in the order they were first answered, each in the order it was first shown.
    [[nodiscard]] std::vector<facts::Fact> MovedUp() const;
    // The facts that end the sitting at needs work.
    [[nodiscard]] std::vector<facts::Fact> NeedWork() const;

    // A list for the summary: "7 + 8, 3 + 4, 6 + 9 and 2 more" with at most `shown` facts, the rest counted by
    // andMore, whose "%d" takes their number; `none` for an empty list. It wraps only after a comma.
    [[nodiscard]] static std::string ListText(const std::vector<facts::Fact>& list, std::size_t shown,
                                              const std::string& andMore, const std::string& none);

private:
    struct Seen {
        facts::Fact fact;  // as first answered
        facts::FactLevel first = facts::FactLevel::New;
        facts::FactLevel last = facts::FactLevel::New;
    };
    bool review_ = false;
    int rowsSolved_ = 0;
    double secondsPlayed_ = 0.0;
    std::vector<Seen> facts_;
};

}  // namespace sumfall
