#include "equations/TaskKind.h"

namespace sumfall {

namespace {
using H = TaskKind::Hiding;
constexpr int SUM = TaskKind::UP_TO_SUM;

// The operand letters of a key are names only: these ranges decide the widths.
constexpr TaskKind TABLE[] = {
    // Key, sum [low, high), second operand [low, high), hiding of the sum.
    {"TaskNPlusNEqualX", 0, 10, 0, SUM, H::All},
    {"TaskNPlusNEqualNX", 10, 20, 1, 10, H::AllButFirst},
    {"TaskNPlusNEqualNR", 10, 20, 1, 10, H::OneAtRandom},
    {"TaskNPlusNEqualXX", 20, 100, 1, 10, H::All},
    {"TaskNPlusNNEqualXX", 10, 100, 1, 10, H::All},
    {"TaskNNPlusNNEqualNR", 100, 1000, 1, 100, H::OneAtRandom},
    {"TaskNNPlusNNEqualXX", 100, 1000, 1, 100, H::All},
    {"TaskNPlusNNNEqualNNR", 10, 1000, 1, 10, H::OneAtRandom},
    {"TaskNPlusNNNEqualNRR", 10, 1000, 1, 10, H::TwoAtRandom},
    {"TaskNPlusNNNEqualXXX", 10, 1000, 1, 10, H::All},
    {"TaskNNPlusNNNEqualNNR", 100, 1000, 10, 100, H::OneAtRandom},
    {"TaskNNPlusNNNEqualNRR", 100, 1000, 10, 100, H::TwoAtRandom},
    {"TaskNNPlusNNNEqualXXX", 100, 1000, 10, 100, H::All},
    {"TaskNNNPlusNNNEqualNNR", 100, 1000, 100, SUM, H::OneAtRandom},
    {"TaskNNNPlusNNNEqualNRR", 100, 1000, 100, SUM, H::TwoAtRandom},
    {"TaskNNNPlusNNNEqualXXX", 100, 1000, 100, SUM, H::All},
};
}  // namespace

std::span<const TaskKind> TaskKind::Table() { return TABLE; }

}  // namespace sumfall
