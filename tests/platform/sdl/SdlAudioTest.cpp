#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlTestSupport.h"

namespace sumfall::testing {
namespace {

// SDL's "disk" audio driver writes what the device would play to a file, so the sound that leaves the
// mixer can be read back: converted to the device's format, at the volume asked for.
class SdlAudioTest : public SdlTest {
protected:
    void SetUp() override {
        SdlTest::SetUp();
        file = (std::filesystem::temp_directory_path() / ("sumfall_audio_" + std::to_string(::getpid()) + ".raw"))
                   .string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    void TearDown() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove(file);
        SdlTest::TearDown();
    }
    // Plays one clip, lets it run out, and returns the peak of the samples written.
    int PeakOfPlayed(float volume) {
        {
            platform::SdlAudio audio;
            EXPECT_TRUE(audio.IsOpen());
            EXPECT_EQ(audio.ClipCount(), GameSounds().ClipNames().size());
            audio.Play(GameSounds().ClipNames().front(), volume);
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int peak = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            std::int16_t s = 0;
            std::memcpy(&s, bytes.data() + i, 2);
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        return peak;
    }
    std::string file;
};

TEST_F(SdlAudioTest, ClipsReachTheDeviceAndVolumeScalesThem) {
    const int full = PeakOfPlayed(1.0f);
    EXPECT_GT(full, 2000);
    const int quarter = PeakOfPlayed(0.25f);
    EXPECT_NEAR(quarter, full / 4, full / 20 + 2);
}

TEST_F(SdlAudioTest, WithoutADeviceTheGameGoesOnSilentlyAfterOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    platform::SdlAudio audio;
    EXPECT_FALSE(audio.IsOpen());
    audio.Play(GameSounds().ClipNames().front(), 1.0f);
    EXPECT_EQ(log->Count("Sound is off"), 1);
    EXPECT_EQ(log->lines.size(), 1u);
}

}  // namespace
}  // namespace sumfall::testing
