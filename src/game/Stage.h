#pragma once

#include <string>
#include <utility>

#include "game/UserAbilityRatio.h"

namespace sumfall {

// One entry of the stage catalogue.
class Stage {
public:
    Stage(int id, int impLife, UserAbilityRatio userAbilityRatio, std::string task)
        : id_(id), impLife(impLife), userAbilityRatio(userAbilityRatio), task(std::move(task)) {}

    [[nodiscard]] int id() const { return id_; }
    [[nodiscard]] int GetImpLife() const { return impLife; }
    [[nodiscard]] const UserAbilityRatio& GetUserAbilityRatio() const { return userAbilityRatio; }
    // Key of the stage's kind of equation in the task registry.
    [[nodiscard]] const std::string& GetTask() const { return task; }

private:
    int id_;
    int impLife;
    UserAbilityRatio userAbilityRatio;
    std::string task;
};

}  // namespace sumfall
