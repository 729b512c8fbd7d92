/*
 * Plays effects and music through an engine whose backend only records its calls, so a test can
 * compare two views: the state and list the engine keeps, and the calls that got through. The
 * fixture writes two small files into a temporary folder, points the shared file service at it and
 * drives the clock by hand. Sounds are looked up by name through that service, so the search path
 * is set before anything plays.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ServicesTestSupport.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/RecordingAudioBackend.h"

using zv::AudioEngine;
using zv::RecordingAudioBackend;
using Call = zv::RecordingAudioBackend::Call;

namespace {

class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::writeFile(assets.file("tap button.mp3"), "mp3");
        zvtest::writeFile(assets.file("music.mp3"), "mp3");
        zv::FileUtils::getInstance()->setSearchPaths({assets.path()});
        auto backend = std::make_unique<RecordingAudioBackend>();
        // The engine takes ownership in the move below, so the raw pointer is taken first; use it
        // only while this backend stays installed.
        rec = backend.get();
        audio.setBackend(std::move(backend));
        // Installing a backend already sends it the current volumes, so clearing leaves just the
        // calls the test itself causes.
        rec->clear();
        audio.setTimeSource([this] { return now; });
    }
    // The file service is one shared object; without this its list of missing sounds would carry
    // over into a later test that compares the whole list.
    void TearDown() override { zv::FileUtils::destroyInstance(); }

    zvtest::TempDir assets;
    AudioEngine audio;
    RecordingAudioBackend* rec = nullptr;
    double now = 0;
};

TEST_F(Audio, EffectsAreRecordedWithTimeAndReachTheBackend) {
    now = 2.5;
    int a = audio.playEffect("tap button.mp3");
    now = 3.0;
    int b = audio.playEffect("tap button.mp3", true);
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    audio.stopEffect(a);
    audio.stopAllEffects();
    ASSERT_EQ(audio.getPlayedEffects().size(), 2u);
    EXPECT_EQ(audio.getPlayedEffects()[0].t, 2.5);
    EXPECT_EQ(audio.getPlayedEffects()[0].file, "tap button.mp3");
    EXPECT_TRUE(audio.getPlayedEffects()[1].loop);
    std::string full = assets.path() + "/tap button.mp3";
    // The engine's own list keeps the name as the game gave it, while the backend receives the
    // full path.
    EXPECT_EQ(rec->calls(), (std::vector<Call>{{"playEffect", full, a, false, 1.f},
                                               {"playEffect", full, b, true, 1.f},
                                               {"stopEffect", "", a, false, 0.f},
                                               {"stopAllEffects", "", 0, false, 0.f}}));
}

TEST_F(Audio, VolumeZeroStillPlaysAndVolumesAreClamped) {
    struct Case {
        float in, out;
    };
    // 1.7 comes down to 1 and -1 up to 0. NaN compares false with every number, so a plain range
    // check can let it through; here it must end as 0.
    for (Case c : {Case{0.6f, 0.6f}, Case{0.f, 0.f}, Case{1.7f, 1.f}, Case{-1.f, 0.f}, Case{NAN, 0.f}}) {
        audio.setEffectsVolume(c.in);
        audio.setBackgroundMusicVolume(c.in);
        EXPECT_EQ(audio.getEffectsVolume(), c.out) << c.in;
        EXPECT_EQ(audio.getBackgroundMusicVolume(), c.out) << c.in;
        // The music volume is set last, so the newest recorded call belongs to it and not to the
        // effects.
        EXPECT_EQ(rec->calls().back().volume, c.out);
    }
    audio.setEffectsVolume(0.f);
    rec->clear();
    audio.playEffect("tap button.mp3");
    ASSERT_EQ(rec->calls().size(), 1u);
    EXPECT_EQ(rec->calls()[0].volume, 0.f);
    EXPECT_EQ(audio.getPlayedEffects().size(), 1u);
}

TEST_F(Audio, MusicStateFollowsPlayPauseResumeStop) {
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();  // nothing to resume
    audio.playBackgroundMusic("music.mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getMusic().file, "music.mp3");
    EXPECT_TRUE(audio.getMusic().loop);
    audio.pauseBackgroundMusic();
    audio.pauseBackgroundMusic();  // a second pause changes nothing
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getMusic().file, "music.mp3");
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getMusic().file, "");
    // Six calls go in and four come out: the resume before any music and the second pause stop at
    // the engine.
    EXPECT_EQ(rec->callNames(),
              (std::vector<std::string>{"playMusic", "pauseMusic", "resumeMusic", "stopMusic"}));
}

TEST_F(Audio, MissingSoundIsLoggedOnceAndPlayedSilently) {
    zvtest::LogCapture log;
    int id = audio.playEffect("nope.mp3");
    audio.playEffect("nope.mp3");
    audio.playBackgroundMusic("gone.mp3");
    EXPECT_GT(id, 0);
    EXPECT_EQ(audio.getPlayedEffects().size(), 2u);  // the game still "played" them
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // Three plays of two missing names give two lines, one for each name.
    EXPECT_EQ(log.lines().size(), 2u) << log.all();
    // The missing effects never reach the backend. The missing track arrives as a stop, so an
    // earlier track would not go on sounding in its place.
    EXPECT_EQ(rec->callNames(), (std::vector<std::string>{"stopMusic"}));
    EXPECT_EQ(zv::FileUtils::getInstance()->getMissingAssets(),
              (std::vector<std::string>{"nope.mp3", "gone.mp3"}));
}

TEST_F(Audio, ANewBackendTakesOverVolumesAndMusic) {
    audio.setBackgroundMusicVolume(0.f);
    audio.setEffectsVolume(0.6f);
    audio.playBackgroundMusic("music.mp3");
    audio.pauseBackgroundMusic();
    auto next = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* second = next.get();
    audio.setBackend(std::move(next));
    // The order matters: volumes first, so the track does not start at the wrong loudness, and the
    // pause last, because there must be a track to pause.
    EXPECT_EQ(second->callNames(),
              (std::vector<std::string>{"setMusicVolume", "setEffectsVolume", "playMusic", "pauseMusic"}));
    EXPECT_EQ(second->calls()[1].volume, 0.6f);
    audio.setBackend(nullptr);  // the null backend: still safe to use
    audio.playEffect("tap button.mp3");
    EXPECT_EQ(audio.getPlayedEffects().size(), 1u);
}

}  // namespace
