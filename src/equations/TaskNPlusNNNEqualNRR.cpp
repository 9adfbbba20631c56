/*
 * Hiding two digits covers a two-digit sum completely, but leaves one digit of a three-digit sum
 * shown.
 */
#include "equations/TaskNPlusNNNEqualNRR.h"

#include <string>

namespace sumfall {

std::vector<RowCell> TaskNPlusNNNEqualNRR::Generate() const {
    const int sum = Draw(10, 1000);
    const int second = Draw(1, 10);
    return BuildRow(sum - second, second, ConvertNumberToList(std::to_string(sum), 2));
}

}  // namespace sumfall
