#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ObjectRef.h"

namespace sumfall::platform {

class Component;
class HookGuard;

// Calls that components ask to have made later: named calls at their time (once or repeating), other calls at
// the end of the frame. A call whose component is gone is dropped.
class CallScheduler {
public:
    // clock: the engine's time, read whenever a call is scheduled or run.
    CallScheduler(HookGuard& guard, const double& clock) : guard_(guard), clock_(clock) {}

    void Schedule(Component* c, const std::string& name, float delay, float interval, bool repeating);
    // Null name: every named call of c.
    void Cancel(const Component* c, const std::string* name);
    [[nodiscard]] bool Has(const Component* c, const std::string& name) const;
    // Runs the named calls due by now, earliest first; calls scheduled meanwhile wait for the next run.
    void RunDue();

    void AtEndOfFrame(Component* c, std::function<void()> fn);
    // Runs the end-of-frame calls made so far; says whether there were any.
    bool RunEndOfFrame();

    // Drops the calls of components being removed now (marked by the engine's flush).
    void RemoveDoomed();
    void Clear();

private:
    struct Named {
        Component* component;
        ObjectRef owner;
        std::string name;
        double due;
        float interval;
        bool repeating;
        std::uint64_t seq;
    };
    struct EndOfFrame {
        Component* component;
        ObjectRef owner;
        std::function<void()> fn;
    };

    HookGuard& guard_;
    const double& clock_;
    std::vector<Named> calls_;
    std::uint64_t nextSeq_ = 1;
    std::vector<EndOfFrame> endOfFrame_;
};

}  // namespace sumfall::platform
