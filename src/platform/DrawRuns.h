#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Backend.h"
#include "platform/DrawList.h"

namespace sumfall::platform {

// Runs of a draw list that a backend may draw from one kept picture instead of command by command: consecutive
// commands of one group (DrawCommand::group), each an unturned sprite on whole pixels, drawn at its own size.
// A wall row's cells are one run and its symbols another; as the row creeps down a pixel, the page copies two
// pictures instead of drawing thirty sprites.
struct DrawRun {
    std::size_t begin = 0;  // the commands [begin, end)
    std::size_t end = 0;
};

class DrawRuns {
public:
    // Shorter runs are drawn command by command: a kept picture would not save a copy.
    static constexpr std::size_t MIN_COMMANDS = 4;

    // The runs of the list, in order. Whether a command belongs depends on the command alone, so a list painted
    // whole and one painted in parts break into the same runs.
    static void Find(const DrawList& list, std::vector<DrawRun>& out);
    // Whether a command may be drawn into a kept picture at all.
    [[nodiscard]] static bool Keepable(const DrawCommand& c);
};

// The pictures kept for runs, each by its look relative to its corner (the same run moved by whole pixels is the
// same picture), the least recently used dropped beyond MAX. The backend keeps the pixels; this keeps which look
// each number stands for.
class RunPictures {
public:
    static constexpr std::size_t MAX = 48;

    struct Use {
        int id = 0;
        bool isNew = false;  // the picture must be made (drawn into and kept under id)
    };
    // The picture for the commands of run, with corner the top-left of their reach (whole pixels).
    Use Get(const DrawList& list, const DrawRun& run, IVec2 corner);
    // The picture could not be kept after all (a sprite in it had not arrived): made again when next asked.
    void Drop(int id);
    // Numbers whose pictures are no longer wanted, since the last call: the backend frees them.
    std::vector<int> TakeForgotten();
    [[nodiscard]] std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::uint64_t key = 0;
        int id = 0;
        std::uint64_t used = 0;
        std::vector<DrawCommand> looks;  // relative to the corner
    };
    [[nodiscard]] static bool Matches(const Entry& e, const DrawList& list, const DrawRun& run, IVec2 corner);

    std::vector<Entry> entries_;
    std::vector<int> forgotten_;
    std::uint64_t uses_ = 0;
    int nextId_ = 1;
};

}  // namespace sumfall::platform
