#include "equations/RowStringGenerator.h"

#include <stdexcept>

#include "equations/TaskNNNPlusNNNEqualNNR.h"
#include "equations/TaskNNNPlusNNNEqualNRR.h"
#include "equations/TaskNNNPlusNNNEqualXXX.h"
#include "equations/TaskNNPlusNNEqualNR.h"
#include "equations/TaskNNPlusNNEqualXX.h"
#include "equations/TaskNNPlusNNNEqualNNR.h"
#include "equations/TaskNNPlusNNNEqualNRR.h"
#include "equations/TaskNNPlusNNNEqualXXX.h"
#include "equations/TaskNPlusNEqualNR.h"
#include "equations/TaskNPlusNEqualNX.h"
#include "equations/TaskNPlusNEqualX.h"
#include "equations/TaskNPlusNEqualXX.h"
#include "equations/TaskNPlusNNEqualXX.h"
#include "equations/TaskNPlusNNNEqualNNR.h"
#include "equations/TaskNPlusNNNEqualNRR.h"
#include "equations/TaskNPlusNNNEqualXXX.h"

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

namespace {
template <class Task>
void Register(std::map<std::string, std::unique_ptr<TaskBaseClass>>& tasks, const char* key) {
    tasks.emplace(key, std::make_unique<Task>());
}
}  // namespace

RowStringGenerator::RowStringGenerator() {
    Register<TaskNPlusNEqualX>(tasksList, "TaskNPlusNEqualX");
    Register<TaskNPlusNEqualNX>(tasksList, "TaskNPlusNEqualNX");
    Register<TaskNPlusNEqualNR>(tasksList, "TaskNPlusNEqualNR");
    Register<TaskNPlusNEqualXX>(tasksList, "TaskNPlusNEqualXX");
    Register<TaskNPlusNNEqualXX>(tasksList, "TaskNPlusNNEqualXX");
    Register<TaskNNPlusNNEqualNR>(tasksList, "TaskNNPlusNNEqualNR");
    Register<TaskNNPlusNNEqualXX>(tasksList, "TaskNNPlusNNEqualXX");
    Register<TaskNPlusNNNEqualNNR>(tasksList, "TaskNPlusNNNEqualNNR");
    Register<TaskNPlusNNNEqualNRR>(tasksList, "TaskNPlusNNNEqualNRR");
    Register<TaskNPlusNNNEqualXXX>(tasksList, "TaskNPlusNNNEqualXXX");
    Register<TaskNNPlusNNNEqualNNR>(tasksList, "TaskNNPlusNNNEqualNNR");
    Register<TaskNNPlusNNNEqualNRR>(tasksList, "TaskNNPlusNNNEqualNRR");
    Register<TaskNNPlusNNNEqualXXX>(tasksList, "TaskNNPlusNNNEqualXXX");
    Register<TaskNNNPlusNNNEqualNNR>(tasksList, "TaskNNNPlusNNNEqualNNR");
    Register<TaskNNNPlusNNNEqualNRR>(tasksList, "TaskNNNPlusNNNEqualNRR");
    Register<TaskNNNPlusNNNEqualXXX>(tasksList, "TaskNNNPlusNNNEqualXXX");
}

std::vector<RowCell> RowStringGenerator::GenerateRow(const std::string& key) const {
    const auto it = tasksList.find(key);
    if (it == tasksList.end()) throw std::out_of_range("No kind of equation has the key \"" + key + "\"");
    return it->second->Generate();
}

}  // namespace sumfall
