#pragma once

#include "equations/TaskBaseClass.h"

namespace sumfall {

// A digit added up to a sum of two or three digits, hidden whole.
class TaskNPlusNNNEqualXXX : public TaskBaseClass {
public:
    [[nodiscard]] std::vector<RowCell> Generate() const override;
};

}  // namespace sumfall
