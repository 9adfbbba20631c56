#pragma once

#include "equations/TaskBaseClass.h"

namespace sumfall {

// A digit added up to a sum in the teens; only the units digit is hidden.
class TaskNPlusNEqualNX : public TaskBaseClass {
public:
    [[nodiscard]] std::vector<RowCell> Generate() const override;
};

}  // namespace sumfall
