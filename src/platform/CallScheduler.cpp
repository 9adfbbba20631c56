/*
 * Runs work that components have put off, from two queues: named calls due at a time on clock_,
 * and functions for the end of the frame. RunDue takes the first in order of due time and
 * RunEndOfFrame empties the second. Both skip work whose object is gone or being destroyed and run
 * the rest through guard_. Entries hold plain Component pointers, so RemoveDoomed must drop a
 * component's entries while its removing_ mark can still be read.
 */
#include "platform/CallScheduler.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/HookGuard.h"
#include "platform/Object.h"
#include "platform/Services.h"

namespace sumfall::platform {

namespace {
constexpr double TIME_EPSILON = 1e-9;
}  // namespace

// A negative delay counts as 0. The growing sequence number settles ties between calls due at the
// same time.
void CallScheduler::Schedule(Component* c, const std::string& name, float delay, float interval, bool repeating) {
    calls_.push_back(
        {c, ObjectRef(&c->gameObject()), name, clock_ + std::max(0.0f, delay), interval, repeating, nextSeq_++});
}

// A null name cancels all of the component's named calls.
void CallScheduler::Cancel(const Component* c, const std::string* name) {
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [&](const Named& p) { return p.component == c && (!name || p.name == *name); }),
                 calls_.end());
}

bool CallScheduler::Has(const Component* c, const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Named& p) { return p.component == c && p.name == name; });
}

void CallScheduler::RunDue() {
    // Calls added while calls run wait for the next frame.
    const std::uint64_t limit = nextSeq_;
    // The search starts afresh each round, because a call that runs may add or cancel others and
    // so invalidate iterators.
    for (;;) {
        const double now = clock_;
        auto best = calls_.end();
        for (auto it = calls_.begin(); it != calls_.end(); ++it) {
            if (it->seq >= limit || it->due > now + TIME_EPSILON) continue;
            if (best == calls_.end() || it->due < best->due || (it->due == best->due && it->seq < best->seq)) best = it;
        }
        if (best == calls_.end()) break;
        Component* c = best->component;
        const std::string name = best->name;
        const bool alive = best->owner && !best->owner->IsDestroying();
        if (best->repeating && best->interval > 0.0f) {
            // At clock 1.0, a call due at 0.3 with interval 0.3 runs for 0.3, 0.6 and 0.9, then
            // waits for 1.2.
            best->due += best->interval;  // one run for every interval that has elapsed
        } else if (best->repeating) {
            // A zero interval would never let time pass: run once a frame at most.
            best->due = now + TIME_EPSILON * 10;
            // The new number is not below limit, which also keeps the call out of this pass.
            best->seq = nextSeq_++;
        } else {
            calls_.erase(best);  // cleared before it runs, so it may schedule itself again
        }
        if (!alive) continue;
        const std::function<void()>* fn = nullptr;
        for (const auto& [n, f] : c->calls_)
            if (n == name) fn = &f;
        if (!fn) {
            Services::Get().log().Error("No named call '" + name + "' on " + c->TypeName());
            Cancel(c, &name);
            continue;
        }
        // Copied so that the function outlives any change the call makes to the component's own
        // list.
        const std::function<void()> copy = *fn;
        guard_.Run(c, name.c_str(), copy);
    }
}

void CallScheduler::AtEndOfFrame(Component* c, std::function<void()> fn) {
    endOfFrame_.push_back({c, ObjectRef(&c->gameObject()), std::move(fn)});
}

bool CallScheduler::RunEndOfFrame() {
    if (endOfFrame_.empty()) return false;
    std::vector<EndOfFrame> run;
    // Swapped out first, so functions queued while these run wait for the next RunEndOfFrame.
    run.swap(endOfFrame_);
    for (auto& e : run)
        if (e.owner && !e.owner->IsDestroying()) guard_.Run(e.component, "EndOfFrame", e.fn);
    return true;
}

void CallScheduler::RemoveDoomed() {
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Named& p) { return p.component->removing_; }),
                 calls_.end());
    endOfFrame_.erase(std::remove_if(endOfFrame_.begin(), endOfFrame_.end(),
                                     [](const EndOfFrame& p) { return p.component->removing_; }),
                      endOfFrame_.end());
}

void CallScheduler::Clear() {
    calls_.clear();
    endOfFrame_.clear();
}

}  // namespace sumfall::platform
