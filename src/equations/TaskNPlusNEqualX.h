#pragma once

#include "equations/TaskBaseClass.h"

namespace sumfall {

// A one-digit sum of two digits, hidden whole.
class TaskNPlusNEqualX : public TaskBaseClass {
public:
    [[nodiscard]] std::vector<RowCell> Generate() const override;
};

}  // namespace sumfall
