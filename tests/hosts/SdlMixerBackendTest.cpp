// The desktop sound backend on SDL's dummy audio driver: MP3 effects really
// decode and play on channels, and stopping an old effect leaves a newer one
// on the same channel alone.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>

#include "platform/desktop/SdlMixerBackend.h"

namespace {

std::string soundFile(const char* name) { return std::string(ZV_SOURCE_DIR) + "/assets/sounds/" + name; }

class SdlMixerBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string problem;
        backend_ = zv::SdlMixerBackend::create(problem);
        if (!backend_) GTEST_SKIP() << "no dummy audio device: " << problem;
    }
    void TearDown() override {
        backend_.reset();
        unsetenv("SDL_AUDIODRIVER");
    }
    std::unique_ptr<zv::SdlMixerBackend> backend_;
};

}  // namespace

TEST_F(SdlMixerBackendTest, EffectsPlayAndStopByTheirId) {
    ASSERT_TRUE(std::filesystem::exists(soundFile("tap button.mp3")));
    backend_->playEffect(1, soundFile("tap button.mp3"), true, 0.6f);
    backend_->playEffect(2, soundFile("cut.mp3"), true, 0.6f);
    EXPECT_EQ(Mix_Playing(-1), 2);
    backend_->stopEffect(1);
    EXPECT_EQ(Mix_Playing(-1), 1);
    backend_->stopEffect(1);  // already stopped: nothing else stops
    EXPECT_EQ(Mix_Playing(-1), 1);
    backend_->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlMixerBackendTest, AStoppedIdDoesNotStopTheEffectThatReusedItsChannel) {
    backend_->playEffect(1, soundFile("tap button.mp3"), false, 1.f);
    Mix_HaltChannel(-1);  // as if effect 1 had come to its end by itself
    // Its channel is free again and goes to effect 2.
    backend_->playEffect(2, soundFile("tap button.mp3"), true, 1.f);
    backend_->stopEffect(1);
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(SdlMixerBackendTest, MusicPlaysPausesAndStops) {
    backend_->playMusic(soundFile("bg_sound.mp3"), true, 1.f);
    EXPECT_TRUE(Mix_PlayingMusic());
    backend_->pauseMusic();
    EXPECT_TRUE(Mix_PausedMusic());
    backend_->resumeMusic();
    EXPECT_FALSE(Mix_PausedMusic());
    backend_->setMusicVolume(0.f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    backend_->stopMusic();
    EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(SdlMixerBackendTest, AFileThatIsNotSoundIsSilentlySkipped) {
    std::string bogus = std::string(ZV_SOURCE_DIR) + "/CMakeLists.txt";
    backend_->playEffect(1, bogus, false, 1.f);
    backend_->playEffect(2, bogus, false, 1.f);
    EXPECT_EQ(Mix_Playing(-1), 0);
    backend_->playMusic(bogus, true, 1.f);
    EXPECT_FALSE(Mix_PlayingMusic());
}
