/*
 * The second operand has exactly two digits; the derived first operand runs from 1 to 989.
 */
#include "equations/TaskNNPlusNNNEqualNNR.h"

#include <string>

namespace sumfall {

std::vector<RowCell> TaskNNPlusNNNEqualNNR::Generate() const {
    const int sum = Draw(100, 1000);
    const int second = Draw(10, 100);
    return BuildRow(sum - second, second, ConvertNumberToList(std::to_string(sum), 1));
}

}  // namespace sumfall
