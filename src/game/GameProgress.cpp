// The progress file: the highest open stage as decimal digits, nothing else.
#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "platform/Services.h"

#include "game/Game.h"

namespace sumfall {

namespace {

std::string_view FirstLine(std::string_view text) {
    constexpr std::string_view BOM = "\xEF\xBB\xBF";
    if (text.substr(0, BOM.size()) == BOM) text.remove_prefix(BOM.size());
    const auto end = text.find_first_of("\r\n");
    return end == std::string_view::npos ? text : text.substr(0, end);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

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

}  // namespace

Game::ProgressRead Game::ReadProgressFile(const std::string& path) {
    using Kind = ProgressRead::Kind;
    using platform::ReadStatus;
    const platform::ReadResult file = platform::Services::Get().storage().Read(path);
    switch (file.status) {
        case ReadStatus::Missing:
            return {Kind::FirstRun, 1, {}};
        case ReadStatus::Failed:
            return {Kind::Unreadable, 1, "cannot be read (" + file.error + ")"};
        case ReadStatus::NotAFile:
        case ReadStatus::TooLarge:
            return {Kind::Damaged, 1, "is " + file.error};
        case ReadStatus::Read:
            break;
    }
    // Only a file with nothing in it is a first run; a blank first line with more after it is damage.
    if (file.text.empty()) return {Kind::FirstRun, 1, {}};
    int stage = 0;
    // Below 1 no stage would be open; a damaged file must not lock the player out of the game.
    if (!ParseInt32(FirstLine(file.text), stage) || stage < 1) return {Kind::Damaged, 1, "holds no valid stage number"};
    return {Kind::Stage, stage, {}};
}

int Game::MoveOldProgressFile() {
    using Kind = ProgressRead::Kind;
    if (oldProgressPath.empty()) return 0;
    auto& storage = platform::Services::Get().storage();
    auto& log = platform::Services::Get().log();
    if (storage.Read(oldProgressPath).status == platform::ReadStatus::Missing) return 0;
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
    const ProgressRead now = ReadProgressFile(userProgressPath);
    if (now.kind == Kind::Stage && now.stage >= old.stage) {
        const platform::WriteResult removed = storage.Remove(oldProgressPath);
        if (removed.ok)
            log.Info("Removed the progress file " + oldProgressPath + " of an earlier version (stage " +
                     std::to_string(old.stage) + "): " + userProgressPath + " already holds stage " +
                     std::to_string(now.stage));
        else
            log.Warning(removed.error);
        return 0;
    }
    // Whatever cannot be read in the new place may hold more; the old file stays until it can be compared.
    if (now.kind == Kind::Unreadable) return old.stage;
    const platform::WriteResult moved = storage.WriteTextAtomic(userProgressPath, std::to_string(old.stage));
    if (!moved.ok) {
        log.Warning("Cannot move the progress file " + oldProgressPath + " into the data folder: " + moved.error +
                    "; its stage " + std::to_string(old.stage) + " is played this time and the move tried again");
        return old.stage;
    }
    const platform::WriteResult removed = storage.Remove(oldProgressPath);
    log.Info("Moved the progress (stage " + std::to_string(old.stage) + ") from " + oldProgressPath + " to " +
             userProgressPath + " in the data folder");
    if (!removed.ok) log.Warning(removed.error + "; it is removed once the moved copy holds as much");
    return old.stage;
}

int Game::FirstProgressRead(bool& firstRun) {
    using Kind = ProgressRead::Kind;
    const int moved = MoveOldProgressFile();
    const ProgressRead read = ReadProgressFile(userProgressPath);
    auto& log = platform::Services::Get().log();
    if (read.kind == Kind::Damaged)
        log.Warning("The progress file " + userProgressPath + " " + read.problem +
                    "; starting from stage 1 until the next save");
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
    const platform::WriteResult result =
        platform::Services::Get().storage().WriteTextAtomic(userProgressPath, std::to_string(userStage));
    if (!result.ok) log.Error("Cannot save the progress to " + userProgressPath + ": " + result.error);
}

}  // namespace sumfall
