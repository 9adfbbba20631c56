#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/SoundBank.h"

namespace sumfall::platform {

// Uniform integers in [a, b); a when the bounds are equal. Seedable so a run can be replayed.
class Random {
public:
    virtual ~Random() = default;
    [[nodiscard]] virtual int Range(int a, int b) = 0;
    [[nodiscard]] virtual float Range(float a, float b) = 0;
    virtual void Seed(std::uint64_t seed) = 0;
};

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    virtual ~Log() = default;
    virtual void Write(LogLevel level, const std::string& message) = 0;
    void Info(const std::string& m) { Write(LogLevel::Info, m); }
    void Warning(const std::string& m) { Write(LogLevel::Warning, m); }
    void Error(const std::string& m) { Write(LogLevel::Error, m); }
};

// Result of a write that must not tear the file it replaces.
struct WriteResult {
    bool ok = false;
    std::string error;  // empty when ok
};

enum class ReadStatus {
    Read,      // text holds the whole file
    Missing,   // nothing at all at the path
    TooLarge,  // a file bigger than anything the game writes
    NotAFile,  // a FIFO, a device, a folder, a link to nothing: nothing the game wrote
    Failed,    // a file that exists but cannot be read (permissions, I/O); it may hold anything
};

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string text;   // the bytes when Read; when TooLarge, its beginning where the storage gives it
    std::string error;  // what was found or what failed, for the log; empty when Read or Missing
};

class Storage {
public:
    virtual ~Storage() = default;
    // The text the game's file names are appended to: on the desktop the data folder with its trailing
    // separator, so "PlayerProgress.txt" lands inside it.
    [[nodiscard]] virtual std::string PersistentDataPath() const = 0;
    // The whole file; never blocks, whatever stands at the path.
    [[nodiscard]] virtual ReadResult Read(const std::string& path) const = 0;
    // True with the bytes only when the file could be read whole.
    [[nodiscard]] bool ReadText(const std::string& path, std::string& out) const {
        ReadResult r = Read(path);
        out = r.status == ReadStatus::Read ? std::move(r.text) : std::string();
        return r.status == ReadStatus::Read;
    }
    // Temporary file beside the target, flushed, renamed over it: the old content stays whole on failure.
    [[nodiscard]] virtual WriteResult WriteTextAtomic(const std::string& path, const std::string& text) = 0;
    // Deletes the file; ok when nothing was there.
    [[nodiscard]] virtual WriteResult Remove(const std::string& path) = 0;

    // Held while a copy of the game reads, merges and writes back a file that other copies may write too.
    class Lock {
    public:
        virtual ~Lock() = default;
    };
    // Waits until no other copy of the game holds the data folder, then holds it while the result lives (an
    // flock on the folder on the desktop). Null where the platform has nothing to hold: the merge still runs.
    [[nodiscard]] virtual std::unique_ptr<Lock> LockFolder() { return nullptr; }

    // Keeps the text of a damaged file beside it under a name of its own (path + ".damaged-YYYYMMDD-N"),
    // never over a file already there, with the permissions of the file at path where there is one. The
    // name used comes back in keptAs.
    struct SetAsideResult {
        bool ok = false;
        std::string keptAs;
        std::string error;  // empty when ok
    };
    [[nodiscard]] virtual SetAsideResult SetAside(const std::string& path, const std::string& text);
    // What cannot be copied aside (a FIFO, a device or a socket where a file should be, a file too large to
    // read) is moved aside whole under such a name instead, never over anything there, so the game's own file
    // can be written in its place. Not where the platform has no such thing: refused, and nothing moves.
    [[nodiscard]] virtual SetAsideResult MoveAside(const std::string& path) {
        return {false, {}, "nothing can be moved aside here: " + path};
    }
};

class App {
public:
    virtual ~App() = default;
    [[nodiscard]] virtual std::string Version() const = 0;
    virtual void OpenURL(const std::string& url) = 0;
    virtual void Quit() = 0;
};

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void CustomEvent(const std::string& name, const std::map<std::string, int>& values) = 0;
};

enum class ShowResult { Failed, Skipped, Finished };

class AdsListener {
public:
    virtual ~AdsListener() = default;
    virtual void OnAdReady(const std::string& placementId) = 0;
    virtual void OnAdError(const std::string& message) = 0;
    virtual void OnAdStart(const std::string& placementId) = 0;
    virtual void OnAdFinish(const std::string& placementId, ShowResult result) = 0;
};

class Ads {
public:
    virtual ~Ads() = default;
    virtual void AddListener(AdsListener* listener) = 0;
    virtual void RemoveListener(AdsListener* listener) = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    [[nodiscard]] virtual bool IsReady(const std::string& placementId) const = 0;
    virtual void Show(const std::string& placementId) = 0;
    // True while an ad covers the game; the engine suspends the screen beneath it.
    [[nodiscard]] virtual bool IsShowing() const { return false; }
};

enum class ShareOutcome { Unknown, Shared, NotShared };

// The platform's share sheet (a class of its own name could not have a Share operation).
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    using ResultCallback = std::function<void(ShareOutcome outcome, const std::string& targetApp)>;
    virtual void Share(const std::string& subject, const std::string& text, ResultCallback onResult) = 0;
};

enum class ExportOutcome { Copied, Downloaded, Failed };

struct ExportResult {
    ExportOutcome outcome = ExportOutcome::Failed;
    std::string error;  // why it failed, for the log; empty otherwise
};

// Hands a text out of the game to the player: the desktop's clipboard, the browser's downloads.
class TextExport {
public:
    virtual ~TextExport() = default;
    // fileName names the text where it becomes a file (a download); the clipboard ignores it.
    [[nodiscard]] virtual ExportResult Export(const std::string& fileName, const std::string& text) = 0;
};

// The services in force. Every slot always holds a usable implementation: neutral ones until the app
// or a test installs its own.
class Services {
public:
    static Services& Get();

    Random& random();
    Log& log();
    Storage& storage();
    App& app();
    Analytics& analytics();
    Ads& ads();
    ShareSheet& share();
    TextExport& textExport();
    // The game's clips for the backends (read when a backend opens its sound device); none by default.
    const SoundBank& sounds();

    void SetRandom(std::shared_ptr<Random> s) { random_ = std::move(s); }
    void SetLog(std::shared_ptr<Log> s) { log_ = std::move(s); }
    void SetStorage(std::shared_ptr<Storage> s) { storage_ = std::move(s); }
    void SetApp(std::shared_ptr<App> s) { app_ = std::move(s); }
    void SetAnalytics(std::shared_ptr<Analytics> s) { analytics_ = std::move(s); }
    void SetAds(std::shared_ptr<Ads> s) { ads_ = std::move(s); }
    void SetShare(std::shared_ptr<ShareSheet> s) { share_ = std::move(s); }
    void SetTextExport(std::shared_ptr<TextExport> s) { textExport_ = std::move(s); }
    void SetSounds(std::shared_ptr<SoundBank> s) { sounds_ = std::move(s); }

    // Back to the neutral implementations (tests start from here).
    void ResetToDefaults();

private:
    Services();
    std::shared_ptr<Random> random_;
    std::shared_ptr<Log> log_;
    std::shared_ptr<Storage> storage_;
    std::shared_ptr<App> app_;
    std::shared_ptr<Analytics> analytics_;
    std::shared_ptr<Ads> ads_;
    std::shared_ptr<ShareSheet> share_;
    std::shared_ptr<TextExport> textExport_;
    std::shared_ptr<SoundBank> sounds_;
};

}  // namespace sumfall::platform
