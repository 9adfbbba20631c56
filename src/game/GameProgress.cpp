// The progress file: the highest open stage as decimal digits, nothing else. Anything else in its place is
// damage: the stage it still shows (its first line holding one) is played, and its text is kept aside under a
// name of its own before the next save writes the plain number over it.
#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Services.h"

#include "game/Game.h"

namespace sumfall {

namespace {

// A NUL counts as a blank: a file cut short by a crash is often padded with them.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\0'; }

// A decimal 32-bit integer with optional blanks around it and an optional sign; false for anything else.
bool ParseInt32(std::string_view s, int& out) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return false;
    }
    if (s.empty()) return false;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || ptr != s.data() + s.size()) return false;
    out = value;
    return true;
}

// Exactly what SaveUserProgress writes: std::to_string of a stage from 1 up.
bool IsPlainStage(std::string_view text, int& stage) {
    if (text.empty() || text.front() == '0') return false;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    return ParseInt32(text, stage) && stage >= 1;
}

// The first line of a damaged file that holds a stage number (1 or more); false when none does.
bool FirstStageLine(std::string_view text, int& stage) {
    constexpr std::string_view BOM = "\xEF\xBB\xBF";
    if (text.substr(0, BOM.size()) == BOM) text.remove_prefix(BOM.size());
    while (!text.empty()) {
        const auto end = text.find_first_of("\r\n");
        const std::string_view line = end == std::string_view::npos ? text : text.substr(0, end);
        int value = 0;
        if (ParseInt32(line, value) && value >= 1) {
            stage = value;
            return true;
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return false;
}

}  // namespace

Game::ProgressRead Game::ReadProgressFile(const std::string& path) {
    using Kind = ProgressRead::Kind;
    using platform::ReadStatus;
    platform::ReadResult file = platform::Services::Get().storage().Read(path);
    auto found = [](Kind kind, int stage, std::string problem) {
        ProgressRead read;
        read.kind = kind;
        read.stage = stage;
        read.problem = std::move(problem);
        return read;
    };
    switch (file.status) {
        case ReadStatus::Missing:
            return found(Kind::FirstRun, 1, {});
        case ReadStatus::Failed:
            return found(Kind::Unreadable, 1, "cannot be read (" + file.error + ")");
        case ReadStatus::NotAFile:
            // Nothing to read and nothing to keep (a FIFO is never opened).
            return found(Kind::Damaged, 1, "is " + file.error);
        case ReadStatus::TooLarge:
        case ReadStatus::Read:
            break;
    }
    // Only a file with nothing in it is a first run; a blank first line with more after it is damage.
    if (file.status == ReadStatus::Read && file.text.empty()) return found(Kind::FirstRun, 1, {});
    int stage = 0;
    if (file.status == ReadStatus::Read && IsPlainStage(file.text, stage)) return found(Kind::Stage, stage, {});

    ProgressRead read;
    read.keepAside = true;
    read.partial = file.status == ReadStatus::TooLarge;
    read.problem = read.partial ? "is " + file.error : "holds more than a stage number";
    if (FirstStageLine(file.text, stage)) {
        // What it still says is the player's progress: a damaged file never lowers it.
        read.kind = Kind::Stage;
        read.stage = stage;
    } else {
        // Below 1 no stage would be open; a damaged file must not lock the player out of the game.
        read.kind = Kind::Damaged;
        read.stage = 1;
        read.problem =
            read.partial ? read.problem + " with no valid stage number at its start" : "holds no valid stage number";
    }
    read.text = std::move(file.text);
    return read;
}

bool Game::KeepDamagedAside(const std::string& path, const ProgressRead& read, std::string& error) {
    if (!read.keepAside) return true;
    const platform::Storage::SetAsideResult kept = platform::Services::Get().storage().SetAside(path, read.text);
    if (!kept.ok) {
        error = "the file there " + read.problem + " and could not be kept aside (" + kept.error + ")";
        return false;
    }
    // A warning when the stage could not be read from it (that was said already); only information when it
    // could: nothing of the player's progress was lost, and the text is there for whoever wants it.
    const std::string line =
        "The progress file " + path + " " + read.problem + "; " +
        (read.partial ? "its first " + std::to_string(read.text.size()) + " bytes are" : std::string("it is")) +
        " kept as " + kept.keptAs + " before the progress is written over it";
    auto& log = platform::Services::Get().log();
    log.Write(read.kind == ProgressRead::Kind::Stage ? platform::LogLevel::Info : platform::LogLevel::Warning, line);
    return true;
}

int Game::MoveOldProgressFile() {
    using Kind = ProgressRead::Kind;
    if (oldProgressPath.empty()) return 0;
    auto& storage = platform::Services::Get().storage();
    auto& log = platform::Services::Get().log();
    if (storage.Read(oldProgressPath).status == platform::ReadStatus::Missing) return 0;
    // Another copy of the game may be saving or moving at the same moment.
    const auto lock = storage.LockFolder();
    const ProgressRead old = ReadProgressFile(oldProgressPath);
    if (old.kind == Kind::FirstRun) {
        // An empty file holds nothing to keep.
        const platform::WriteResult removed = storage.Remove(oldProgressPath);
        if (removed.ok)
            log.Info("Removed the empty progress file " + oldProgressPath + " of an earlier version");
        else
            log.Warning(removed.error);
        return 0;
    }
    if (old.kind != Kind::Stage) {
        log.Warning("The progress file " + oldProgressPath + " of an earlier version " + old.problem +
                    "; it is left where it is");
        return 0;
    }
    // A damaged old file is kept aside before it goes; one that cannot be stays where it is.
    auto removeOld = [&](const std::string& note) {
        std::string error;
        if (!KeepDamagedAside(oldProgressPath, old, error)) {
            log.Warning("The progress file " + oldProgressPath +
                        " of an earlier version is left where it is: " + error);
            return;
        }
        const platform::WriteResult removed = storage.Remove(oldProgressPath);
        if (removed.ok)
            log.Info(note);
        else
            log.Warning(removed.error + "; it is removed once the moved copy holds as much");
    };
    const ProgressRead now = ReadProgressFile(userProgressPath);
    if (now.kind == Kind::Stage && now.stage >= old.stage) {
        removeOld("Removed the progress file " + oldProgressPath + " of an earlier version (stage " +
                  std::to_string(old.stage) + "): " + userProgressPath + " already holds stage " +
                  std::to_string(now.stage));
        return 0;
    }
    // Whatever cannot be read in the new place may hold more; the old file stays until it can be compared.
    if (now.kind == Kind::Unreadable) return old.stage;
    std::string error;
    platform::WriteResult moved{false, {}};
    if (!KeepDamagedAside(userProgressPath, now, error))
        moved.error = error;
    else
        moved = storage.WriteTextAtomic(userProgressPath, std::to_string(old.stage));
    if (!moved.ok) {
        log.Warning("Cannot move the progress file " + oldProgressPath + " into the data folder: " + moved.error +
                    "; its stage " + std::to_string(old.stage) + " is played this time and the move tried again");
        return old.stage;
    }
    removeOld("Moved the progress (stage " + std::to_string(old.stage) + ") from " + oldProgressPath + " to " +
              userProgressPath + " in the data folder");
    return old.stage;
}

int Game::FirstProgressRead(bool& firstRun) {
    using Kind = ProgressRead::Kind;
    const int moved = MoveOldProgressFile();
    const ProgressRead read = ReadProgressFile(userProgressPath);
    auto& log = platform::Services::Get().log();
    if (read.kind == Kind::Damaged)
        log.Warning("The progress file " + userProgressPath + " " + read.problem +
                    "; starting from stage 1 until the next save" +
                    (read.keepAside ? ", which keeps the file aside first" : ""));
    else if (read.kind == Kind::Stage && read.keepAside)
        log.Info("The progress file " + userProgressPath + " " + read.problem + "; stage " +
                 std::to_string(read.stage) + " read from it is played, and the next save keeps the file aside first");
    else if (read.kind == Kind::Unreadable)
        log.Warning("The progress file " + userProgressPath + " " + read.problem + "; starting from stage " +
                    std::to_string(std::max(1, moved)) + ", and the file is not replaced while it cannot be read");
    firstRun = read.kind == Kind::FirstRun;
    return std::max(read.stage, moved);
}

int Game::GetUserProgress() {
    if (userStage != 0) return userStage;
    bool firstRun = false;
    userStage = FirstProgressRead(firstRun);
    if (firstRun) SaveUserProgress(1);
    return userStage;
}

void Game::SaveUserProgress(int stage) {
    using Kind = ProgressRead::Kind;
    // Not read yet in this run: take the saved progress first, so a save can never lower it.
    if (userStage == 0) {
        bool firstRun = false;
        userStage = FirstProgressRead(firstRun);
    }
    if (userStage < stage) userStage = stage;

    auto& storage = platform::Services::Get().storage();
    // No other copy of the game writes between this read and this write, so neither undoes the other.
    const auto lock = storage.LockFolder();
    // Read again: another copy of the game, or a synced folder, may have raised it since.
    const ProgressRead now = ReadProgressFile(userProgressPath);
    if (now.kind == Kind::Stage && now.stage > userStage) userStage = now.stage;
    auto& log = platform::Services::Get().log();
    if (now.kind == Kind::Unreadable) {
        // The raised progress stays in memory for this run and the next save tries again.
        log.Error("Cannot save the progress to " + userProgressPath + ": the file there " + now.problem +
                  " and may hold a later stage, so it is left as it is");
        return;
    }
    if (std::string error; !KeepDamagedAside(userProgressPath, now, error)) {
        log.Error("Cannot save the progress to " + userProgressPath + ": " + error + ", so it is left as it is");
        return;
    }
    const platform::WriteResult result = storage.WriteTextAtomic(userProgressPath, std::to_string(userStage));
    if (!result.ok) log.Error("Cannot save the progress to " + userProgressPath + ": " + result.error);
}

}  // namespace sumfall
