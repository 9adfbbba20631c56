#include "equations/TaskNNNPlusNNNEqualNNR.h"

#include <string>

namespace sumfall {

std::vector<RowCell> TaskNNNPlusNNNEqualNNR::Generate() const {
    const int sum = Draw(100, 1000);
    // Bounded by the sum itself so the first operand is never negative.
    const int second = Draw(100, sum);
    return BuildRow(sum - second, second, ConvertNumberToList(std::to_string(sum), 1));
}

}  // namespace sumfall
