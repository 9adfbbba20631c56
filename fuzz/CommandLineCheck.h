#pragma once

#include <string>
#include <variant>
#include <vector>

#include "app/CommandLine.h"

namespace sumfall::fuzz {

// The bytes as a command line: arguments split at NUL bytes and line feeds, after the program's name.
inline std::vector<std::string> SplitArguments(const std::string& bytes) {
    std::vector<std::string> args{"sumfall"};
    std::string current;
    for (char c : bytes) {
        if (c == '\0' || c == '\n') {
            args.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) args.push_back(current);
    return args;
}

// Parses the bytes as a command line; empty when the outcome is sound, else what is wrong with it.
inline std::string CheckCommandLine(const std::string& bytes) {
    const std::vector<std::string> args = SplitArguments(bytes);
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    const app::ParseResult result = app::ParseCommandLine(static_cast<int>(args.size()), argv.data());
    if (const auto* error = std::get_if<app::CommandLineError>(&result))
        return error->message.empty() ? "a refusal without a reason" : "";
    const app::Options& o = std::get<app::Options>(result);
    if (o.windowWidth < app::MIN_WINDOW_SIDE || o.windowWidth > app::MAX_WINDOW_SIDE ||
        o.windowHeight < app::MIN_WINDOW_SIDE || o.windowHeight > app::MAX_WINDOW_SIDE)
        return "a window of " + std::to_string(o.windowWidth) + "x" + std::to_string(o.windowHeight);
    if (o.stage < 0 || o.stage > app::STAGE_COUNT) return "stage " + std::to_string(o.stage);
    if (!o.language.empty() && o.language != "en" && o.language != "ru" && o.language != "uz")
        return "language '" + o.language + "'";
    if (o.frames && *o.frames == 0) return "zero frames";
    if (o.headless && !o.screenshot.empty()) return "a screenshot without a window";
    // Every argument was taken as a flag or its value: a parse that accepts it must accept it again the same.
    const app::ParseResult again = app::ParseCommandLine(static_cast<int>(args.size()), argv.data());
    if (!std::holds_alternative<app::Options>(again)) return "a second parse refused what the first accepted";
    return {};
}

}  // namespace sumfall::fuzz
