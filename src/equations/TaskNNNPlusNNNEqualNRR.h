#pragma once

#include "equations/TaskBaseClass.h"

namespace sumfall {

// A three-digit number added up to a three-digit sum; two digits of the sum hidden at random.
class TaskNNNPlusNNNEqualNRR : public TaskBaseClass {
public:
    [[nodiscard]] std::vector<RowCell> Generate() const override;
};

}  // namespace sumfall
