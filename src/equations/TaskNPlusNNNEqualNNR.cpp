/*
 * Sums run from 10 to 999, so hiding one digit leaves either one or two shown.
 */
#include "equations/TaskNPlusNNNEqualNNR.h"

#include <string>

namespace sumfall {

std::vector<RowCell> TaskNPlusNNNEqualNNR::Generate() const {
    const int sum = Draw(10, 1000);
    const int second = Draw(1, 10);
    return BuildRow(sum - second, second, ConvertNumberToList(std::to_string(sum), 1));
}

}  // namespace sumfall
