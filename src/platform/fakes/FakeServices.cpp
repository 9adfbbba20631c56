/*
 * Holds the longer bodies of the test doubles: scripted draws with a seeded fallback, searches
 * over recorded lines and events, and the ad result a test delivers by hand. Scripted values are
 * used up front to back, so a test queues them in the order they will be drawn.
 */
#include "platform/fakes/FakeServices.h"

#include <algorithm>

namespace sumfall::platform::fakes {

std::uint64_t ScriptedRandom::Next() {
    // splitmix64: tiny and good enough for a test double
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int ScriptedRandom::Range(int a, int b) {
    intCalls.emplace_back(a, b);
    // Equal bounds return before the script is touched, so such a call is recorded but uses up no
    // scripted value.
    if (a == b) return a;
    if (!ints.empty()) {
        int v = ints.front();
        ints.pop_front();
        // The upper bound is exclusive: for (2, 5) a scripted 9 comes back as 4.
        return std::clamp(v, std::min(a, b), std::max(a, b) - 1);
    }
    // Taken in 64 bits, since b - a can overflow an int when the bounds lie far apart.
    const long long span = static_cast<long long>(b) - a;
    return static_cast<int>(a + static_cast<long long>(Next() % static_cast<std::uint64_t>(span < 0 ? -span : span)) *
                                    (span < 0 ? -1 : 1));
}

float ScriptedRandom::Range(float a, float b) {
    if (!floats.empty()) {
        float v = floats.front();
        floats.pop_front();
        return v;
    }
    return a + (b - a) * static_cast<float>(Next() % 1000000) / 1000000.0f;
}

bool RecordingLog::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

int RecordingLog::Count(const std::string& fragment) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const auto& l) { return l.second.find(fragment) != std::string::npos; }));
}

bool RecordingLog::HasProblems() const {
    return std::any_of(lines.begin(), lines.end(), [](const auto& l) { return l.first != LogLevel::Info; });
}

int RecordingAnalytics::Count(const std::string& name) const {
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.name == name; }));
}

void FakeAds::RemoveListener(AdsListener* l) {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), l), listeners.end());
}

void FakeAds::Finish(ShowResult result) {
    // A listener may add or remove listeners while it is being told, which would invalidate
    // iterators into the live vector.
    auto copy = listeners;
    for (auto* l : copy) l->OnAdFinish("rewardedVideo", result);
}

}  // namespace sumfall::platform::fakes
