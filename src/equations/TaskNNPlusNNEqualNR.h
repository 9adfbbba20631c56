#pragma once

#include "equations/TaskBaseClass.h"

namespace sumfall {

// Up to two digits added up to a three-digit sum; one digit of the sum hidden at random.
class TaskNNPlusNNEqualNR : public TaskBaseClass {
public:
    [[nodiscard]] std::vector<RowCell> Generate() const override;
};

}  // namespace sumfall
