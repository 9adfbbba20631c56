#include "equations/TaskNPlusNEqualX.h"

#include <string>

namespace sumfall {

std::vector<RowCell> TaskNPlusNEqualX::Generate() const {
    const int sum = Draw(0, 10);
    // Bounded by the sum itself so the first operand is never negative.
    const int second = Draw(0, sum);
    return BuildRow(sum - second, second, ConvertNumberToList(std::to_string(sum), false));
}

}  // namespace sumfall
