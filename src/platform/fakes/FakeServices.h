/*
 * Stands in for the game's services in tests, with no effect outside the process: calls leave
 * entries in public containers or raise counters, and the answers come from public fields the test
 * sets beforehand. Most calls finish at once, but showing an ad only records it; the test then
 * calls Finish to deliver the result to the listeners.
 */
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/Services.h"

// Test doubles that record what the game asked of its services.
namespace sumfall::platform::fakes {

// Returns scripted values first (clamped into the asked range), then falls back to a seeded source.
class ScriptedRandom : public Random {
public:
    std::deque<int> ints;
    std::deque<float> floats;
    // The bounds of each integer request in call order, whether the script or the seeded source
    // answered it. Float requests are not kept.
    std::vector<std::pair<int, int>> intCalls;
    [[nodiscard]] int Range(int a, int b) override;
    [[nodiscard]] float Range(float a, float b) override;
    // Restarts the fallback sequence only; scripted values still waiting are kept and come first.
    void Seed(std::uint64_t seed) override { state_ = seed; }

private:
    // A fixed start, so a test that never seeds still draws the same numbers on each run.
    std::uint64_t state_ = 12345;
    std::uint64_t Next();
};

class RecordingLog : public Log {
public:
    std::vector<std::pair<LogLevel, std::string>> lines;
    void Write(LogLevel level, const std::string& message) override { lines.emplace_back(level, message); }
    [[nodiscard]] bool Contains(const std::string& fragment) const;
    [[nodiscard]] int Count(const std::string& fragment) const;
    // Any warning or error (information lines aside).
    [[nodiscard]] bool HasProblems() const;
};

class FakeApp : public App {
public:
    std::string version = "1.0.0";
    std::vector<std::string> opened;
    int quitCount = 0;
    [[nodiscard]] std::string Version() const override { return version; }
    void OpenURL(const std::string& url) override { opened.push_back(url); }
    // Returns to the caller, so a test can go on and check what happens after the request.
    void Quit() override { ++quitCount; }
};

class RecordingAnalytics : public Analytics {
public:
    struct Event {
        std::string name;
        std::map<std::string, int> values;
    };
    std::vector<Event> events;
    void CustomEvent(const std::string& name, const std::map<std::string, int>& values) override {
        events.push_back({name, values});
    }
    [[nodiscard]] int Count(const std::string& name) const;
};

class FakeAds : public Ads {
public:
    // Not owned: a listener must be removed before it is destroyed, because Finish calls through
    // these pointers. One added twice hears each result twice, and a single RemoveListener drops
    // both entries.
    std::vector<AdsListener*> listeners;
    // Changes only when the test sets it; Initialize and Show leave it alone.
    bool ready = false;
    int initializeCount = 0;
    std::vector<std::string> shown;
    void AddListener(AdsListener* l) override { listeners.push_back(l); }
    void RemoveListener(AdsListener* l) override;
    void Initialize(const std::string&, bool) override { ++initializeCount; }
    [[nodiscard]] bool IsReady(const std::string&) const override { return ready; }
    void Show(const std::string& placementId) override { shown.push_back(placementId); }
    // Tells every listener the ad has ended.
    void Finish(ShowResult result);
};

class FakeShare : public ShareSheet {
public:
    struct Request {
        std::string subject;
        std::string text;
    };
    std::vector<Request> requests;
    void Share(const std::string& subject, const std::string& text, ResultCallback onResult) override {
        requests.push_back({subject, text});
        // Runs before Share returns, with the request already recorded, so the callback can look
        // at it.
        if (onResult) onResult(ShareOutcome::Shared, "test");
    }
};

// Keeps what was exported; answers as told (the clipboard by default).
class RecordingTextExport : public TextExport {
public:
    struct Item {
        std::string fileName;
        std::string text;
    };
    std::vector<Item> items;
    // Given for each export until the test changes it. The item is recorded whatever the answer
    // says.
    ExportResult answer{ExportOutcome::Copied, ""};
    [[nodiscard]] ExportResult Export(const std::string& fileName, const std::string& text) override {
        items.push_back({fileName, text});
        return answer;
    }
};

}  // namespace sumfall::platform::fakes
