// sound_test.cpp -- the sound state machine against the headless layer's null device
#include <vector>

#include "tests/io/io_test.h"

class Sound : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessOptions options;
        headless_open(options);
    }
    uint8_t first[3] = {128, 129, 130};
    uint8_t second[2] = {7, 8};
};

TEST_F(Sound, PlayOpensWritesAndStopCloses) {
    EXPECT_EQ(sound_state, 1);
    EXPECT_EQ(sound_play(first, 3, 22050), 0);
    EXPECT_EQ(sound_state, 0);
    EXPECT_EQ(headless_sound.is_open, 1);
    EXPECT_EQ(headless_sound.rate, 22050u);
    EXPECT_EQ(headless_sound.data, first);
    EXPECT_EQ(headless_sound.length, 3u);
    EXPECT_EQ(headless_sound.first_byte, 128);
    EXPECT_EQ(headless_sound.writes, 1);
    sound_stop();
    EXPECT_EQ(sound_state, 1);
    EXPECT_EQ(headless_sound.is_open, 0);
    EXPECT_EQ(headless_sound.resets, 1);
    EXPECT_EQ(headless_sound.closes, 1);
    // Stopping again has nothing to stop.
    sound_stop();
    EXPECT_EQ(headless_sound.resets, 1);
    EXPECT_EQ(headless_sound.closes, 1);
}

TEST_F(Sound, SecondPlayCutsTheFirstOff) {
    ASSERT_EQ(sound_play(first, 3, 11025), 0);
    ASSERT_EQ(sound_play(second, 2, 8000), 0);
    EXPECT_EQ(headless_sound.resets, 1);
    EXPECT_EQ(headless_sound.closes, 1);
    EXPECT_EQ(headless_sound.opens, 2);
    EXPECT_EQ(headless_sound.is_open, 1);
    EXPECT_EQ(headless_sound.data, second);
    EXPECT_EQ(headless_sound.rate, 8000u);
    EXPECT_EQ(sound_state, 0);
}

TEST_F(Sound, FailedOpenLeavesItsCodeAndCountsAsClosed) {
    headless_sound.open_error = 4;
    EXPECT_EQ(sound_play(first, 3, 11025), 4);
    EXPECT_EQ(sound_state, 4);
    EXPECT_EQ(headless_sound.writes, 0);
    sound_stop();
    EXPECT_EQ(sound_state, 4);
    EXPECT_EQ(headless_sound.resets, 0);
    EXPECT_EQ(headless_sound.closes, 0);
    // Once the device opens again, play works as before.
    headless_sound.open_error = 0;
    EXPECT_EQ(sound_play(first, 3, 11025), 0);
    EXPECT_EQ(sound_state, 0);
}

TEST_F(Sound, PrepareConvertsSignedSamplesAndTwiceRestoresThem) {
    uint8_t samples[] = {0, 1, 127, 128, 255};
    const std::vector<uint8_t> original(samples, samples + 5);
    sound_prepare(samples, 5);
    EXPECT_EQ(std::vector<uint8_t>(samples, samples + 5),
              (std::vector<uint8_t>{128, 129, 255, 0, 127}));
    // With no device open, it opened one at 11025, prepared on it and closed it again.
    EXPECT_EQ(headless_sound.opens, 1);
    EXPECT_EQ(headless_sound.rate, 11025u);
    EXPECT_EQ(headless_sound.prepares, 1);
    EXPECT_EQ(headless_sound.is_open, 0);
    EXPECT_EQ(sound_state, 1);
    sound_prepare(samples, 5);
    EXPECT_EQ(std::vector<uint8_t>(samples, samples + 5), original);
    EXPECT_EQ(headless_sound.prepares, 2);
    // A prepared buffer plays as often as asked.
    EXPECT_EQ(sound_play(samples, 5, 11025), 0);
    EXPECT_EQ(sound_play(samples, 5, 11025), 0);
    EXPECT_EQ(headless_sound.writes, 2);
}

TEST_F(Sound, PrepareUsesAnOpenDeviceAndSurvivesAFailingOne) {
    ASSERT_EQ(sound_play(first, 3, 11025), 0);
    sound_prepare(second, 2);
    EXPECT_EQ(headless_sound.prepares, 1);
    EXPECT_EQ(headless_sound.opens, 1);
    EXPECT_EQ(headless_sound.is_open, 1);
    EXPECT_EQ(sound_state, 0);
    sound_stop();

    headless_sound.open_error = 9;
    EXPECT_EQ(sound_play(first, 3, 11025), 9);
    sound_prepare(second, 2);
    EXPECT_EQ(second[0], 7); // converted all the same (twice now: back to where it started)
    EXPECT_EQ(headless_sound.prepares, 1); // but nothing to prepare it on
    EXPECT_EQ(sound_state, 1);
}
