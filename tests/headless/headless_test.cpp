// headless_test.cpp -- the headless layer's own model: batches delivered at presentations,
// frames in screen order, the tick, the display palette, closing and the shut-down
#include <string>
#include <vector>

#include "kernel/layer.h"
#include "tests/support/layer_messages.h"

// What the frame sink saw at each paint.
struct Paint {
    int32_t k;
    // Tick and pointer are copied from the globals at the moment of the paint, so a message
    // dispatched only after the paint would show up as a stale value here.
    uint32_t tick;
    nint mouse_x;
};
static std::vector<Paint> paints;
// The frame's bytes are ignored; the tests that install this sink ask when a paint came and what
// had been dispatched by then.
static void record_paint(int32_t k, const uint8_t *) {
    paints.push_back(Paint{k, headless_tick, mouse_x});
}

TEST(Headless, OpenSetsPagesAndDisplay) {
    HeadlessOptions options;
    options.row_order = 1;
    options.zoom = 2;
    options.palettized = 0;
    open_window(options);
    ASSERT_NE(pages[0], nullptr);
    ASSERT_NE(pages[1], nullptr);
    EXPECT_NE(pages[0], pages[1]);
    EXPECT_EQ(row_order, 1);
    EXPECT_EQ(zoom, 2);
    EXPECT_EQ(palettized, 0);
    EXPECT_EQ(headless_tick, 0u);
    EXPECT_EQ(presentation_count, 0);
    EXPECT_EQ(headless_frames, 0);
    // The OR is zero only when both pages hold 0 at this offset, so one check covers the pair.
    for (int32_t i = 0; i < PAGE_BYTES; i++) ASSERT_EQ(pages[0][i] | pages[1][i], 0) << i;
    // Entries 0 to 254 start black; the bound stops short of entry 255, which is white from the
    // start.
    for (int i = 0; i < 255 * 3; i++) ASSERT_EQ(display_palette[i], 0) << i;
    for (int c = 0; c < 3; c++) EXPECT_EQ(display_palette[255 * 3 + c], 255);
}

TEST(Headless, BatchKArrivesInPresentationKBeforeItsPaint) {
    open_window();
    paints.clear();
    // The sink must be in place before screen_init, which already makes presentation 0 and its
    // paint.
    headless_frame_sink = record_paint;
    ASSERT_EQ(screen_init(), 1);
    // Presentation 0 is over by now, so batch 1 belongs to the next one. The x of 10 * k lets each
    // paint tell which batch it has seen.
    for (int32_t k = 1; k <= 3; k++) headless_post(k, MSG_MOUSEMOVE, 0, at(10 * k, 5));
    // Drains outside presentations deliver nothing, however many there are.
    for (int i = 0; i < 3; i++) poll_events();
    EXPECT_EQ(mouse_x, 0);
    EXPECT_EQ(presentation_count, 1);
    refresh_page();
    // A page swap counts as a presentation just as a refresh does: these three calls are
    // presentations 1, 2 and 3.
    swap_pages();
    refresh_page();
    ASSERT_EQ(paints.size(), 4u);
    EXPECT_EQ(headless_frames, 4);
    for (int32_t k = 0; k < 4; k++) {
        EXPECT_EQ(paints[size_t(k)].k, k);
        EXPECT_EQ(paints[size_t(k)].mouse_x, 10 * k) << "frame " << k;
    }
}

TEST(Headless, TickAdvances16AtEveryDrainAndStampsMessages) {
    HeadlessOptions options;
    open_window(options);
    EXPECT_EQ(now_ms(), 0u);
    poll_events();
    EXPECT_EQ(now_ms(), 16u);
    poll_keys();
    EXPECT_EQ(now_ms(), 32u);
    ASSERT_EQ(screen_init(), 1);
    // Taken as a base, so the checks below don't depend on how many drains screen_init makes.
    const uint32_t after_init = now_ms();
    headless_post(1, MSG_RBUTTONDOWN, BUTTON_RIGHT, at(1, 2));
    refresh_page();
    EXPECT_EQ(now_ms(), after_init + 16);
    ASSERT_EQ(get_event(), EVENT_RIGHT_DOWN); // one more drain
    // The stamp is the tick of the drain that delivered the message, not the later one at which
    // get_event returned it: 16 past the base, while the clock already reads 32 past it.
    EXPECT_EQ(event_time, nint(after_init + 16));
    EXPECT_EQ(now_ms(), after_init + 32);
}

// Corner pixels written straight into the page memory in its row order must come out at the
// same screen places in the frame, whatever the order.
class HeadlessRows : public ::testing::TestWithParam<int32_t> {};

TEST_P(HeadlessRows, FramesAreInScreenOrderWithTheCursorOnTop) {
    const int32_t order = GetParam();
    open_screen(order);
    // Offset of a screen position in page memory. With order -1 the top row comes first; with 1
    // the bottom row does, so (7, 1) lies in memory row SCREEN_H - 2.
    const auto byte = [order](nint x, nint y) {
        return size_t(int32_t(order == -1 ? y : SCREEN_H - 1 - y) * SCREEN_W + int32_t(x));
    };
    // Fetched before the swap: the page drawn here is the one show_index names afterwards.
    uint8_t *page = host_address(pages[draw_index]);
    page[byte(0, 0)] = 1;
    page[byte(SCREEN_W - 1, 0)] = 2;
    page[byte(0, SCREEN_H - 1)] = 3;
    page[byte(SCREEN_W - 1, SCREEN_H - 1)] = 4;
    page[byte(7, 1)] = 5;
    swap_pages();
    EXPECT_EQ(headless_frame[0], 1);
    EXPECT_EQ(headless_frame[SCREEN_W - 1], 2);
    EXPECT_EQ(headless_frame[(SCREEN_H - 1) * SCREEN_W], 3);
    EXPECT_EQ(headless_frame[PAGE_BYTES - 1], 4);
    EXPECT_EQ(headless_frame[SCREEN_W + 7], 5);
    // The cursor's fill one pixel in from its tip is in the frame, not in the page.
    const nint cx = SCREEN_W / 2 - 8 + 1, cy = SCREEN_H / 2 - 8 + 1;
    EXPECT_EQ(headless_frame[cy * SCREEN_W + cx], 200);
    EXPECT_EQ(pages[show_index][byte(cx, cy)], 0);
    // With the cursor hidden the same place falls back to the page's 0, which shows that the 200
    // came from the cursor alone.
    mouse_hide();
    refresh_page();
    EXPECT_EQ(headless_frame[cy * SCREEN_W + cx], 0);
}

INSTANTIATE_TEST_SUITE_P(RowOrders, HeadlessRows, ::testing::Values(-1, 1));

TEST(Headless, DisplayTakesTheHighBytesOfEntries1To254) {
    open_screen();
    // The low byte is dropped, not rounded: 0x12FF gives 0x12, where rounding would give 0x13.
    // Entry 5 starts at byte 5 * 3 = 15.
    set_palette_entry(5, 0x12FF, 0xAB00, 0xFFFF);
    EXPECT_EQ(display_palette[15], 0x12);
    EXPECT_EQ(display_palette[16], 0xAB);
    EXPECT_EQ(display_palette[17], 0xFF);
    std::vector<int32_t> grey(256 * 3, 0x8000);
    // All 256 entries are passed, yet 0 stays black and 255 white; bytes 3 to 764 are entries 1 to
    // 254.
    set_palette(0, 256, grey.data());
    for (int i = 3; i < 255 * 3; i++) ASSERT_EQ(display_palette[i], 0x80) << i;
    for (int c = 0; c < 3; c++) {
        EXPECT_EQ(display_palette[c], 0);
        EXPECT_EQ(display_palette[255 * 3 + c], 255);
    }
}

TEST(Headless, DisplayWithoutPaletteKeepsTheSystemColours) {
    open_screen(-1, 1, 0);
    // The 16 colours of a 16-colour Windows display, as its window would show them.
    const uint8_t expected[16][3] = {
        {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
        {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
        {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
        {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
    };
    // One entry inside the 16 system colours and one beyond them: neither request may reach the
    // display, so entry 5 keeps its 128, 0, 128 and entry 20 stays black.
    set_palette_entry(5, 0x1200, 0x3400, 0x5600);
    set_palette_entry(20, 0x1200, 0x3400, 0x5600);
    for (int i = 0; i < 16; i++)
        for (int c = 0; c < 3; c++) EXPECT_EQ(display_palette[i * 3 + c], expected[i][c]) << i;
    for (int c = 0; c < 3; c++) EXPECT_EQ(display_palette[20 * 3 + c], 0);
}

// The application runs between the window's opening and its closing.

static bool ran_past_close = false;

// The loop has no exit of its own, so headless_enter can come back only through the window's
// closing.
static int present_forever(int, char **) {
    screen_init();
    for (;;) refresh_page();
}

TEST(Headless, CloseMidBatchDispatchesWhatCameBeforeThenShutsDown) {
    HeadlessOptions options;
    open_window(options);
    paints.clear();
    headless_frame_sink = record_paint;
    // Batch 2 is move, close, move. The first move is dispatched, the close ends the run, and
    // neither the second move nor batch 3 arrives, so mouse_x stays 5.
    headless_post(2, MSG_MOUSEMOVE, 0, at(5, 5));
    headless_post_close(2);
    headless_post(2, MSG_MOUSEMOVE, 0, at(9, 9));
    headless_post(3, MSG_MOUSEMOVE, 0, at(11, 11));
    EXPECT_EQ(headless_enter(present_forever, 0, nullptr), 0);
    EXPECT_EQ(mouse_x, 5);
    // Presentation 2 is counted although the close kept it from painting, hence one more than the
    // frames.
    EXPECT_EQ(presentation_count, 3);
    EXPECT_EQ(headless_frames, 2); // frames 0 and 1; presentation 2 had no paint
    EXPECT_EQ(paints.size(), 2u);
    EXPECT_EQ(headless_shut_down_count, 1);
    EXPECT_EQ(cursor_sprite, nullptr);
    EXPECT_EQ(cursor_save, nullptr);
}

TEST(Headless, PresentationLimitClosesBeforeDeliveringAnything) {
    HeadlessOptions options;
    open_window(options);
    // Presentations 0 to 2 run in full, so the move to 7 arrives. Presentation 3 closes before its
    // own batch, so the move to 8 does not, but it still counts as the fourth.
    headless_set_presentation_limit(3);
    headless_post(2, MSG_MOUSEMOVE, 0, at(7, 7));
    headless_post(3, MSG_MOUSEMOVE, 0, at(8, 8));
    EXPECT_EQ(headless_enter(present_forever, 0, nullptr), 0);
    EXPECT_EQ(mouse_x, 7);
    EXPECT_EQ(headless_frames, 3);
    EXPECT_EQ(presentation_count, 4);
    EXPECT_EQ(headless_shut_down_count, 1);
}

static int close_while_playing(int, char **) {
    // Static, so the bytes outlive this function when close_window leaves it without returning.
    static uint8_t tone[4] = {1, 2, 3, 4};
    screen_init();
    sound_play(tone, 4, 22050);
    close_window();
    ran_past_close = true;
    // Should close_window ever return, the result would be 5 and the flag set, and the test would
    // fail on both.
    return 5;
}

TEST(Headless, CloseWindowStopsTheSoundFreesTheCursorAndReturnsZero) {
    HeadlessOptions options;
    open_window(options);
    EXPECT_EQ(headless_enter(close_while_playing, 0, nullptr), 0);
    EXPECT_FALSE(ran_past_close);
    EXPECT_EQ(headless_shut_down_count, 1);
    EXPECT_EQ(cursor_sprite, nullptr);
    EXPECT_EQ(cursor_save, nullptr);
    // The tone was cut off, the device probed at volume 0, one silent byte played and stopped.
    const std::vector<std::string> tail = {"write 4",  "reset", "close", "open 11025",
                                           "volume 0", "reset", "close", "open 11025",
                                           "write 1",  "reset", "close"};
    // Only the end of the log is compared; without this check, a shorter log would make the
    // iterator below point before its beginning.
    ASSERT_GE(headless_sound.log.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(headless_sound.log.end() - long(tail.size()),
                                       headless_sound.log.end()),
              tail);
    EXPECT_EQ(headless_sound.first_byte, 0);
    EXPECT_EQ(headless_sound.is_open, 0);
    EXPECT_EQ(sound_state, 1);
}

TEST(Headless, ShutDownWithAFailingDeviceStillEnds) {
    HeadlessOptions options;
    open_window(options);
    headless_sound.open_error = 6;
    // Presentation 0 goes through and presentation 1 closes, so the shut-down meets the device
    // that refuses to open; its error 6 is what sound_state holds at the end.
    headless_set_presentation_limit(1);
    EXPECT_EQ(headless_enter(present_forever, 0, nullptr), 0);
    EXPECT_EQ(headless_shut_down_count, 1);
    EXPECT_EQ(headless_sound.length, 0u); // nothing was ever played
    EXPECT_EQ(sound_state, 6);
}

static int returns_on_its_own(int argc, char **argv) {
    screen_init();
    // 7 comes back only if both argc and argv reached the application intact; otherwise the result
    // is 1.
    return argc == 2 && argv[1][0] == 'x' ? 7 : 1;
}

TEST(Headless, AnApplicationThatReturnsGivesItsOwnResult) {
    HeadlessOptions options;
    open_window(options);
    char name[] = "mazewalk", word[] = "x";
    char *argv[] = {name, word, nullptr};
    EXPECT_EQ(headless_enter(returns_on_its_own, 2, argv), 7);
    // A plain return runs no shut-down, so the cursor made by screen_init is still allocated.
    EXPECT_EQ(headless_shut_down_count, 0);
    EXPECT_NE(cursor_sprite, nullptr);
}
