/*
 * The first operand has one or two digits: 10 with 9 gives 1+9, 99 with 1 gives 98+1.
 */
#include "equations/TaskNPlusNNEqualXX.h"

#include <string>

namespace sumfall {

std::vector<RowCell> TaskNPlusNNEqualXX::Generate() const {
    const int sum = Draw(10, 100);
    const int second = Draw(1, 10);
    return BuildRow(sum - second, second, ConvertNumberToList(std::to_string(sum), false));
}

}  // namespace sumfall
