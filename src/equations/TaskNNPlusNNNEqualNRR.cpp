/*
 * Hides two of the sum's three digits, so one always stays shown as a hint.
 */
#include "equations/TaskNNPlusNNNEqualNRR.h"

#include <string>

namespace sumfall {

std::vector<RowCell> TaskNNPlusNNNEqualNRR::Generate() const {
    const int sum = Draw(100, 1000);
    const int second = Draw(10, 100);
    return BuildRow(sum - second, second, ConvertNumberToList(std::to_string(sum), 2));
}

}  // namespace sumfall
