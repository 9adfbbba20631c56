#pragma once

#include "equations/TaskBaseClass.h"

namespace sumfall {

// Up to two digits added up to a three-digit sum, hidden whole.
class TaskNNPlusNNEqualXX : public TaskBaseClass {
public:
    [[nodiscard]] std::vector<RowCell> Generate() const override;
};

}  // namespace sumfall
