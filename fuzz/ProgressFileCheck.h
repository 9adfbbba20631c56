#pragma once

#include <climits>
#include <memory>
#include <string>
#include <string_view>

#include "platform/MemoryStorage.h"
#include "platform/Services.h"

#include "game/Game.h"

namespace sumfall::fuzz {

// What the progress file's bytes mean, written out plainly: the first line (after a byte-order mark, up to a
// line feed or carriage return), blanks around it, an optional '+', decimal digits of a number from 1 up.
// 0 for an empty file (a first run), -1 for anything else (damaged), a blank first line too.
inline long long ExpectedProgress(std::string_view text) {
    if (text.empty()) return 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    text = text.substr(0, text.find_first_of("\r\n"));
    if (text.empty()) return -1;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return -1;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
        if (value > INT_MAX) return -1;
    }
    return value >= 1 ? value : -1;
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
    std::string problem;
    const int progress = game.GetUserProgress();
    if (progress != (expected > 0 ? expected : 1))
        problem = "read " + std::to_string(progress) + ", expected " + std::to_string(expected);
    else if (expected == 0 && storage->files_[path] != "1")
        problem = "a first run left '" + storage->files_[path] + "' in the file";
    else if (expected != 0 && storage->files_[path] != bytes)
        problem = "reading changed the file";
    else if ((expected < 0) != (log->lines > 0))
        problem = expected < 0 ? "a damaged file went unmentioned in the log" : "a good file was logged about";
    else if (game.GetUserProgress() != progress)
        problem = "the second read differs";
    else {
        game.SaveUserProgress(2);
        const std::string saved = std::to_string(progress > 2 ? progress : 2);
        if (storage->files_[path] != saved) problem = "saving 2 wrote '" + storage->files_[path] + "'";
    }
    Game::ResetInstanceForTests();
    services.ResetToDefaults();
    return problem;
}

}  // namespace sumfall::fuzz
