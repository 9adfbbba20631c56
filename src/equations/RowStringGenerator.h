#pragma once

#include <map>
#include <string>
#include <vector>

#include "equations/RowCell.h"
#include "equations/Task.h"

namespace sumfall {

// The task registry: one task for each row of the kinds table, found by the kind's key.
class RowStringGenerator {
public:
    // The one instance, created with a task for each kind on first use and kept until the app ends.
    static RowStringGenerator& GetInstance();
    // The same accessor under the name the row builder uses.
    static RowStringGenerator& getInstance() { return GetInstance(); }
    // Test-only: replaces the instance with a freshly built one. References taken before the call dangle.
    // The game never calls it.
    static void ResetInstanceForTests();

    RowStringGenerator(const RowStringGenerator&) = delete;
    RowStringGenerator& operator=(const RowStringGenerator&) = delete;

    // A new row of 15 cells of the kind named by key; std::out_of_range for a key that names no kind.
    [[nodiscard]] std::vector<RowCell> GenerateRow(const std::string& key) const;

private:
    RowStringGenerator();

    static RowStringGenerator* instance;
    std::map<std::string, Task> tasksList;
};

}  // namespace sumfall
