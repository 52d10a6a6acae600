// input_test.cpp -- key translation, the key and event queues, the mouse state, and the polls
// and waits over the headless layer's message batches
#include <vector>

#include "tests/support/layer_messages.h"

TEST(TranslateKey, Table) {
    struct Case {
        nint vk;
        nint code;
    };
    const Case cases[] = {
        {37, '<'},  {38, '^'},  {39, '>'},  {40, 'v'}, // arrows
        {96, '0'},  {101, '5'}, {105, '9'},            // numeric pad digits
        {106, '*'}, {107, '+'}, {109, '-'}, {110, '.'}, {111, '/'}, {186, '$'}, {187, '='},
        {188, ','}, {190, ';'}, {191, ':'}, {192, '%'}, {219, ')'}, {220, '*'}, {221, '^'},
        {223, '!'}, {226, '<'}, {65, 'a'},  {90, 'z'},  {77, 'm'},  // letters come out lower case
        {48, '0'},  {57, '9'},  {32, ' '},                          // main-row digits, space
        {8, 8},     {13, 13},   {27, 27},                           // backspace, return, escape
        {16, 0},    {17, 0},    {9, 0},     {0, 0},     {31, 0},    // shift, control, tab...
        {46, '.'},  {112, 'p'}, {91, '['},  {108, 'l'}, {127, 127}, // pass through as chars
        {128, 0},   {189, 0},   {255, 0},   {-5, 0},                // unlisted above 127, negative
    };
    for (const Case &c : cases) EXPECT_EQ(translate_key(c.vk), c.code) << "vk " << c.vk;
}

// Each test starts with the window open and the kernel's input state as at load.
class DispatchInput : public ::testing::Test {
protected:
    void SetUp() override { open_window(); }
};

TEST_F(DispatchInput, KeyDownQueuesOnceAndIgnoresAutoRepeat) {
    // Hold "A": one press, then auto-repeats (bit 30 set), then the release, then a new press.
    const WindowMessage press = message(MSG_KEYDOWN, 'A', 1);
    EXPECT_EQ(dispatch_input(&press), 1);
    EXPECT_EQ(key_down['a'], 1);
    for (int i = 0; i < 5; i++) {
        const WindowMessage repeat = message(MSG_KEYDOWN, 'A', KEY_PREVIOUS_DOWN | 1);
        EXPECT_EQ(dispatch_input(&repeat), 1);
    }
    EXPECT_EQ(key_count, 1);
    const WindowMessage up = message(MSG_KEYUP, 'A', KEY_PREVIOUS_DOWN | KEY_RELEASED | 1);
    EXPECT_EQ(dispatch_input(&up), 1);
    EXPECT_EQ(key_down['a'], 0);
    const WindowMessage again = message(MSG_KEYDOWN, 'A', 1);
    dispatch_input(&again);
    EXPECT_EQ(key_count, 2);
    EXPECT_EQ(key_queue[0], 'a');
    EXPECT_EQ(key_queue[1], 'a');
}

TEST_F(DispatchInput, KeysWithoutTranslationLeaveNoTrace) {
    // Shift is consumed (handled) but queues nothing; only the high byte of wParam is dropped.
    const WindowMessage shift = message(MSG_KEYDOWN, 16, 0);
    EXPECT_EQ(dispatch_input(&shift), 1);
    EXPECT_EQ(key_count, 0);
    const WindowMessage high = message(MSG_KEYDOWN, 0x100 | 'B', 0);
    dispatch_input(&high);
    ASSERT_EQ(key_count, 1);
    EXPECT_EQ(key_queue[0], 'b');
    // Messages that are not input are left for the layer.
    for (uint32_t number : {MSG_PAINT, MSG_DESTROY, 0u, 258u, 515u, 518u}) {
        const WindowMessage other = message(number, 0, 0);
        EXPECT_EQ(dispatch_input(&other), 0) << number;
    }
}

TEST(InputQueues, KeyQueueHolds256AndWraps) {
    HeadlessOptions options;
    open_window(options);
    for (int i = 0; i < KEY_QUEUE_SIZE + 1; i++) {
        const WindowMessage press = message(MSG_KEYDOWN, 'A' + i % 26, 0);
        dispatch_input(&press);
    }
    // The 257th press is lost from the queue but still marks its key as held.
    EXPECT_EQ(key_count, KEY_QUEUE_SIZE);
    EXPECT_EQ(key_down['a' + KEY_QUEUE_SIZE % 26], 1);
    EXPECT_EQ(get_key(), 'a');
    EXPECT_EQ(key_count, KEY_QUEUE_SIZE - 1);
    // A free place takes the next press, written where the ring wrapped to.
    const WindowMessage press = message(MSG_KEYDOWN, 'Z', 0);
    dispatch_input(&press);
    EXPECT_EQ(key_write, 1);
    for (int i = 1; i < KEY_QUEUE_SIZE; i++) ASSERT_EQ(get_key(), 'a' + i % 26) << i;
    EXPECT_EQ(get_key(), 'z');
    EXPECT_EQ(key_count, 0);
    // The stored code is handed out as an unsigned byte.
    push_key(300);
    EXPECT_EQ(get_key(), 300 & 255);
}

TEST(InputQueues, ThirtyThirdEventDroppedUntilOneIsTaken) {
    HeadlessOptions options;
    open_window(options);
    for (int i = 0; i < EVENT_QUEUE_SIZE + 1; i++) {
        const WindowMessage click = message(MSG_LBUTTONDOWN, BUTTON_LEFT, at(i, 7), 1000 + i);
        dispatch_input(&click);
    }
    EXPECT_EQ(event_count, EVENT_QUEUE_SIZE);
    // The lost one still moved the mouse.
    EXPECT_EQ(mouse_x, EVENT_QUEUE_SIZE);
    EXPECT_EQ(get_event(), EVENT_LEFT_DOWN);
    EXPECT_EQ(event_x, 0);
    const WindowMessage next = message(MSG_RBUTTONDOWN, BUTTON_RIGHT, at(99, 9), 5000);
    dispatch_input(&next);
    EXPECT_EQ(event_count, EVENT_QUEUE_SIZE);
    for (int i = 1; i < EVENT_QUEUE_SIZE; i++) {
        ASSERT_EQ(get_event(), EVENT_LEFT_DOWN);
        ASSERT_EQ(event_x, i);
        ASSERT_EQ(event_time, 1000 + i);
    }
    EXPECT_EQ(get_event(), EVENT_RIGHT_DOWN);
    EXPECT_EQ(event_x, 99);
    EXPECT_EQ(event_y, 9);
    // An empty queue gives 0 and leaves the last event's fields alone.
    EXPECT_EQ(get_event(), 0);
    EXPECT_EQ(event_kind, EVENT_RIGHT_DOWN);
    EXPECT_EQ(event_x, 99);
    EXPECT_EQ(event_y, 9);
    EXPECT_EQ(event_time, 5000);
}

TEST_F(DispatchInput, ButtonMessagesGiveTheirEventsWithShortTimes) {
    struct Case {
        uint32_t number;
        nint kind;
        uint32_t wparam;
        nint buttons;
    };
    const Case cases[] = {
        {MSG_LBUTTONDOWN, EVENT_LEFT_DOWN, 1, BUTTON_LEFT},
        {MSG_LBUTTONUP, EVENT_LEFT_UP, 0, 0},
        {MSG_RBUTTONDOWN, EVENT_RIGHT_DOWN, 2 | 4 | 8 | 16, BUTTON_RIGHT}, // shift, ctrl, middle
        {MSG_RBUTTONUP, EVENT_RIGHT_UP, 1 | 16, BUTTON_LEFT},
    };
    HeadlessOptions options;
    open_window(options);
    for (const Case &c : cases) {
        // Times keep their low 16 bits: 70000 ms is 4464 after the wrap.
        const WindowMessage m = message(c.number, c.wparam, at(3, 4), 70000);
        EXPECT_EQ(dispatch_input(&m), 1);
        EXPECT_EQ(mouse_buttons, c.buttons) << c.number;
        ASSERT_EQ(get_event(), c.kind);
        EXPECT_EQ(event_x, 3);
        EXPECT_EQ(event_y, 4);
        EXPECT_EQ(event_time, 70000 & 65535);
    }
}

// Window positions against the screen's bounds, at zoom 1 and 2: the event needs the divided
// position inside the screen, the mouse state takes it clamped. A position left of or above
// the window arrives as a 16-bit number near 65535: far beyond the right or bottom edge, never
// below 0, whatever width the native integer has.
TEST_F(DispatchInput, PositionsDividedByZoomThenBoundedAndClamped) {
    struct Case {
        nint zoom;
        int32_t wx, wy;
        bool queued;
        nint mx, my;
    };
    const int32_t W = SCREEN_W, H = SCREEN_H;
    const Case cases[] = {
        {1, 0, 0, true, 0, 0},
        {1, W - 1, H - 1, true, nint(W - 1), nint(H - 1)},
        {1, W, 0, false, nint(W - 1), 0},
        {1, 0, H, false, 0, nint(H - 1)},
        {1, 65535, 65535, false, nint(W - 1), nint(H - 1)},
        {1, -1, 5, false, nint(W - 1), 5},
        {1, 5, -1, false, 5, nint(H - 1)},
        {1, 32768, 32767, false, nint(W - 1), nint(H - 1)},
        {2, -2, 0, false, nint(W - 1), 0},
        {2, 401, 199, true, 200, 99},
        {2, 2 * W - 1, 2 * H - 1, true, nint(W - 1), nint(H - 1)},
        {2, 2 * W, 1, false, nint(W - 1), 0},
        {2, 1, 2 * H, false, 0, nint(H - 1)},
    };
    for (const Case &c : cases) {
        zoom = c.zoom;
        flush_input();
        const WindowMessage m = message(MSG_LBUTTONDOWN, BUTTON_LEFT, at(c.wx, c.wy));
        dispatch_input(&m);
        EXPECT_EQ(event_count, c.queued ? 1 : 0) << c.wx << "," << c.wy << " zoom " << c.zoom;
        EXPECT_EQ(mouse_x, c.mx) << c.wx << "," << c.wy << " zoom " << c.zoom;
        EXPECT_EQ(mouse_y, c.my) << c.wx << "," << c.wy << " zoom " << c.zoom;
        if (c.queued) {
            get_event();
            EXPECT_EQ(event_x, c.mx);
            EXPECT_EQ(event_y, c.my);
        }
    }
}

TEST_F(DispatchInput, PointerMoveSetsCursorUnclampedAndMouseClamped) {
    EXPECT_EQ(cursor_x, SCREEN_W / 2 - 8);
    EXPECT_EQ(cursor_y, SCREEN_H / 2 - 8);
    zoom = 2;
    const WindowMessage move = message(MSG_MOUSEMOVE, BUTTON_LEFT | 16, at(2 * SCREEN_W + 100, 7));
    EXPECT_EQ(dispatch_input(&move), 1);
    EXPECT_EQ(cursor_x, SCREEN_W + 50);
    EXPECT_EQ(cursor_y, 3);
    EXPECT_EQ(mouse_x, SCREEN_W - 1);
    EXPECT_EQ(mouse_y, 3);
    EXPECT_EQ(mouse_buttons, BUTTON_LEFT);
    EXPECT_EQ(event_count, 0);
    // Button messages do not move the cursor.
    const WindowMessage click = message(MSG_RBUTTONDOWN, BUTTON_RIGHT, at(20, 20));
    dispatch_input(&click);
    EXPECT_EQ(cursor_x, SCREEN_W + 50);
    EXPECT_EQ(mouse_x, 10);
}

TEST(InputQueues, FlushEmptiesQueuesButKeepsState) {
    HeadlessOptions options;
    open_window(options);
    const WindowMessage key = message(MSG_KEYDOWN, 'Q', 0);
    const WindowMessage click = message(MSG_LBUTTONDOWN, BUTTON_LEFT, at(5, 6), 77);
    dispatch_input(&key);
    dispatch_input(&click);
    get_event();
    dispatch_input(&click);
    flush_input();
    EXPECT_EQ(key_count, 0);
    EXPECT_EQ(key_read, 0);
    EXPECT_EQ(key_write, 0);
    EXPECT_EQ(event_count, 0);
    EXPECT_EQ(event_read, 0);
    EXPECT_EQ(event_write, 0);
    EXPECT_EQ(key_down['q'], 1);
    EXPECT_EQ(mouse_x, 5);
    EXPECT_EQ(mouse_buttons, BUTTON_LEFT);
    EXPECT_EQ(event_kind, EVENT_LEFT_DOWN);
    EXPECT_EQ(event_time, 77);
}

TEST(InputPolls, PollInputPrefersEvents) {
    HeadlessOptions options;
    open_window(options);
    EXPECT_EQ(poll_input(), 0);
    const WindowMessage key = message(MSG_KEYDOWN, 'Q', 0);
    dispatch_input(&key);
    dispatch_input(&key);
    EXPECT_EQ(poll_input(), 2);
    const WindowMessage click = message(MSG_LBUTTONDOWN, BUTTON_LEFT, at(5, 6));
    dispatch_input(&click);
    EXPECT_EQ(poll_input(), 1);
    EXPECT_EQ(poll_keys(), 2);
    EXPECT_EQ(poll_events(), 1);
}

// The waits run over presentations: the messages of batch k arrive in presentation k.

TEST(InputWaits, WaitEventEndsOnlyOnAChangeAfterTheCall) {
    open_screen();
    // A click delivered before the wait (presentation 1) is flushed by it; batch 2 holds
    // nothing, batch 3 the release (and a press) that end the wait.
    headless_post(1, MSG_LBUTTONDOWN, BUTTON_LEFT, at(10, 11));
    headless_post(3, MSG_MOUSEMOVE, 0, at(12, 13));
    headless_post(3, MSG_LBUTTONUP, 0, at(12, 13));
    headless_post(3, MSG_RBUTTONDOWN, BUTTON_RIGHT, at(14, 15));
    refresh_page();
    ASSERT_EQ(event_count, 1);
    static uint32_t tick_at_paint[8];
    headless_frame_sink = [](int32_t k, const uint8_t *) {
        if (k < 8) tick_at_paint[k] = headless_tick;
    };
    EXPECT_EQ(wait_event(), 2); // both changes of batch 3
    EXPECT_EQ(presentation_count, 4);
    // The events stay queued for get_event.
    EXPECT_EQ(event_count, 2);
    EXPECT_EQ(get_event(), EVENT_LEFT_UP);
    EXPECT_EQ(event_x, 12);
    EXPECT_EQ(event_y, 13);
    // Its time stamp is the tick of the drain that delivered it (the one that painted frame 3).
    EXPECT_EQ(event_time, nint(tick_at_paint[3] & 65535));
    EXPECT_EQ(get_event(), EVENT_RIGHT_DOWN);
    EXPECT_EQ(mouse_buttons, BUTTON_RIGHT);
}

TEST(InputWaits, GetKeyPresentsWhileWaitingAndTheCursorFollows) {
    open_screen();
    headless_post(1, MSG_MOUSEMOVE, 0, at(40, 30));
    headless_post(4, MSG_KEYDOWN, 'K', 0);
    static std::vector<std::vector<uint8_t>> frames;
    headless_frame_sink = [](int32_t, const uint8_t *frame) {
        frames.emplace_back(frame, frame + PAGE_BYTES);
    };
    const int32_t counted = frame_count;
    EXPECT_EQ(get_key(), 'k');
    EXPECT_EQ(presentation_count, 5);
    EXPECT_EQ(frame_count, counted + 4);
    ASSERT_EQ(frames.size(), 4u); // frames 1..4
    // The arrow's fill (index 200) one pixel in from its tip: frame 1 still shows the cursor at
    // its start, the later ones where the pointer went.
    const auto fill = [](const std::vector<uint8_t> &f, nint x, nint y) {
        return f[size_t((y + 1) * SCREEN_W + x + 1)];
    };
    EXPECT_EQ(fill(frames[0], SCREEN_W / 2 - 8, SCREEN_H / 2 - 8), 200);
    EXPECT_EQ(fill(frames[1], 40, 30), 200);
    EXPECT_NE(fill(frames[1], SCREEN_W / 2 - 8, SCREEN_H / 2 - 8), 200);
    EXPECT_EQ(fill(frames[3], 40, 30), 200);
}

TEST(InputWaits, GetKeyTakesAPendingKeyWithoutPresenting) {
    open_screen();
    headless_post(1, MSG_KEYDOWN, 13, 0);
    headless_post(1, MSG_KEYDOWN, 9, 0); // tab: no key
    refresh_page();
    const int32_t presented = presentation_count;
    EXPECT_EQ(key_count, 1);
    EXPECT_EQ(get_key(), 13);
    EXPECT_EQ(presentation_count, presented);
}
