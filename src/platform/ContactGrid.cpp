#include "platform/ContactGrid.h"

#include <algorithm>
#include <iterator>

#include "platform/Object.h"
#include "platform/TriggerBody.h"

namespace sumfall::platform {

void ContactGrid::Add(TriggerBody* body) {
    bodiesById_[body->order_] = body;
    bodies_.push_back(body);
}

void ContactGrid::Remove(const std::vector<std::uint64_t>& sortedIds) {
    if (sortedIds.empty()) return;
    for (std::uint64_t id : sortedIds) bodiesById_.erase(id);
    auto gone = [&](std::uint64_t id) { return std::binary_search(sortedIds.begin(), sortedIds.end(), id); };
    bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(), [](const TriggerBody* b) { return b->removing_; }),
                  bodies_.end());
    contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                   [&](const Pair& p) { return gone(p.first) || gone(p.second); }),
                    contacts_.end());
}

void ContactGrid::Clear() {
    contacts_.clear();
    bodiesById_.clear();
    bodies_.clear();
    lastBoxes_.clear();
}

void ContactGrid::Step(const Deliver& deliver) {
    std::vector<Box>& entries = boxes_;
    std::vector<float>& sizes = sizes_;
    // Sized for every body and cut back after, so filling them checks no capacity.
    entries.resize(bodies_.size());
    sizes.resize(bodies_.size());
    std::size_t used = 0;
    for (TriggerBody* body : bodies_) {
        if (!body->IsActiveAndEnabled()) continue;
        const Rect b = body->WorldBox();
        if (b.w <= 0.0f || b.h <= 0.0f) continue;
        entries[used] = {b.x, b.y, b.x + b.w, b.y + b.h, body->object_, body->order_};
        sizes[used] = std::max(b.w, b.h);
        ++used;
    }
    entries.resize(used);
    sizes.resize(used);
    // The same boxes as last step (a paused game, a still screen) give the same contacts: none begin or end.
    if (entries == lastBoxes_) return;
    std::vector<Pair>& now = now_;
    now.clear();
    if (entries.size() > 1) FindOverlaps(now);
    // A pair sharing several cells was found once per cell.
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    std::vector<Pair>& entered = entered_;
    std::vector<Pair>& exited = exited_;
    entered.clear();
    exited.clear();
    std::set_difference(now.begin(), now.end(), contacts_.begin(), contacts_.end(), std::back_inserter(entered));
    std::set_difference(contacts_.begin(), contacts_.end(), now.begin(), now.end(), std::back_inserter(exited));
    contacts_.swap(now);
    lastBoxes_.swap(entries);

    auto usable = [](TriggerBody* b) { return b && b->IsActiveAndEnabled(); };
    for (const Pair& p : exited) {
        auto ia = bodiesById_.find(p.first), ib = bodiesById_.find(p.second);
        if (ia == bodiesById_.end() || ib == bodiesById_.end()) continue;
        // Only a contact ended by movement or resizing is reported; deactivation ends it silently.
        if (!usable(ia->second) || !usable(ib->second)) continue;
        Object* a = ia->second->object_;
        Object* b = ib->second->object_;
        deliver(*a, *b, false);
        deliver(*b, *a, false);
    }
    for (const Pair& p : entered) {
        auto ia = bodiesById_.find(p.first), ib = bodiesById_.find(p.second);
        if (ia == bodiesById_.end() || ib == bodiesById_.end()) continue;
        // An object destroyed by an earlier contact of this step makes no new contacts.
        if (!usable(ia->second) || !usable(ib->second)) continue;
        Object* a = ia->second->object_;
        Object* b = ib->second->object_;
        deliver(*a, *b, true);
        if (!usable(ib->second) || !usable(ia->second)) continue;
        deliver(*b, *a, true);
    }
}

void ContactGrid::FindOverlaps(std::vector<Pair>& now) {
    // Uniform grid: every box goes into the cells it covers and only boxes sharing a cell are compared, so the
    // cost grows with bodies plus overlaps, even when many bodies line up along one axis (the wall's columns).
    const std::vector<Box>& entries = boxes_;
    std::vector<float>& sizes = sizes_;
    // Cells twice the median box: a few screen-wide bodies would make a mean-sized cell hold half the wall.
    std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2), sizes.end());
    const float cell = std::max(1e-3f, 2.0f * sizes[sizes.size() / 2]);
    const float perCell = 1.0f / cell;
    constexpr long MAX_CELLS_PER_BOX = 64;
    std::vector<std::uint32_t>& huge = huge_;  // boxes far larger than the rest: compared with everyone
    huge.clear();
    long gx0 = 0, gx1 = -1, gy0 = 0, gy1 = -1;
    std::size_t slots = 0;
    std::vector<CellSpan>& spans = spans_;  // each box's cells, worked out once
    spans.clear();
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        const Box& b = entries[i];
        // Any mapping of coordinates to cells that never decreases puts overlapping boxes in a shared cell:
        // a product for the quotient and truncation for the floor do (the cell about zero is twice as wide).
        const CellSpan s =
            spans.emplace_back(CellSpan{static_cast<long>(b.x0 * perCell), static_cast<long>(b.x1 * perCell),
                                        static_cast<long>(b.y0 * perCell), static_cast<long>(b.y1 * perCell)});
        const long cells = (s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1);
        if (cells > MAX_CELLS_PER_BOX) {
            huge.push_back(i);
            continue;
        }
        slots += static_cast<std::size_t>(cells);
        if (gx1 < gx0) {
            gx0 = s.x0, gx1 = s.x1, gy0 = s.y0, gy1 = s.y1;
        } else {
            gx0 = std::min(gx0, s.x0), gx1 = std::max(gx1, s.x1);
            gy0 = std::min(gy0, s.y0), gy1 = std::max(gy1, s.y1);
        }
    }
    std::vector<std::uint8_t>& isHuge = isHuge_;
    isHuge.assign(entries.size(), 0);
    for (std::uint32_t i : huge) isHuge[i] = 1;
    const Box* box = entries.data();
    auto test = [box, &now](std::uint32_t i, std::uint32_t j) {
        const Box& a = box[i];
        const Box& b = box[j];
        if (b.x0 < a.x1 && a.x0 < b.x1 && b.y0 < a.y1 && a.y0 < b.y1 && a.object != b.object)
            now.emplace_back(std::min(a.order, b.order), std::max(a.order, b.order));
    };
    const long gridW = gx1 - gx0 + 1, gridH = gy1 - gy0 + 1;
    if (gridW > 0 && gridH > 0 && gridW * gridH <= static_cast<long>(4 * entries.size() + 256)) {
        // The bodies crowd one area (the usual case): a counting sort into a dense grid, linear in bodies.
        const auto cellCount = static_cast<std::size_t>(gridW * gridH);
        std::vector<std::uint32_t>& start = cellStart_;
        std::vector<std::uint32_t>& bodies = cellBody_;
        start.assign(cellCount + 1, 0);
        bodies.resize(slots);
        auto forCells = [&](std::uint32_t i, auto&& fn) {
            const CellSpan& s = spans[i];
            for (long y = s.y0; y <= s.y1; ++y)
                for (long x = s.x0; x <= s.x1; ++x) fn(static_cast<std::size_t>((y - gy0) * gridW + (x - gx0)));
        };
        for (std::uint32_t i = 0; i < entries.size(); ++i)
            if (!isHuge[i]) forCells(i, [&](std::size_t c) { ++start[c + 1]; });
        for (std::size_t c = 0; c < cellCount; ++c) start[c + 1] += start[c];
        std::vector<std::uint32_t>& fill = cellFill_;
        fill.assign(start.begin(), start.end() - 1);
        for (std::uint32_t i = 0; i < entries.size(); ++i)
            if (!isHuge[i]) forCells(i, [&](std::size_t c) { bodies[fill[c]++] = i; });
        // The test written out here rather than called: this loop is most of the step.
        for (std::size_t c = 0; c < cellCount; ++c) {
            const std::uint32_t end = start[c + 1];
            for (std::uint32_t a = start[c]; a < end; ++a) {
                const Box& p = box[bodies[a]];
                for (std::uint32_t b = a + 1; b < end; ++b) {
                    const Box& q = box[bodies[b]];
                    // All four sides at once: one branch, rarely taken, instead of four unpredictable ones.
                    const bool overlap = (q.x0 < p.x1) & (p.x0 < q.x1) & (q.y0 < p.y1) & (p.y0 < q.y1);
                    if (overlap && p.object != q.object)
                        now.emplace_back(std::min(p.order, q.order), std::max(p.order, q.order));
                }
            }
        }
    } else {
        // Scattered bodies: sorted cell keys, so the cost does not follow the empty space between them.
        std::vector<std::pair<std::uint64_t, std::uint32_t>>& keyed = keyed_;
        keyed.clear();
        for (std::uint32_t i = 0; i < entries.size(); ++i) {
            if (isHuge[i]) continue;
            const CellSpan& s = spans[i];
            for (long y = s.y0; y <= s.y1; ++y)
                for (long x = s.x0; x <= s.x1; ++x)
                    keyed.emplace_back((static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
                                           static_cast<std::uint32_t>(y),
                                       i);
        }
        std::sort(keyed.begin(), keyed.end());
        for (std::size_t s0 = 0; s0 < keyed.size();) {
            std::size_t s1 = s0 + 1;
            while (s1 < keyed.size() && keyed[s1].first == keyed[s0].first) ++s1;
            for (std::size_t a = s0; a < s1; ++a)
                for (std::size_t b = a + 1; b < s1; ++b) test(keyed[a].second, keyed[b].second);
            s0 = s1;
        }
    }
    if (!huge.empty()) {
        for (std::uint32_t i : huge)
            for (std::uint32_t j = 0; j < entries.size(); ++j)
                if (!isHuge[j] || j > i) test(i, j);
    }
}

}  // namespace sumfall::platform
