// sound_test.cpp -- the sound state machine against the headless layer's null device: what each
// operation does to the device, in order, and the sound state it leaves
#include <string>
#include <vector>

#include "tests/support/layer_messages.h"

typedef std::vector<std::string> Log;

class Sound : public ::testing::Test {
protected:
    void SetUp() override {
        open_window();
        // The window's start-up probe at full volume, seen once here; each test starts afresh.
        EXPECT_EQ(headless_sound.log, (Log{"open 11025", "volume 65535", "reset", "close"}));
        EXPECT_EQ(sound_state, 1);
        headless_sound.log.clear();
    }
    uint8_t first[3] = {128, 129, 130};
    uint8_t second[2] = {7, 8};
};

TEST_F(Sound, PlayStopAndASecondPlayCuttingTheFirstOff) {
    EXPECT_EQ(sound_play(first, 3, 22050), 0);
    EXPECT_EQ(sound_state, 0);
    EXPECT_TRUE(headless_sound.playing);
    EXPECT_EQ(headless_sound.data, first);
    EXPECT_EQ(headless_sound.rate, 22050u);
    EXPECT_EQ(sound_play(second, 2, 8000), 0);
    EXPECT_EQ(headless_sound.data, second);
    sound_stop();
    sound_stop(); // nothing left to stop
    EXPECT_EQ(headless_sound.log, (Log{"open 22050", "write 3", "reset", "close", "open 8000",
                                       "write 2", "reset", "close"}));
    EXPECT_EQ(sound_state, 1);
    EXPECT_FALSE(headless_sound.is_open);
}

TEST_F(Sound, FailedOpenLeavesItsCodeAndCountsAsClosed) {
    headless_sound.open_error = 4;
    EXPECT_EQ(sound_play(first, 3, 11025), 4);
    EXPECT_EQ(sound_state, 4);
    sound_stop();
    EXPECT_EQ(sound_state, 4);
    EXPECT_EQ(headless_sound.log, Log{});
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
    sound_prepare(samples, 5);
    EXPECT_EQ(std::vector<uint8_t>(samples, samples + 5), original);
    // With no device open, each prepare opened one at 11025 and closed it again.
    const Log one = {"open 11025", "prepare 5", "reset", "close"};
    Log twice = one;
    twice.insert(twice.end(), one.begin(), one.end());
    EXPECT_EQ(headless_sound.log, twice);
    EXPECT_EQ(sound_state, 1);
}

TEST_F(Sound, PrepareUsesAnOpenDeviceAndSurvivesAFailingOne) {
    ASSERT_EQ(sound_play(first, 3, 11025), 0);
    sound_prepare(second, 2);
    EXPECT_EQ(headless_sound.log, (Log{"open 11025", "write 3", "prepare 2"}));
    EXPECT_EQ(sound_state, 0);
    EXPECT_TRUE(headless_sound.playing);
    sound_stop();

    headless_sound.open_error = 9;
    headless_sound.log.clear();
    sound_prepare(second, 2);
    EXPECT_EQ(second[0], 7); // converted all the same (twice now: back to where it started)
    EXPECT_EQ(headless_sound.log, Log{}); // but nothing to prepare it on
    EXPECT_EQ(sound_state, 1);
}

TEST_F(Sound, ProbeSetsTheVolumeOnAnOpenDeviceOnly) {
    sound_probe(0x0000FFFF);
    EXPECT_EQ(headless_sound.log, (Log{"open 11025", "volume 65535", "reset", "close"}));
    EXPECT_EQ(sound_state, 1);
    headless_sound.open_error = 6;
    headless_sound.log.clear();
    sound_probe(0);
    EXPECT_EQ(headless_sound.log, Log{});
    EXPECT_EQ(sound_state, 6);
    EXPECT_EQ(headless_sound.volume, 0xFFFFu);
}

// The destruction's sound steps leave the device closed and quiet whatever it was doing.
TEST_F(Sound, ShutDownStopsProbesSilentlyAndPlaysOneSilentByte) {
    ASSERT_EQ(sound_play(first, 3, 22050), 0);
    headless_sound.log.clear();
    sound_shut_down();
    EXPECT_EQ(headless_sound.log, (Log{"reset", "close", "open 11025", "volume 0", "reset", "close",
                                       "open 11025", "write 1", "reset", "close"}));
    EXPECT_EQ(headless_sound.first_byte, 0);
    EXPECT_EQ(headless_sound.volume, 0u);
    EXPECT_EQ(sound_state, 1);

    // Without a device the steps still end, with the error code kept.
    headless_sound.open_error = 6;
    headless_sound.log.clear();
    sound_shut_down();
    EXPECT_EQ(headless_sound.log, Log{});
    EXPECT_EQ(sound_state, 6);
}
