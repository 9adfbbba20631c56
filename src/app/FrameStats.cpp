/*
 * Sums the cost of loop turns over a window of at least one second, then passes one formatted line
 * to the sink and starts the next window. Add holds the running sums and reads the resident memory
 * only when a window closes. The wall clock comes from the caller, and ThreadCpuSeconds gives a
 * running total, so a cost is the difference of two readings.
 */
#include "app/FrameStats.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>

namespace sumfall::app {

void FrameStats::Add(double cpuSeconds, double stepSeconds, std::uint64_t steps, std::uint64_t framesDrawn,
                     double now) {
    // The first call only fixes the baseline, so frames drawn before it are not counted in the
    // first line.
    if (!started_) {
        started_ = true;
        windowStart_ = now;
        drawnAtStart_ = framesDrawn;
    }
    ++turns_;
    cpuSum_ += cpuSeconds;
    cpuWorst_ = std::max(cpuWorst_, cpuSeconds);
    stepSum_ += stepSeconds;
    steps_ += steps;
    if (now - windowStart_ < 1.0) return;
    const double n = static_cast<double>(turns_);
    // A window without fixed steps prints 0 instead of dividing by zero; 120 steps taking 0.006 s
    // in all give 50 us.
    const double stepUs = steps_ > 0 ? stepSum_ / static_cast<double>(steps_) * 1e6 : 0.0;
    sink_(FormatLine(framesDrawn - drawnAtStart_, cpuSum_ / n * 1e3, cpuWorst_ * 1e3, stepUs, ResidentMegabytes()));
    windowStart_ = now;
    drawnAtStart_ = framesDrawn;
    turns_ = 0;
    cpuSum_ = cpuWorst_ = stepSum_ = 0.0;
    steps_ = 0;
}

std::string FrameStats::FormatLine(std::uint64_t fps, double meanMs, double worstMs, double stepUs, double rssMb) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "stats fps=%llu frame_ms=%.2f worst_ms=%.2f step_us=%.0f rss_mb=%.1f",
                  static_cast<unsigned long long>(fps), meanMs, worstMs, stepUs, rssMb);
    return buf;
}

double FrameStats::ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pagesTotal = 0, pagesResident = 0;
    if (!(statm >> pagesTotal >> pagesResident)) return 0.0;
    const long pageSize = sysconf(_SC_PAGESIZE);
    // The kernel counts in pages: 25600 pages of 4096 bytes make 100.0.
    return static_cast<double>(pagesResident) * static_cast<double>(pageSize > 0 ? pageSize : 4096) / (1024.0 * 1024.0);
}

double FrameStats::ThreadCpuSeconds() {
    timespec ts{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) != 0) return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace sumfall::app
