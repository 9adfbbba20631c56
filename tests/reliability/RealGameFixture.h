#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/FileStorage.h"
#include "platform/Services.h"
#include "platform/headless/HeadlessBackend.h"

#include "game/Game.h"
#include "lang/MultiLangList.h"
#include "screens/Screens.h"

namespace sumfall::testing {

// Keeps counts, the first lines, the first errors and the latest lines only: runs of hundreds of thousands of
// frames must not grow the journal without end.
class CountingLog : public platform::Log {
public:
    static constexpr std::size_t KEPT = 64;
    void Write(platform::LogLevel level, const std::string& message) override {
        ++counts[static_cast<int>(level)];
        if (kept.size() < KEPT) kept.push_back(message);
        if (level == platform::LogLevel::Error && errors.size() < KEPT) errors.push_back(message);
        latest.push_back(message);
        if (latest.size() > 16) latest.erase(latest.begin());
    }
    [[nodiscard]] int Count(platform::LogLevel level) const { return counts[static_cast<int>(level)]; }
    int counts[3] = {0, 0, 0};
    std::vector<std::string> kept;
    std::vector<std::string> errors;
    std::vector<std::string> latest;
};

// The whole game as a player's machine runs it, minus the window: real screens, the progress file on disk in
// a fresh temporary folder, a seeded random source.
class RealGameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Services::Get().ResetToDefaults();
        std::string pattern = (std::filesystem::temp_directory_path() / "sumfall-reliability-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        log = std::make_shared<CountingLog>();
        platform::Services::Get().SetLog(log);
        platform::Services::Get().random().Seed(seed);
        storage = std::make_shared<platform::FileStorage>((root / "data").string());
        platform::Services::Get().SetStorage(storage);
        Game::ResetInstanceForTests();
        MultiLangList::ResetInstanceForTests();
        backend = std::make_unique<platform::HeadlessBackend>(540, 960);
        engine = std::make_unique<platform::Engine>(*backend);
        screens::RegisterScreens(*engine);
    }
    void TearDown() override {
        engine.reset();
        platform::Services::Get().ResetToDefaults();
        Game::ResetInstanceForTests();
        MultiLangList::ResetInstanceForTests();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    std::uint64_t seed = 11;
    std::filesystem::path root;
    std::shared_ptr<CountingLog> log;
    std::shared_ptr<platform::FileStorage> storage;
    std::unique_ptr<platform::HeadlessBackend> backend;
    std::unique_ptr<platform::Engine> engine;
};

}  // namespace sumfall::testing
