#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/ObjectRef.h"

namespace sumfall {

class Target;

// Owns the 15 targets of one row and answers the wall's questions about it.
class TargetsRow : public platform::Component {
public:
    std::vector<platform::ObjectRef> targets;
    // Shown targets at the last count; only its change matters.
    std::int32_t shownCount = 0;
    // The row shots reach: the wall's lowest, set by the wall on every step.
    bool isLowest = false;

    void SetTargets(const std::vector<platform::Object*>& argTargets);
    [[nodiscard]] bool IsRowFixed() const;
    // True once after one or more cells were revealed since the last call.
    bool TakeNewReveals();
    [[nodiscard]] std::vector<char16_t> GetRowUndisplayedSymbols() const;

private:
    [[nodiscard]] const Target* TargetAt(std::size_t i) const;
    // The wall asks every step: each target's Target, kept when it sits on the target itself.
    std::vector<platform::ComponentRef<Target>> kept;
};

}  // namespace sumfall
