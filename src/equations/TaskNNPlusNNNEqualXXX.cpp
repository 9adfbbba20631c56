/*
 * Both operands stay shown and the whole sum is hidden; 100 with 99 gives 1+99.
 */
#include "equations/TaskNNPlusNNNEqualXXX.h"

#include <string>

namespace sumfall {

std::vector<RowCell> TaskNNPlusNNNEqualXXX::Generate() const {
    const int sum = Draw(100, 1000);
    const int second = Draw(10, 100);
    return BuildRow(sum - second, second, ConvertNumberToList(std::to_string(sum), false));
}

}  // namespace sumfall
