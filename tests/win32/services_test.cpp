// services_test.cpp -- the kernel's file and sound services over the real multimedia calls
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "kernel/kernel.h"
#include "kernel/layer.h"
#include "kernel/windows/windows_backend.h"

namespace {

// A folder of its own under the system's temporary folder, removed with its files.
class Files : public ::testing::Test {
protected:
    std::string dir; // with "/" separators, as the application writes paths
    void SetUp() override {
        char temp[MAX_PATH];
        ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
        std::string base =
            std::string(temp) + "mazewalk-files-" + std::to_string(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryA(base.c_str(), nullptr));
        for (char &c : base)
            if (c == '\\') c = '/';
        dir = base;
    }
    void TearDown() override {
        for (const char *name : {"a.bin", "empty.bin", "slot.bin"})
            DeleteFileA((dir + "/" + name).c_str());
        RemoveDirectoryA(dir.c_str());
    }
    std::string path(const char *name, char separator = '/') const {
        std::string p = dir + "/" + name;
        for (char &c : p)
            if (c == '/') c = separator;
        return p;
    }
};

} // namespace

TEST_F(Files, WriteReadAndSizeByName) {
    const char data[] = "0123456789AB"; // 12 bytes
    ASSERT_EQ(file_write(path("a.bin").c_str(), data, 12), 0);
    // Either separator names the same file.
    EXPECT_EQ(file_exists(path("a.bin", '\\').c_str()), 1);
    EXPECT_EQ(file_size(path("a.bin").c_str()), 12);

    char got[16];
    std::memset(got, '#', sizeof got);
    EXPECT_EQ(file_read_at(path("a.bin", '\\').c_str(), got, 3, 4), 0);
    EXPECT_EQ(std::string(got, 4), "3456");
    // Past the end: -1, and the bytes that exist are in the buffer.
    std::memset(got, '#', sizeof got);
    EXPECT_EQ(file_read_at(path("a.bin").c_str(), got, 5, 10), -1);
    EXPECT_EQ(std::string(got, 8), "56789AB#");

    // Replacing a range keeps the size.
    EXPECT_EQ(file_write_at(path("a.bin").c_str(), "wxyz", 2, 4), 0);
    EXPECT_EQ(file_size(path("a.bin").c_str()), 12);
    ASSERT_EQ(file_read_at(path("a.bin").c_str(), got, 0, 12), 0);
    EXPECT_EQ(std::string(got, 12), "01wxyz6789AB");

    // Writing again truncates.
    ASSERT_EQ(file_write(path("a.bin").c_str(), "xy", 2), 0);
    EXPECT_EQ(file_size(path("a.bin").c_str()), 2);

    // An empty file and a missing one both have size 0; only one of them exists.
    ASSERT_EQ(file_write(path("empty.bin").c_str(), data, 0), 0);
    EXPECT_EQ(file_size(path("empty.bin").c_str()), 0);
    EXPECT_EQ(file_exists(path("empty.bin").c_str()), 1);
    EXPECT_EQ(file_size(path("missing.bin").c_str()), 0);
    EXPECT_EQ(file_exists(path("missing.bin").c_str()), 0);
    EXPECT_EQ(file_read_at(path("missing.bin").c_str(), got, 0, 1), -1);
}

TEST_F(Files, SlotsContinueWhereTheyStopped) {
    const nint out = file_create(path("slot.bin").c_str());
    ASSERT_EQ(out, 16);
    EXPECT_EQ(file_put(out, "abc", 3), 0);
    EXPECT_EQ(file_put(out, "def", 3), 0);
    file_close(out);
    const nint in = file_open(path("slot.bin", '\\').c_str());
    ASSERT_EQ(in, 16);
    char got[4] = {};
    EXPECT_EQ(file_get(in, got, 2), 0);
    EXPECT_EQ(std::string(got, 2), "ab");
    EXPECT_EQ(file_get(in, got, 4), 0);
    EXPECT_EQ(std::string(got, 4), "cdef");
    EXPECT_EQ(file_get(in, got, 1), -1); // at the end
    file_close(in);
    EXPECT_EQ(file_get(in, got, 1), -1); // closed
}

// The waveform device may be missing (a machine without sound): then every open reports the
// system's error and the state keeps it; with a device the probe and a play leave it closed.
TEST(Sound, ProbePlayAndShutDownOverTheWaveDevice) {
    const bool has_device = waveOutGetNumDevs() > 0;
    sound_probe(0xFFFF);
    if (has_device)
        EXPECT_EQ(sound_state, 1);
    else
        EXPECT_NE(sound_state, 0);
    static uint8_t tone[2205];
    for (size_t i = 0; i < sizeof tone; i++) tone[i] = uint8_t((i / 10) % 2 ? 100 : -100);
    sound_prepare(tone, sizeof tone);
    // Signed to unsigned: -100 (156) becomes 28, 100 becomes 228.
    EXPECT_EQ(tone[0], 28);
    EXPECT_EQ(tone[10], 228);
    const int32_t played = sound_play(tone, sizeof tone, 11025);
    if (has_device) {
        EXPECT_EQ(played, 0);
        EXPECT_EQ(sound_state, 0);
        // A second play cuts the first off and starts at once.
        EXPECT_EQ(sound_play(tone, sizeof tone, 22050), 0);
    } else {
        EXPECT_NE(played, 0);
        EXPECT_EQ(played, sound_state);
    }
    sound_shut_down();
    EXPECT_NE(sound_state, 0);
    if (has_device) EXPECT_EQ(sound_state, 1);
}

// The compositor's library is the system folder's, loaded at start-up: never a file of that
// name in the program's folder or the working folder (tests/windows/from_outside.sh plants one).
TEST(Compositor, LibraryComesFromTheSystemFolder) {
    platform_find_compositor();
    HMODULE dwm = GetModuleHandleA("dwmapi.dll");
    ASSERT_NE(dwm, nullptr);
    char loaded[MAX_PATH], system[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(dwm, loaded, MAX_PATH), 0u);
    ASSERT_GT(GetSystemDirectoryA(system, MAX_PATH), 0u);
    EXPECT_EQ(lstrcmpiA(loaded, (std::string(system) + "\\dwmapi.dll").c_str()), 0) << loaded;
}

// A buffer prepared on the open device keeps its header with the layer, prepared, until the
// device is reset or closed, which give it back (unprepared).
TEST(Sound, APreparedHeaderLivesUntilTheResetOrClose) {
    if (waveOutGetNumDevs() == 0) GTEST_SKIP() << "no waveform device";
    static uint8_t samples[512];
    for (int closing = 0; closing < 2; closing++) {
        ASSERT_EQ(layer_sound_open(11025), 0);
        layer_sound_prepare(samples, sizeof samples);
        const WAVEHDR *h = layer_sound_prepared_header();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(reinterpret_cast<const uint8_t *>(h->lpData), samples);
        EXPECT_EQ(h->dwBufferLength, sizeof samples);
        EXPECT_NE(h->dwFlags & WHDR_PREPARED, 0u);
        // Preparing again gives the first back before the second is made.
        layer_sound_prepare(samples + 256, 256);
        EXPECT_EQ(reinterpret_cast<const uint8_t *>(h->lpData), samples + 256);
        EXPECT_NE(h->dwFlags & WHDR_PREPARED, 0u);
        if (closing) {
            layer_sound_close();
        } else {
            layer_sound_reset();
            EXPECT_EQ(layer_sound_prepared_header(), nullptr);
            layer_sound_close();
        }
        EXPECT_EQ(layer_sound_prepared_header(), nullptr);
        EXPECT_EQ(h->dwFlags & WHDR_PREPARED, 0u) << (closing ? "close" : "reset");
    }
}
