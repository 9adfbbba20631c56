#pragma once

#include "equations/TaskBaseClass.h"

namespace sumfall {

// A digit added up to a sum in the teens; one digit of the sum hidden at random.
class TaskNPlusNEqualNR : public TaskBaseClass {
public:
    [[nodiscard]] std::vector<RowCell> Generate() const override;
};

}  // namespace sumfall
