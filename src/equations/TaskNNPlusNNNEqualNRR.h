#pragma once

#include "equations/TaskBaseClass.h"

namespace sumfall {

// A two-digit number added up to a three-digit sum; two digits of the sum hidden at random.
class TaskNNPlusNNNEqualNRR : public TaskBaseClass {
public:
    [[nodiscard]] std::vector<RowCell> Generate() const override;
};

}  // namespace sumfall
