#include "wall/TargetsRow.h"

#include "platform/Object.h"

#include "wall/Target.h"

namespace sumfall {

namespace {
const Target* TargetOf(const platform::ObjectRef& o) { return o ? o->GetComponentInChildren<Target>() : nullptr; }
}  // namespace

void TargetsRow::SetTargets(const std::vector<platform::Object*>& argTargets) {
    targets.assign(argTargets.begin(), argTargets.end());
    platform::Object& row = gameObject();
    for (platform::Object* t : argTargets) {
        const platform::Vec3 p = t->position();
        t->SetPosition({p.x, row.position().y, p.z});
        t->SetParent(&row, true);
        if (const Target* target = t->GetComponentInChildren<Target>(); target && target->isDisplayed) ++unknownsCount;
    }
}

bool TargetsRow::IsRowFixed() const {
    for (const auto& t : targets)
        if (const Target* target = TargetOf(t); target && !target->isDisplayed) return false;
    return true;
}

bool TargetsRow::IsTargetBlowed() {
    std::int32_t n = 0;
    for (const auto& t : targets)
        if (const Target* target = TargetOf(t); target && target->isDisplayed) ++n;
    const bool changed = n != unknownsCount;
    unknownsCount = n;
    return changed;
}

std::vector<char16_t> TargetsRow::GetRowUndisplayedSymbols() const {
    std::vector<char16_t> out;
    for (const auto& t : targets)
        if (const Target* target = TargetOf(t); target && !target->isDisplayed) out.push_back(target->symbol);
    return out;
}

}  // namespace sumfall
