// sound_test.cpp -- SDL audio: no device, one sound at a time, stopped at once
#include <gtest/gtest.h>

#include <vector>

#include "kernel/layer.h"
#include "kernel/sdl/sdl.h"

namespace {

TEST(SdlSound, WithoutAudioTheSoundCallsReportAnError) {
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
    int32_t code = layer_sound_open(11025);
    EXPECT_NE(code, 0);
    EXPECT_EQ(sdl_audio_device, 0u);

    // The kernel passes the code on and counts the device as closed.
    std::vector<uint8_t> samples(100, 128);
    EXPECT_EQ(sound_play(samples.data(), uint32_t(samples.size()), 11025), code);
    EXPECT_EQ(sound_state, code);
    sound_stop();
    EXPECT_EQ(sound_state, code);
}

// SDL's dummy driver plays nothing but consumes its queue in real time, like a device.
class DummyAudio : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << SDL_GetError();
    }
    void TearDown() override {
        layer_sound_close();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

TEST_F(DummyAudio, OpensAtTheAskedRateAndRefusesRateZero) {
    EXPECT_NE(layer_sound_open(0), 0);
    EXPECT_EQ(layer_sound_open(11025), 0);
    EXPECT_NE(sdl_audio_device, 0u);
    layer_sound_close();
    EXPECT_EQ(sdl_audio_device, 0u);
    EXPECT_EQ(layer_sound_write(nullptr, 0), 5) << "writing with no device open";
}

TEST_F(DummyAudio, OneSoundAtATimeAndResetStopsAtOnce) {
    ASSERT_EQ(layer_sound_open(8000), 0);
    // Ten and two seconds of samples: far more than the device takes in a test's time.
    std::vector<uint8_t> first(80000, 200), second(16000, 50);
    ASSERT_EQ(layer_sound_write(first.data(), uint32_t(first.size())), 0);
    EXPECT_GT(SDL_GetQueuedAudioSize(sdl_audio_device), 0u);
    EXPECT_LE(SDL_GetQueuedAudioSize(sdl_audio_device), first.size());

    // The next sound replaces what is left of the first.
    ASSERT_EQ(layer_sound_write(second.data(), uint32_t(second.size())), 0);
    EXPECT_LE(SDL_GetQueuedAudioSize(sdl_audio_device), second.size());
    EXPECT_GT(SDL_GetQueuedAudioSize(sdl_audio_device), 0u);

    layer_sound_reset();
    EXPECT_EQ(SDL_GetQueuedAudioSize(sdl_audio_device), 0u);
    EXPECT_EQ(SDL_GetAudioDeviceStatus(sdl_audio_device), SDL_AUDIO_PAUSED);
}

TEST_F(DummyAudio, KernelPlaysAndStopsThroughTheDevice) {
    std::vector<uint8_t> samples(22050, 128);
    EXPECT_EQ(sound_play(samples.data(), uint32_t(samples.size()), 11025), 0);
    EXPECT_EQ(sound_state, 0);
    EXPECT_NE(sdl_audio_device, 0u);
    EXPECT_GT(SDL_GetQueuedAudioSize(sdl_audio_device), 0u);
    sound_stop();
    EXPECT_EQ(sound_state, 1);
    EXPECT_EQ(sdl_audio_device, 0u);
}

// The volume scales each sample's distance from silence by its low word; the high word (a right
// channel this mono device does not have) is not read.
TEST(SdlSound, VolumeScalesTowardSilence) {
    const uint8_t samples[] = {0, 1, 64, 127, 128, 129, 200, 255};
    struct Case {
        uint32_t volume;
        std::vector<uint8_t> out;
    };
    const Case cases[] = {
        {0xFFFF, {0, 1, 64, 127, 128, 129, 200, 255}},
        {0, {128, 128, 128, 128, 128, 128, 128, 128}},
        {0xFFFF0000u, {128, 128, 128, 128, 128, 128, 128, 128}},
        {0x8000, {64, 65, 96, 128, 128, 128, 164, 191}},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> out(sizeof samples);
        sdl_volume_samples(samples, out.data(), uint32_t(out.size()), c.volume);
        EXPECT_EQ(out, c.out) << std::hex << c.volume;
    }
}

// The probe leaves the volume it was given for the sounds that follow, and the shut-down's
// silent byte goes out at volume 0.
TEST_F(DummyAudio, ProbeAndShutDownSetTheVolume) {
    sound_probe(0xFFFF);
    EXPECT_EQ(sound_state, 1);
    EXPECT_EQ(sdl_sound_volume, 0xFFFFu);
    sound_shut_down();
    EXPECT_EQ(sound_state, 1);
    EXPECT_EQ(sdl_audio_device, 0u);
    EXPECT_EQ(sdl_sound_volume, 0u);
    sound_probe(0xFFFF);
    EXPECT_EQ(sdl_sound_volume, 0xFFFFu);
}

} // namespace
