#include "equations/RowStringGenerator.h"

#include <stdexcept>

namespace sumfall {

RowStringGenerator* RowStringGenerator::instance = nullptr;

RowStringGenerator& RowStringGenerator::GetInstance() {
    // Never deleted, like the game state: rows may still be asked for while the app shuts down.
    if (!instance) instance = new RowStringGenerator();
    return *instance;
}

void RowStringGenerator::ResetInstanceForTests() {
    delete instance;
    instance = new RowStringGenerator();
}

RowStringGenerator::RowStringGenerator() {
    for (const TaskKind& kind : TaskKind::Table()) tasksList.emplace(std::string(kind.key), Task(kind));
}

std::vector<RowCell> RowStringGenerator::GenerateRow(const std::string& key) const {
    const auto it = tasksList.find(key);
    if (it == tasksList.end()) throw std::out_of_range("No kind of equation has the key \"" + key + "\"");
    return it->second.Generate();
}

}  // namespace sumfall
