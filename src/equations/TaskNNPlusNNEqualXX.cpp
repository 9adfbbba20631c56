/*
 * Hides all three digits of the sum; a sum of 250 and second operand of 30 give 220+30.
 */
#include "equations/TaskNNPlusNNEqualXX.h"

#include <string>

namespace sumfall {

std::vector<RowCell> TaskNNPlusNNEqualXX::Generate() const {
    const int sum = Draw(100, 1000);
    const int second = Draw(1, 100);
    return BuildRow(sum - second, second, ConvertNumberToList(std::to_string(sum), false));
}

}  // namespace sumfall
