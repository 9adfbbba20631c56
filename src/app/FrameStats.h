#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace sumfall::app {

// --stats: once a second of real time, one line with the frames drawn, the mean and worst CPU time of a loop
// turn, the mean time of a fixed step and the resident memory.
class FrameStats {
public:
    using Sink = std::function<void(const std::string& line)>;
    explicit FrameStats(Sink sink) : sink_(std::move(sink)) {}

    // One turn of the loop: main-thread CPU seconds it took, the seconds its fixed steps took and how many it
    // ran, frames drawn so far, and the wall clock now.
    void Add(double cpuSeconds, double stepSeconds, std::uint64_t steps, std::uint64_t framesDrawn, double now);

    [[nodiscard]] static std::string FormatLine(std::uint64_t fps, double meanMs, double worstMs, double stepUs,
                                                double rssMb);
    // From /proc/self/statm; 0 when it cannot be read.
    [[nodiscard]] static double ResidentMegabytes();
    // CPU time of the calling thread, so the audio and rasteriser threads do not count.
    [[nodiscard]] static double ThreadCpuSeconds();

private:
    Sink sink_;
    bool started_ = false;
    double windowStart_ = 0.0;
    std::uint64_t drawnAtStart_ = 0;
    std::uint64_t turns_ = 0;
    double cpuSum_ = 0.0;
    double cpuWorst_ = 0.0;
    double stepSum_ = 0.0;
    std::uint64_t steps_ = 0;
};

}  // namespace sumfall::app
