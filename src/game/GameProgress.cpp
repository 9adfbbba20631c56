// The progress file: the highest open stage as decimal digits, nothing else.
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

Game::ProgressRead Game::ReadProgressFile() const {
    auto& storage = platform::Services::Get().storage();
    if (!storage.Exists(userProgressPath)) return {1, true};

    std::string content;
    if (!storage.ReadText(userProgressPath, content)) {
        platform::Services::Get().log().Warning("Cannot read the progress file " + userProgressPath +
                                                "; starting from stage 1 until the next save");
        return {1, false};
    }
    const std::string_view line = FirstLine(content);
    if (line.empty()) return {1, true};

    int stage = 0;
    // Below 1 no stage would be open; a damaged file must not lock the player out of the game.
    if (!ParseInt32(line, stage) || stage < 1) {
        platform::Services::Get().log().Warning(
            "The progress file " + userProgressPath +
            " holds no valid stage number; starting from stage 1 until the next save");
        return {1, false};
    }
    return {stage, false};
}

int Game::GetUserProgress() {
    if (userStage != 0) return userStage;
    const ProgressRead read = ReadProgressFile();
    userStage = read.stage;
    if (read.firstRun) SaveUserProgress(1);
    return userStage;
}

void Game::SaveUserProgress(int stage) {
    // Not read yet in this run: take the saved progress first, so a save can never lower it.
    if (userStage == 0) userStage = ReadProgressFile().stage;
    if (userStage < stage) userStage = stage;

    const platform::WriteResult result =
        platform::Services::Get().storage().WriteTextAtomic(userProgressPath, std::to_string(userStage));
    if (!result.ok) {
        // The raised progress stays in memory for this run and the next save tries again.
        platform::Services::Get().log().Error("Cannot save the progress to " + userProgressPath + ": " + result.error);
    }
}

}  // namespace sumfall
