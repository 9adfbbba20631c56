#include "facts/FactClock.h"

#include <chrono>
#include <ctime>

namespace sumfall::facts {

std::int64_t SystemFactClock::NowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int SystemFactClock::UtcOffsetSeconds() const {
    // The offset of local time now: the difference of the same instant read as local and as UTC.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    std::tm utc{};
#if defined(_WIN32)
    localtime_s(&local, &now);
    gmtime_s(&utc, &now);
#else
    localtime_r(&now, &local);
    gmtime_r(&now, &utc);
#endif
    const int days = local.tm_yday - utc.tm_yday;
    // Across a year's end the day of the year jumps; one day either way is all an offset can be.
    const int dayShift = days > 1 ? -1 : days < -1 ? 1 : days;
    return ((dayShift * 24 + local.tm_hour - utc.tm_hour) * 60 + local.tm_min - utc.tm_min) * 60;
}

}  // namespace sumfall::facts
