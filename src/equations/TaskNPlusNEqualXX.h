#pragma once

#include "equations/TaskBaseClass.h"

namespace sumfall {

// A two-digit number plus a digit; both digits of the sum hidden.
class TaskNPlusNEqualXX : public TaskBaseClass {
public:
    [[nodiscard]] std::vector<RowCell> Generate() const override;
};

}  // namespace sumfall
