#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "equations/RowCell.h"
#include "equations/TaskBaseClass.h"

namespace sumfall {

// The task registry: one object of each kind of equation, found by its key (the kind's class name).
class RowStringGenerator {
public:
    // The one instance, created with its sixteen tasks on first use and kept until the app ends.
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
    std::map<std::string, std::unique_ptr<TaskBaseClass>> tasksList;
};

}  // namespace sumfall
