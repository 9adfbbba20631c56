#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sumfall::platform {

class Object;
class TriggerBody;

// Trigger contacts: each fixed step, which bodies' boxes overlap, compared on a uniform grid, and which contacts
// began and ended since the last step.
class ContactGrid {
public:
    // Hears each contact that began (entered) or ended, once from each side.
    using Deliver = std::function<void(Object& self, Object& other, bool entered)>;

    void Add(TriggerBody* body);
    // Forgets the bodies being removed now (marked by the engine's flush), ids sorted: their contacts end
    // without an exit.
    void Remove(const std::vector<std::uint64_t>& sortedIds);
    void Clear();
    // Finds this step's contacts and reports what changed: first the ends, then the beginnings.
    void Step(const Deliver& deliver);
    // Every body of the screen, in the order they were made.
    [[nodiscard]] const std::vector<TriggerBody*>& Bodies() const { return bodies_; }

private:
    using Pair = std::pair<std::uint64_t, std::uint64_t>;  // body ids, smaller first
    // A body's box as the broad phase compares it: right and top edges worked out once, and what the test
    // needs of the body kept beside the box instead of behind two pointers.
    struct Box {
        float x0, y0, x1, y1;
        const Object* object;
        std::uint64_t order;
        friend bool operator==(const Box&, const Box&) = default;
    };
    struct CellSpan {
        long x0, x1, y0, y1;
    };

    // The overlapping pairs among boxes_, into now (unsorted, a pair may come more than once).
    void FindOverlaps(std::vector<Pair>& now);

    std::vector<Pair> contacts_;
    std::unordered_map<std::uint64_t, TriggerBody*> bodiesById_;
    std::vector<TriggerBody*> bodies_;  // the same bodies in a plain array, for the broad phase to walk
    // Kept between steps so a step does not allocate.
    std::vector<Box> boxes_;
    std::vector<Box> lastBoxes_;  // what the last step's contacts were worked out from
    std::vector<float> sizes_;
    std::vector<CellSpan> spans_;
    std::vector<std::uint32_t> huge_;
    std::vector<std::uint8_t> isHuge_;
    std::vector<Pair> now_;
    std::vector<Pair> entered_;
    std::vector<Pair> exited_;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> keyed_;
    std::vector<std::uint32_t> cellStart_;  // counting-sort grid: first slot of each cell
    std::vector<std::uint32_t> cellFill_;   // counting-sort grid: next free slot of each cell
    std::vector<std::uint32_t> cellBody_;   // counting-sort grid: the bodies, cell by cell
};

}  // namespace sumfall::platform
