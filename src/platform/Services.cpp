#include "platform/Services.h"

#include <cstdio>
#include <ctime>

#include "platform/MemoryStorage.h"
#include "platform/SeededRandom.h"

namespace sumfall::platform {

namespace {

class NoSounds : public SoundBank {
public:
    [[nodiscard]] const std::vector<std::string>& ClipNames() const override {
        // Static because the caller receives a reference, which must outlive this call.
        static const std::vector<std::string> none;
        return none;
    }
    [[nodiscard]] bool IsLeadCue(const std::string&) const override { return false; }
    [[nodiscard]] std::vector<std::int16_t> Synthesize(const std::string&, int) const override { return {}; }
};

class StderrLog : public Log {
public:
    void Write(LogLevel level, const std::string& message) override {
        if (level == LogLevel::Info) return;
        std::fprintf(stderr, "%s: %s\n", level == LogLevel::Warning ? "warning" : "error", message.c_str());
    }
};

class NullApp : public App {
public:
    [[nodiscard]] std::string Version() const override { return "0.0.0"; }
    void OpenURL(const std::string&) override {}
    void Quit() override {}
};

class NullAnalytics : public Analytics {
public:
    void CustomEvent(const std::string&, const std::map<std::string, int>&) override {}
};

class NullAds : public Ads {
public:
    void AddListener(AdsListener*) override {}
    void RemoveListener(AdsListener*) override {}
    void Initialize(const std::string&, bool) override {}
    [[nodiscard]] bool IsReady(const std::string&) const override { return false; }
    void Show(const std::string&) override {}
};

class NullShare : public ShareSheet {
public:
    void Share(const std::string&, const std::string&, ResultCallback onResult) override {
        // The callback runs before Share() returns, so callers must have their state ready first.
        // An empty std::function would throw if called, hence the test.
        if (onResult) onResult(ShareOutcome::NotShared, "");
    }
};

class NullTextExport : public TextExport {
public:
    [[nodiscard]] ExportResult Export(const std::string&, const std::string&) override {
        return {ExportOutcome::Failed, "nowhere to export to in this run"};
    }
};

}  // namespace

Services& Services::Get() {
    // The default services are constructed during this initialisation, so their constructors must
    // not call Get(): re-entering it is undefined behaviour.
    static Services instance;
    return instance;
}

Services::Services() { ResetToDefaults(); }

void Services::ResetToDefaults() {
    // The fixed seed makes the draws after each reset repeat. A reset also drops the slots' old
    // objects, so references taken earlier dangle unless someone else shares ownership.
    random_ = std::make_shared<SeededRandom>(1);
    log_ = std::make_shared<StderrLog>();
    storage_ = std::make_shared<MemoryStorage>();
    app_ = std::make_shared<NullApp>();
    analytics_ = std::make_shared<NullAnalytics>();
    ads_ = std::make_shared<NullAds>();
    share_ = std::make_shared<NullShare>();
    textExport_ = std::make_shared<NullTextExport>();
    sounds_ = std::make_shared<NoSounds>();
}

// No accessor checks for null, so a setter must be given a real object.
Random& Services::random() { return *random_; }
Log& Services::log() { return *log_; }
Storage& Services::storage() { return *storage_; }
App& Services::app() { return *app_; }
Analytics& Services::analytics() { return *analytics_; }
Ads& Services::ads() { return *ads_; }
ShareSheet& Services::share() { return *share_; }
TextExport& Services::textExport() { return *textExport_; }
const SoundBank& Services::sounds() { return *sounds_; }

Storage::SetAsideResult Storage::SetAside(const std::string& path, const std::string& text) {
    // The date says when it was found; the counter keeps a second one of the same day beside the first.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char date[40];
    // tm_year counts from 1900 and tm_mon from 0: 124, 2 and 5 give 20240305.
    std::snprintf(date, sizeof date, "%04d%02d%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
    for (int n = 1; n < 1000; ++n) {
        const std::string name = path + ".damaged-" + date + "-" + std::to_string(n);
        // Only Missing means the name is free; an unreadable or oversized entry still occupies it,
        // and the next number is tried.
        if (Read(name).status != ReadStatus::Missing) continue;
        const WriteResult written = WriteTextAtomic(name, text);
        // A failed write ends the search and still reports the name tried, so callers must test
        // ok, not keptAs.
        if (!written.ok) return {false, name, written.error};
        return {true, name, {}};
    }
    return {false, {}, "a thousand damaged copies of " + path + " are kept already"};
}

}  // namespace sumfall::platform
