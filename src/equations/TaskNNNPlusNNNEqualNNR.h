#pragma once

#include "equations/TaskBaseClass.h"

namespace sumfall {

// A three-digit number added up to a three-digit sum; one digit of the sum hidden at random.
class TaskNNNPlusNNNEqualNNR : public TaskBaseClass {
public:
    [[nodiscard]] std::vector<RowCell> Generate() const override;
};

}  // namespace sumfall
