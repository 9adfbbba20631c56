#include "app/App.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/BuildSettings.h"
#include "platform/Engine.h"
#include "platform/FileStorage.h"
#include "platform/HouseAds.h"
#include "platform/JsonlAnalytics.h"
#include "platform/MemoryStorage.h"
#include "platform/SeededRandom.h"
#include "platform/Services.h"
#include "platform/headless/HeadlessBackend.h"
#if SUMFALL_HAVE_SDL
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlPaths.h"
#include "platform/sdl/SdlShare.h"
#include "platform/sdl/SdlTextExport.h"
#endif
#include "app/CommandLine.h"
#include "app/DataDirectory.h"
#include "app/FrameStats.h"
#include "app/GameStart.h"
#include "app/HeadlessApp.h"
#include "app/HeadlessShare.h"
#include "app/StderrLog.h"
#include "autoplay/AutoplayBot.h"
#include "facts/FactClock.h"
#include "facts/FactRecord.h"
#include "game/Game.h"
#include "lang/MultiLangList.h"
#include "screens/ShowcaseScreen.h"
#include "sounds/GameSounds.h"

namespace sumfall::app {

namespace {

using platform::Services;

double WallSeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

std::uint64_t SeedFromClock() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// The services hold the engine and the window's services; they go back to the neutral ones on every way out,
// before the backend (and SDL with it) is gone.
struct ServicesReset {
    ~ServicesReset() { Services::Get().ResetToDefaults(); }
};

#if SUMFALL_HAVE_SDL
platform::SdlBackend* TheSdl(platform::Backend* b) { return dynamic_cast<platform::SdlBackend*>(b); }

// An installed game: <prefix>/bin/sumfall with its art in <prefix>/share/sumfall, wherever the tree was unpacked.
// Empty when the program does not stand in such a tree.
std::string InstalledAssetDirectory() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path dir = (exe.parent_path() / SUMFALL_INSTALLED_ASSET_DIR).lexically_normal();
    return fs::is_directory(dir / platform::SdlBackend::SPRITE_DIR, ec) ? dir.string() : std::string();
}

// SUMFALL_RENDER_REFERENCE=1: every frame drawn whole with nothing cached, the picture the usual drawing must
// give. Any other value than 0 or 1 is said and ignored.
bool ReferenceDrawing(platform::Log& log) {
    const char* raw = std::getenv("SUMFALL_RENDER_REFERENCE");
    const std::string v = raw ? raw : "";
    if (v == "1") return true;
    if (!v.empty() && v != "0") log.Warning("SUMFALL_RENDER_REFERENCE=" + v + " is neither 0 nor 1; drawing as usual");
    return false;
}
#endif

// Headless runs go on simulated time; the learning record's clock follows it from the moment the run began, so
// a scripted run of minutes of play sees minutes pass. A run begins at the real clock's time (a chosen day under
// faketime), or just after the last answer the record holds when that is later: runs of simulated minutes that
// take real seconds follow each other on the record's time and never overlap.
class EngineFactClock : public facts::FactClock {
public:
    EngineFactClock(const platform::Engine& engine, std::int64_t recordLatestMs)
        : engine_(engine),
          startMs_(std::max(facts::SystemFactClock().NowMs(), recordLatestMs + GAP_MS)),
          offset_(facts::SystemFactClock().UtcOffsetSeconds()) {}
    // Between one headless run's last answer and the next run's start.
    static constexpr std::int64_t GAP_MS = 60'000;
    [[nodiscard]] std::int64_t NowMs() const override {
        return startMs_ + static_cast<std::int64_t>(engine_.Time() * 1000.0);
    }
    [[nodiscard]] int UtcOffsetSeconds() const override { return offset_; }

private:
    const platform::Engine& engine_;
    std::int64_t startMs_;
    int offset_;
};

// The data folder as the export sees it: read, never written. An export changes nothing of the game's (a damaged
// record is kept aside by the game's next start, not by an export).
class ReadOnlyStorage : public platform::Storage {
public:
    explicit ReadOnlyStorage(const std::string& dataDir) : files_(dataDir) {}
    [[nodiscard]] std::string PersistentDataPath() const override { return files_.PersistentDataPath(); }
    [[nodiscard]] platform::ReadResult Read(const std::string& path) const override { return files_.Read(path); }
    [[nodiscard]] platform::WriteResult WriteTextAtomic(const std::string&, const std::string&) override {
        return {false, REFUSED};
    }
    [[nodiscard]] platform::WriteResult Remove(const std::string&) override { return {false, REFUSED}; }
    [[nodiscard]] SetAsideResult SetAside(const std::string&, const std::string&) override {
        return {false, {}, REFUSED};
    }

private:
    static constexpr const char* REFUSED = "an export only reads the data folder";
    platform::FileStorage files_;
};

const char* KindOfFile(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISDIR(mode)) return "a folder";
    return "not a regular file";
}

// --export-facts: the record of the data folder as CSV, written whole (a temporary file renamed over the
// target, so a full disk leaves no torn table) or reported. 0 when written; 2 for a target inside the data
// folder; 1 for anything else that stops it, with nothing made anywhere.
int ExportFacts(const std::string& dataDir, const std::string& path) {
    auto say = [](int status, const std::string& why) {
        std::fprintf(stderr, "sumfall: %s\n", why.c_str());
        return status;
    };
    // Only a folder the game made: a misspelt --data-dir would give an empty table that looks like success.
    if (dataDir.empty())
        return say(1, "no facts exported: there is no data folder; give --data-dir DIR or set SUMFALL_DATA_DIR");
    struct stat st {};
    if (::stat(dataDir.c_str(), &st) != 0) {
        const int err = errno;
        return say(1,
                   "no facts exported: the data folder " + dataDir +
                       (err == ENOENT || err == ENOTDIR ? std::string(" does not exist (is --data-dir spelt right?)")
                                                        : std::string(" cannot be looked at: ") + std::strerror(err)));
    }
    if (!S_ISDIR(st.st_mode)) return say(1, "no facts exported: the data folder " + dataDir + " is not a folder");
    if (IsInsideDataDirectory(dataDir, path))
        return say(2, "--export-facts " + path + " is inside the data folder " + dataDir +
                          ", whose files are the game's own; give a file outside it");
    // Looked at, never opened: opening a FIFO blocks, a device may do anything.
    const std::string end = WhereWritten(path);
    if (::lstat(end.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        struct stat at {};
        const bool linked = ::lstat(path.c_str(), &at) == 0 && S_ISLNK(at.st_mode);
        Services::Get().log().Error("No facts exported: " + (linked ? path + " leads to " + end : path) +
                                    ", which is " + KindOfFile(st.st_mode) +
                                    "; the facts go only into a regular file or a new one, so it is not replaced");
        return say(1, "could not write the facts to " + path);
    }

    Services::Get().SetStorage(std::make_shared<ReadOnlyStorage>(dataDir));
    const facts::FactRecord& record = facts::FactRecord::GetInstance();
    using Outcome = facts::FactRecord::LoadOutcome;
    if (record.Loaded() == Outcome::Unreadable || record.Loaded() == Outcome::SetAside) {
        // A fresh record's table would be all zeros, as if nothing had been played.
        const platform::ReadResult file = Services::Get().storage().Read(record.Path());
        std::string why;
        if (file.status == platform::ReadStatus::Read)
            why = "is damaged (the game keeps it aside and starts a fresh one when it next starts)";
        else if (file.status == platform::ReadStatus::Failed)
            why = "cannot be read (" + file.error + ")";
        else
            why = "is " + (file.error.empty() ? std::string("not a file the game wrote") : file.error);
        return say(1, "no facts exported: the learning record " + record.Path() + " " + why);
    }
    const std::string csv = record.ToCsv();
    // No data folder of its own: the file goes exactly where it was asked for, no folder is made for it, and no
    // other file is touched.
    platform::FileStorage files("");
    const platform::WriteResult written = files.WriteTextAtomic(path, csv);
    if (!written.ok) {
        Services::Get().log().Error("No facts exported: " + written.error);
        return say(1, "could not write the facts to " + path);
    }
    Services::Get().log().Info("Facts written to " + path);
    return 0;
}

void Loop(platform::Engine& engine, platform::Backend& backend, const Options& o, std::uint64_t seed,
          double startedAt) {
    auto& log = Services::Get().log();
    constexpr float HEADLESS_STEP = 1.0f / 60.0f;
    constexpr float LONGEST_FRAME = 0.1f;  // after a stall, time jumps at most this far
    // F3 shows the same line --stats prints, on screen.
    bool showStats = false;
    FrameStats stats([&](const std::string& line) {
        if (o.stats) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
        if (showStats) engine.SetInfoText(line);
    });
    AutoplayOptions bot;
    bot.seed = seed;
    bot.wrongFirst = o.botErrors;
    bot.thinkMs = o.botThinkMs;
    std::uint64_t frames = 0;
    int botScreen = -1;
    double last = WallSeconds();
    while (!engine.QuitRequested()) {
        if (o.frames && frames >= *o.frames) break;
        const double now = WallSeconds();
        // Headless runs simulated time only, so a run is the same however fast the machine is.
        float dt = HEADLESS_STEP;
        if (!o.headless && frames > 0) dt = std::min(LONGEST_FRAME, static_cast<float>(now - last));
        last = now;
        const double cpu0 = FrameStats::ThreadCpuSeconds();
        // The bot lives on the current screen; a screen built by the last frame needs a new one.
        if (o.autoplay) InstallAutoplay(engine, bot, &botScreen);
        const std::uint64_t steps0 = engine.FixedStepCount();
        const double stepSeconds0 = engine.FixedStepSeconds();
        engine.Frame(dt);
        const double cpu = FrameStats::ThreadCpuSeconds() - cpu0;
        if (frames == 0)
            log.Info("First frame drawn " + std::to_string(static_cast<int>((WallSeconds() - startedAt) * 1000)) +
                     " ms after start");
        ++frames;
        backend.PaceFrame();
        if (engine.GetKeyDown(platform::Key::F3)) {
            showStats = !showStats;
            engine.SetInfoText(showStats ? "stats: measuring..." : "");
        }
        stats.Add(cpu, engine.FixedStepSeconds() - stepSeconds0, engine.FixedStepCount() - steps0, engine.FramesDrawn(),
                  WallSeconds());
    }
}

int Run(const Options& o) {
    const double startedAt = WallSeconds();
    Services& services = Services::Get();
    ServicesReset resetAtEnd;
    services.SetLog(std::make_shared<StderrLog>());
    auto& log = services.log();

    std::vector<std::string> ignored;
    const std::string dataDir = ChooseDataDirectory(o.dataDir, &ignored);
    for (const std::string& note : ignored) log.Warning(note);
    // Before the folder is prepared: an export only reads it, and never makes one.
    if (!o.exportFacts.empty()) return ExportFacts(dataDir, o.exportFacts);
    // A child can still play when the data folder is unusable; the progress then lasts only this run.
    const std::vector<std::string> problems = PrepareDataDirectory(dataDir, Game::PROGRESS_FILE_NAME);
    for (const std::string& problem : problems)
        log.Warning(problem + "; playing on, but progress will not be saved this time");
    if (!dataDir.empty())
        log.Info("Data folder " + dataDir + " (progress in " + dataDir + Game::PROGRESS_FILE_NAME + ")");

    const std::uint64_t seed = o.seed.value_or(SeedFromClock());
    services.SetRandom(std::make_shared<platform::SeededRandom>(seed));
    log.Info("Random seed " + std::to_string(seed) + " (replay with --seed " + std::to_string(seed) + ")");
    if (dataDir.empty()) {
        services.SetStorage(std::make_shared<platform::MemoryStorage>());
    } else {
        services.SetStorage(std::make_shared<platform::FileStorage>(dataDir));
        services.SetAnalytics(std::make_shared<platform::JsonlAnalytics>(dataDir));
    }
    auto ads = std::make_shared<platform::HouseAds>(!o.noAds);
    ads->SetTexts([](const std::string& key) { return MultiLangList::GetInstance().GetText(key); });
    services.SetAds(ads);
    // Before the backend: it makes the game's clips when its sound device opens.
    services.SetSounds(std::make_shared<GameSounds>());

    std::unique_ptr<platform::Backend> backend;
    if (o.headless) {
        backend = std::make_unique<platform::HeadlessBackend>(o.windowWidth, o.windowHeight);
    } else {
#if SUMFALL_HAVE_SDL
        platform::SdlBackend::Settings settings;
        settings.width = o.windowWidth;
        settings.height = o.windowHeight;
        settings.fullscreen = o.fullscreen;
        settings.reference = ReferenceDrawing(log);
        // The installed tree comes before the build's own folder, so an installed copy never uses a build's art.
        const std::string installed = InstalledAssetDirectory();
        settings.assetDir = platform::FindAssetDirectory(installed.empty() ? SUMFALL_ASSET_DIR : installed);
        if (settings.assetDir.empty())
            throw std::runtime_error(std::string("cannot find the game's art: no ") + platform::SdlBackend::SPRITE_DIR +
                                     " folder in $SUMFALL_ASSET_DIR, beside the program, in " +
                                     SUMFALL_INSTALLED_ASSET_DIR + " from it or in " + SUMFALL_ASSET_DIR);
        log.Info("Assets from " + settings.assetDir);
        settings.fontFile = platform::FindFontFile(settings.assetDir, SUMFALL_SYSTEM_FONT);
        if (settings.fontFile.empty())
            throw std::runtime_error("cannot find the font: neither " + settings.assetDir + "/" +
                                     platform::SdlBackend::FONT_FILE + " nor " + SUMFALL_SYSTEM_FONT +
                                     " is there (install fonts-dejavu-core)");
        log.Info("Font from " + settings.fontFile);
        backend = std::make_unique<platform::SdlBackend>(settings);
#else
        std::fprintf(stderr, "sumfall: this build has no window; run it with --headless\n");
        return 1;
#endif
    }

    int status = 0;
    {
        platform::Engine engine(*backend);
        platform::Engine* e = &engine;
        engine.SetOverlay(ads.get());
        // A frame that looks like the last one is not drawn again, so a still screen costs almost nothing.
        engine.alwaysDraw = o.headless;
        auto quit = [e] { e->RequestQuit(); };
#if SUMFALL_HAVE_SDL
        if (TheSdl(backend.get())) {
            services.SetApp(std::make_shared<platform::SdlApp>(quit));
            services.SetShare(std::make_shared<platform::SdlShare>());
            services.SetTextExport(std::make_shared<platform::SdlTextExport>());
        } else
#endif
        {
            services.SetApp(std::make_shared<HeadlessApp>(quit));
            services.SetShare(std::make_shared<HeadlessShare>());
        }

        screens::RegisterShowcaseScreen(engine);
        // The command line lets through only the names of ScreenNames(), so a refusal here is a fault.
        struct ClockReset {
            ~ClockReset() { facts::FactRecord::GetInstance().SetClock(nullptr); }
        } clockReset;
        if (o.headless) {
            facts::FactRecord& record = facts::FactRecord::GetInstance();
            record.SetClock(std::make_shared<EngineFactClock>(engine, record.LatestMs()));
        }
        const Started started = StartGame(engine, {o.language, o.stage, o.screen, o.practice});
        if (!started.problem.empty()) throw std::logic_error(started.problem);

        Loop(engine, *backend, o, seed, startedAt);
        if (!o.screenshot.empty()) {
            if (!backend->SaveScreenshot(o.screenshot)) {
                std::fprintf(stderr, "sumfall: could not write the screenshot %s\n", o.screenshot.c_str());
                status = 1;
            } else {
                log.Info("Screenshot written to " + o.screenshot);
            }
        }
    }
    // The engine is gone: nothing may reach it through the app service any more.
    services.ResetToDefaults();
    return status;
}

}  // namespace

int RunApp(int argc, char** argv) {
    const ParseResult parsed = ParseCommandLine(argc, argv);
    if (const auto* error = std::get_if<CommandLineError>(&parsed)) {
        std::fprintf(stderr, "sumfall: %s\n\n%s", error->message.c_str(), UsageText().c_str());
        return 2;
    }
    const Options& options = std::get<Options>(parsed);
    if (options.showHelp) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("sumfall %s\n", platform::build::VERSION);
        return 0;
    }
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sumfall: %s\n", e.what());
        return 1;
    }
}

}  // namespace sumfall::app
