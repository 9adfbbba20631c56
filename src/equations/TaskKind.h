#pragma once

#include <span>
#include <string_view>

namespace sumfall {

// One kind of equation as a row of the kinds table: the ranges its sum and second operand are drawn from and
// the rule that hides digits of the sum. The first operand is the difference, so it is never drawn.
struct TaskKind {
    // The letters after "Equal" in a key name the rule.
    enum class Hiding {
        All,          // X, XX, XXX: every digit
        AllButFirst,  // NX: the first digit stays shown
        OneAtRandom,  // NR, NNR: one digit, chosen at random
        TwoAtRandom,  // NRR: two distinct digits, chosen at random
    };
    // As the second operand's upper bound: the drawn sum itself, so the first operand is never negative.
    static constexpr int UP_TO_SUM = -1;

    std::string_view key;  // the registry key, as the stage catalogue stores it
    int sumLow;            // the sum is drawn in [sumLow, sumHigh)
    int sumHigh;
    int secondLow;  // the second operand in [secondLow, secondHigh), or up to the sum
    int secondHigh;
    Hiding hiding;

    // The sixteen kinds, in the order of the stages that play them.
    [[nodiscard]] static std::span<const TaskKind> Table();
};

}  // namespace sumfall
