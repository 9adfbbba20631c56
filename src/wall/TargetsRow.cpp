/*
 * Holds the cells of one wall row and answers questions about them by walking the targets in
 * order. SetTargets fills the row and counts its shown cells; TakeNewReveals later compares
 * against that count and replaces it.
 */
#include "wall/TargetsRow.h"

#include "platform/Object.h"

#include "wall/Target.h"

namespace sumfall {

const Target* TargetsRow::TargetAt(std::size_t i) const {
    platform::Object* o = targets[i].get();
    if (!o) return nullptr;
    // The kept component is used only while it still sits on this very object; otherwise the
    // children are searched.
    if (i < kept.size())
        if (const Target* t = kept[i].get(); t && &t->gameObject() == o) return t;
    return o->GetComponentInChildren<Target>();
}

void TargetsRow::SetTargets(const std::vector<platform::Object*>& argTargets) {
    targets.assign(argTargets.begin(), argTargets.end());
    kept.clear();
    for (platform::Object* t : argTargets) {
        Target* own = t ? t->GetComponent<Target>() : nullptr;
        // An entry is added even when null, so that kept and targets share the same indexes.
        kept.emplace_back(own);
    }
    platform::Object& row = gameObject();
    for (platform::Object* t : argTargets) {
        const platform::Vec3 p = t->position();
        t->SetPosition({p.x, row.position().y, p.z});
        t->SetParent(&row, true);
        if (const Target* target = t->GetComponentInChildren<Target>(); target && target->isDisplayed) ++shownCount;
    }
}

// Cells that are gone are skipped, so an empty row counts as fixed.
bool TargetsRow::IsRowFixed() const {
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (const Target* target = TargetAt(i); target && !target->isDisplayed) return false;
    return true;
}

bool TargetsRow::TakeNewReveals() {
    std::int32_t n = 0;
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (const Target* target = TargetAt(i); target && target->isDisplayed) ++n;
    // With 13 cells shown before and 14 now, this returns true once; the next call returns false
    // unless the count changes again.
    const bool changed = n != shownCount;
    shownCount = n;
    return changed;
}

std::vector<char16_t> TargetsRow::GetRowUndisplayedSymbols() const {
    std::vector<char16_t> out;
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (const Target* target = TargetAt(i); target && !target->isDisplayed) out.push_back(target->symbol);
    return out;
}

}  // namespace sumfall
