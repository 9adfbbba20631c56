#pragma once

#include "equations/TaskBaseClass.h"

namespace sumfall {

// A digit added up to a two-digit sum, hidden whole.
class TaskNPlusNNEqualXX : public TaskBaseClass {
public:
    [[nodiscard]] std::vector<RowCell> Generate() const override;
};

}  // namespace sumfall
