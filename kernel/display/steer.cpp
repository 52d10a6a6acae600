// steer.cpp -- held keys and a gamepad as the pointer at offsets from the middle of the screen
#include "kernel/display/steer.h"

#include "kernel/keys.h"

// Which steering keys are held: each direction by its arrow or its letter, so letting one go
// while the other is held keeps the direction.
enum : uint32_t {
    HELD_LEFT = 1,
    HELD_RIGHT = 2,
    HELD_UP = 4,
    HELD_DOWN = 8,
    HELD_A = 16,
    HELD_D = 32,
    HELD_W = 64,
    HELD_S = 128,
    HELD_SPACE = 256,
    HELD_ENTER = 512,
    HELD_KP_ENTER = 1024,
    HELD_LSHIFT = 2048,
    HELD_RSHIFT = 4096,
};

static uint32_t held;        // HELD_ flags
static int32_t pad_x, pad_y; // the stick's offsets, in virtual pixels
static uint32_t pad_buttons; // STEER_PAD_ flags

// Where the pointer was last sent (by the mouse or here) and the mouse's own buttons held.
static int32_t pointer_x = SCREEN_W / 2, pointer_y = SCREEN_H / 2;
static uint32_t mouse_held;

constexpr int32_t QUEUE_SIZE = 8; // one input makes at most three messages
static WindowMessage queue[QUEUE_SIZE];
static int32_t queue_read, queue_count;

// The offsets follow the screen: 320x200 is scale 1, 640x400 scale 2.
constexpr int32_t SCALE_X = SCREEN_W / 320;
constexpr int32_t SCALE_Y = SCREEN_H / 200;

static void put(uint32_t number, uint32_t wparam, uint32_t time) {
    if (queue_count == QUEUE_SIZE) return;
    queue[(queue_read + queue_count) % QUEUE_SIZE] =
        WindowMessage{number, wparam, pointer_lparam(pointer_x, pointer_y), time};
    queue_count += 1;
}

void steer_reset() {
    held = pad_buttons = mouse_held = 0;
    pad_x = pad_y = 0;
    pointer_x = SCREEN_W / 2;
    pointer_y = SCREEN_H / 2;
    queue_read = queue_count = 0;
}

static int32_t limit(int32_t v, int32_t bound) {
    return v < -bound ? -bound : v > bound ? bound : v;
}

// Where the steering puts the pointer: the middle moved by the keys' and the stick's offsets
// together, at most the fast offsets either way.
static void target(int32_t *x, int32_t *y) {
    const bool fast = held & (HELD_LSHIFT | HELD_RSHIFT);
    const int32_t turn = (fast ? STEER_TURN_FAST : STEER_TURN) * SCALE_X;
    const int32_t walk = (fast ? STEER_WALK_FAST : STEER_WALK) * SCALE_Y;
    int32_t dx = 0, dy = 0;
    if (held & (HELD_LEFT | HELD_A)) dx -= turn;
    if (held & (HELD_RIGHT | HELD_D)) dx += turn;
    if (held & (HELD_UP | HELD_W)) dy -= walk;
    if (held & (HELD_DOWN | HELD_S)) dy += walk;
    *x = SCREEN_W / 2 + limit(dx + pad_x, STEER_TURN_FAST * SCALE_X);
    *y = SCREEN_H / 2 + limit(dy + pad_y, STEER_WALK_FAST * SCALE_Y);
}

// The left button as the steering holds it.
static bool left_held() {
    return (held & HELD_SPACE) || (pad_buttons & STEER_PAD_SOUTH);
}

static uint32_t buttons() {
    return mouse_held | (left_held() ? uint32_t(BUTTON_LEFT) : 0);
}

// After a change of the steering's state (x, y and `left` from before it): the move, then the
// left button's change, as messages. Nothing is sent while the target stays where it was, so
// keys and a stick at rest never take the pointer from the mouse.
static void changed(int32_t x, int32_t y, bool left, uint32_t time) {
    int32_t nx, ny;
    target(&nx, &ny);
    if (nx != x || ny != y) {
        pointer_x = nx;
        pointer_y = ny;
        put(MSG_MOUSEMOVE, buttons(), time);
    }
    // The mouse's own left button already holds the map: its state alone counts then.
    if (left_held() != left && !(mouse_held & uint32_t(BUTTON_LEFT)))
        put(left ? MSG_LBUTTONUP : MSG_LBUTTONDOWN, buttons(), time);
}

// A click of the left button where the pointer is: the press and the release.
static void click(uint32_t time) {
    put(MSG_LBUTTONDOWN, buttons() | uint32_t(BUTTON_LEFT), time);
    put(MSG_LBUTTONUP, buttons(), time);
}

static uint32_t flag_of(uint32_t position) {
    switch (position) {
    case KEYPOS_LEFT:
        return HELD_LEFT;
    case KEYPOS_RIGHT:
        return HELD_RIGHT;
    case KEYPOS_UP:
        return HELD_UP;
    case KEYPOS_DOWN:
        return HELD_DOWN;
    case KEYPOS_A:
        return HELD_A;
    case KEYPOS_A + ('d' - 'a'):
        return HELD_D;
    case KEYPOS_A + ('w' - 'a'):
        return HELD_W;
    case KEYPOS_A + ('s' - 'a'):
        return HELD_S;
    case KEYPOS_SPACE:
        return HELD_SPACE;
    case KEYPOS_RETURN:
        return HELD_ENTER;
    case KEYPOS_KP_ENTER:
        return HELD_KP_ENTER;
    case KEYPOS_LSHIFT:
        return HELD_LSHIFT;
    case KEYPOS_RSHIFT:
        return HELD_RSHIFT;
    default:
        return 0;
    }
}

int steer_key(uint32_t position, int down, uint32_t time) {
    const uint32_t flag = flag_of(position);
    if (flag == 0) return 0;
    int32_t x, y;
    target(&x, &y);
    const bool left = left_held();
    const bool was = held & flag;
    held = down ? held | flag : held & ~flag;
    // Enter clicks as it goes down; its repeats and its release do nothing more.
    if ((flag & (HELD_ENTER | HELD_KP_ENTER)) && down && !was) click(time);
    changed(x, y, left, time);
    return 1;
}

void steer_keys_up(uint32_t time) {
    int32_t x, y;
    target(&x, &y);
    const bool left = left_held();
    held = 0;
    changed(x, y, left, time);
}

// An axis as an offset: 0 inside the dead zone, then in proportion up to `full` pixels at
// full deflection. The products stay below 2^31 (27852 * 256).
static int32_t stick_offset(int32_t v, int32_t full) {
    const int32_t a = v < 0 ? (v < -32767 ? 32767 : -v) : v;
    if (a <= STEER_DEAD_ZONE) return 0;
    const int32_t o = (a - STEER_DEAD_ZONE) * full / (32767 - STEER_DEAD_ZONE);
    return v < 0 ? -o : o;
}

int steer_pad(int32_t x, int32_t y, uint32_t pad, uint32_t time) {
    int32_t tx, ty;
    target(&tx, &ty);
    const bool left = left_held();
    const uint32_t pressed = pad & ~pad_buttons;
    pad_x = stick_offset(x, STEER_TURN_FAST * SCALE_X);
    pad_y = stick_offset(y, STEER_WALK_FAST * SCALE_Y);
    pad_buttons = pad;
    changed(tx, ty, left, time);
    if (pressed & STEER_PAD_START) click(time);
    return (pressed & STEER_PAD_BACK) ? 1 : 0;
}

void steer_mouse(WindowMessage *m) {
    pointer_x = int32_t(lparam_x(m->lparam));
    pointer_y = int32_t(lparam_y(m->lparam));
    mouse_held = m->wparam & uint32_t(BUTTON_LEFT | BUTTON_RIGHT);
    // A release of the mouse's left button is the map's end only when nothing else holds it.
    if (left_held()) m->wparam |= uint32_t(BUTTON_LEFT);
}

int steer_next(WindowMessage *m) {
    if (queue_count == 0) return 0;
    *m = queue[queue_read];
    queue_read = (queue_read + 1) % QUEUE_SIZE;
    queue_count -= 1;
    return 1;
}
