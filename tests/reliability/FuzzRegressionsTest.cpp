// The fuzz targets' checks over their committed seeds and every input that once broke them, so a fixed crash
// stays fixed in the ordinary test run too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "CommandLineCheck.h"
#include "FactsFileCheck.h"
#include "ProgressFileCheck.h"

namespace sumfall::testing {
namespace {

namespace fs = std::filesystem;

// Returns how many files were checked over both folders. A failed check is a non-fatal EXPECT, so
// the remaining inputs still run and count.
int Replay(const std::string& target, const std::function<std::string(const std::string&)>& check) {
    int inputs = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path dir = fs::path(SUMFALL_FUZZ_DIR) / kind / target;
        // Either folder may be absent for a target; iterating a missing one would throw.
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (!entry.is_regular_file() || entry.path().filename() == "README.md") continue;
            // Binary mode keeps line ends and odd bytes exactly as stored.
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            // A check answers with an empty string when all is well, otherwise with the text the
            // failure shows.
            EXPECT_EQ(check(bytes), "") << entry.path();
            ++inputs;
        }
    }
    return inputs;
}

TEST(FuzzRegressionsTest, ProgressFileInputsReadAndSaveAsTheFormatSays) {
    // A count of 0 means no input was found, which would otherwise pass unnoticed.
    EXPECT_GT(Replay("progress_file", fuzz::CheckProgressFile), 0) << "no seeds under " SUMFALL_FUZZ_DIR;
}

TEST(FuzzRegressionsTest, CommandLineInputsAreTakenOrRefusedWithAReason) {
    EXPECT_GT(Replay("command_line", fuzz::CheckCommandLine), 0) << "no seeds under " SUMFALL_FUZZ_DIR;
}

TEST(FuzzRegressionsTest, FactsFileInputsAreTakenWholeOrSetAsideAndPlayGoesOn) {
    EXPECT_GT(Replay("facts_file", fuzz::CheckFactsFile), 0) << "no seeds under " SUMFALL_FUZZ_DIR;
}

// The checks themselves must catch what they are there for.
TEST(FuzzRegressionsTest, TheProgressOracleReadsTheFormat) {
    // Empty text expects 0, text without a usable number -1. Unusable lines are passed over, so
    // "x\n0\n9" gives 9; 2147483647 is still taken, one more is not.
    const std::pair<const char*, long long> cases[] = {
        {"", 0},
        {"\r\n5", 5},
        {"\n", -1},
        {"5", 5},
        {"\xEF\xBB\xBF 7\r\n", 7},
        {"+3", 3},
        {"0", -1},
        {"-5", -1},
        {"2147483648", -1},
        {"2147483647", 2147483647},
        {"5x", -1},
        {"x\n0\n9", 9},
        {"99999999999\n4", 4},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(fuzz::ExpectedProgress(text), expected) << text;
}

}  // namespace
}  // namespace sumfall::testing
