#pragma once

#include <climits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MemoryStorage.h"
#include "platform/Services.h"

#include "game/Game.h"

namespace sumfall::fuzz {

// What the progress file's bytes mean, written out plainly: after a byte-order mark, the first line (lines end at
// a line feed or carriage return) that is, blanks and NULs around it aside, an optional '+' and the decimal digits
// of a number from 1 up. 0 for an empty file (a first run), -1 when no line is such a number (damaged).
inline long long ExpectedProgress(std::string_view text) {
    if (text.empty()) return 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\0'; };
    for (;;) {
        const std::size_t end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        while (!line.empty() && blank(line.front())) line.remove_prefix(1);
        while (!line.empty() && blank(line.back())) line.remove_suffix(1);
        if (!line.empty() && line.front() == '+') line.remove_prefix(1);
        long long value = line.empty() ? -1 : 0;
        for (char c : line) {
            if (c < '0' || c > '9' || value > INT_MAX) {
                value = -1;
                break;
            }
            value = value * 10 + (c - '0');
        }
        if (value >= 1 && value <= INT_MAX) return value;
        if (end == std::string_view::npos) return -1;
        text.remove_prefix(end + 1);
    }
}

class QuietLog : public platform::Log {
public:
    void Write(platform::LogLevel, const std::string&) override { ++lines; }
    int lines = 0;
};

// Runs the game's progress reading and a save over the file's bytes; empty when all went as it should, else
// what went wrong.
inline std::string CheckProgressFile(const std::string& bytes) {
    auto& services = platform::Services::Get();
    services.ResetToDefaults();
    auto storage = std::make_shared<platform::MemoryStorage>("/data/sumfall");
    auto log = std::make_shared<QuietLog>();
    services.SetStorage(storage);
    services.SetLog(log);
    Game::ResetInstanceForTests();
    Game& game = Game::GetInstance();
    const std::string path = game.UserProgressPath();
    storage->files_[path] = bytes;

    const long long expected = ExpectedProgress(bytes);
    // Not the plain number the game writes (an empty file is a first run).
    // "-1" spells the number that stands for "damaged", but is no stage the game writes.
    const bool damaged = expected < 0 || (expected > 0 && bytes != std::to_string(expected));
    std::string problem;
    const int progress = game.GetUserProgress();
    if (progress != (expected > 0 ? expected : 1))
        problem = "read " + std::to_string(progress) + ", expected " + std::to_string(expected);
    else if (expected == 0 && storage->files_[path] != "1")
        problem = "a first run left '" + storage->files_[path] + "' in the file";
    else if (expected != 0 && storage->files_[path] != bytes)
        problem = "reading changed the file";
    else if (damaged != (log->lines > 0))
        problem = damaged ? "a damaged file went unmentioned in the log" : "a good file was logged about";
    else if (game.GetUserProgress() != progress)
        problem = "the second read differs";
    else {
        game.SaveUserProgress(2);
        const std::string saved = std::to_string(progress > 2 ? progress : 2);
        // Anything but the plain number is kept aside, once, before it is written over.
        std::vector<std::string> kept;
        for (const auto& [name, text] : storage->files_)
            if (name.rfind(path + ".damaged-", 0) == 0) kept.push_back(text);
        if (storage->files_[path] != saved)
            problem = "saving 2 wrote '" + storage->files_[path] + "'";
        else if (kept.size() != (damaged ? 1u : 0u) || (damaged && kept[0] != bytes))
            problem = std::to_string(kept.size()) + " copies kept aside, expected " + (damaged ? "1" : "0");
    }
    Game::ResetInstanceForTests();
    services.ResetToDefaults();
    return problem;
}

}  // namespace sumfall::fuzz
