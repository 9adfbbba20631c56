/*
 * The first operand is 11 to 98, always two digits; hiding "right" from position 0 covers the
 * whole sum.
 */
#include "equations/TaskNPlusNEqualXX.h"

#include <string>

namespace sumfall {

std::vector<RowCell> TaskNPlusNEqualXX::Generate() const {
    const int sum = Draw(20, 100);
    const int second = Draw(1, 10);
    return BuildRow(sum - second, second, ConvertNumberToList(std::to_string(sum), 0, "right"));
}

}  // namespace sumfall
