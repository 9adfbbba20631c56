/*
 * Subtracts 1 to 99 from a sum of 100 to 999, so the first operand is 1 to 998.
 */
#include "equations/TaskNNPlusNNEqualNR.h"

#include <string>

namespace sumfall {

std::vector<RowCell> TaskNNPlusNNEqualNR::Generate() const {
    const int sum = Draw(100, 1000);
    const int second = Draw(1, 100);
    return BuildRow(sum - second, second, ConvertNumberToList(std::to_string(sum), 1));
}

}  // namespace sumfall
