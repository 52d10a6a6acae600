// input.cpp -- window messages turned into the key queue, the button-event queue and the mouse
// state; the polls and waits that drain the messages
//
// Messages are taken only here and in the presentations of page.cpp, which drain through
// poll_events; nothing arrives between two polls.
#include "kernel/kernel.h"
#include "kernel/layer.h"

nint key_queue[KEY_QUEUE_SIZE];
nint key_write = 0, key_read = 0, key_count = 0;
InputEvent event_queue[EVENT_QUEUE_SIZE];
nint event_write = 0, event_read = 0, event_count = 0;

nint mouse_x = 0;
nint mouse_y = 0;
nint mouse_buttons = 0;
// A 16 x 16 cursor starts centred on the screen.
nint cursor_x = SCREEN_W / 2 - 8;
nint cursor_y = SCREEN_H / 2 - 8;
uint8_t key_down[256];
nint event_kind = 0, event_x = 0, event_y = 0, event_time = 0;
nint zoom = 1;

// Takes every pending message; the ones dispatch_input does not handle (paint, destruction)
// go on to the layer. A destruction never comes back from layer_pass_message.
static void drain_messages() {
    WindowMessage m;
    while (layer_next_message(&m)) {
        if (!dispatch_input(&m)) layer_pass_message(&m);
    }
}

nint poll_events() {
    drain_messages();
    return event_count;
}

nint poll_keys() {
    drain_messages();
    return key_count;
}

nint poll_input() {
    const nint events = poll_events();
    if (events == 0) return poll_keys();
    return events;
}

nint get_event() {
    if (poll_events() == 0) return 0;
    const InputEvent &e = event_queue[event_read];
    event_kind = e.kind;
    event_x = e.x;
    event_y = e.y;
    event_time = e.time;
    event_read = (event_read + 1) % EVENT_QUEUE_SIZE;
    event_count -= 1;
    return event_kind;
}

nint get_key() {
    while (poll_keys() == 0) refresh_page();
    // The stored code is handed out as an unsigned byte.
    const nint code = key_queue[key_read] & 255;
    key_read = (key_read + 1) % KEY_QUEUE_SIZE;
    key_count -= 1;
    return code;
}

nint wait_event() {
    flush_input();
    // The event stays queued for the caller's get_event.
    while (poll_events() == 0) refresh_page();
    return event_count;
}

void flush_input() {
    poll_keys();
    poll_events();
    key_write = key_read = key_count = 0;
    event_write = event_read = event_count = 0;
}

// Virtual-key codes with a character of their own: the arrows, the numeric pad and the
// unshifted punctuation of a French keyboard. The layout and the shift state are not read.
static nint key_table(nint vk) {
    switch (vk) {
    case 37:
        return '<'; // VK_LEFT
    case 38:
        return '^'; // VK_UP
    case 39:
        return '>'; // VK_RIGHT
    case 40:
        return 'v'; // VK_DOWN
    case 106:
        return '*'; // VK_MULTIPLY
    case 107:
        return '+'; // VK_ADD
    case 109:
        return '-'; // VK_SUBTRACT
    case 110:
        return '.'; // VK_DECIMAL
    case 111:
        return '/'; // VK_DIVIDE
    case 186:
        return '$'; // VK_OEM_1
    case 187:
        return '='; // VK_OEM_PLUS
    case 188:
        return ','; // VK_OEM_COMMA
    case 190:
        return ';'; // VK_OEM_PERIOD
    case 191:
        return ':'; // VK_OEM_2
    case 192:
        return '%'; // VK_OEM_3
    case 219:
        return ')'; // VK_OEM_4
    case 220:
        return '*'; // VK_OEM_5
    case 221:
        return '^'; // VK_OEM_6
    case 223:
        return '!'; // VK_OEM_8
    case 226:
        return '<'; // VK_OEM_102
    default:
        break;
    }
    if (vk >= 96 && vk <= 105) return '0' + (vk - 96); // VK_NUMPAD0..9
    return vk;
}

nint translate_key(nint vk) {
    nint code = key_table(vk);
    if (code >= 'A' && code <= 'Z') code += 32; // letter keys always give lower case
    if (code > 127) return 0;
    if (code >= 32) return code;
    // Below the printable range only backspace, carriage return and escape are keys.
    if (code == 8 || code == 13 || code == 27) return code;
    return 0;
}

void push_key(nint code) {
    if (key_count >= KEY_QUEUE_SIZE) return;
    key_queue[key_write] = code;
    key_write = (key_write + 1) % KEY_QUEUE_SIZE;
    key_count += 1;
}

void push_event(nint kind, nint x, nint y, nint time) {
    if (event_count >= EVENT_QUEUE_SIZE) return;
    event_queue[event_write] = InputEvent{kind, x, y, time};
    event_write = (event_write + 1) % EVENT_QUEUE_SIZE;
    event_count += 1;
}

void set_mouse(int32_t x, int32_t y, nint buttons) {
    mouse_x = nint(x < 0 ? 0 : (x > SCREEN_W - 1 ? SCREEN_W - 1 : x));
    mouse_y = nint(y < 0 ? 0 : (y > SCREEN_H - 1 ? SCREEN_H - 1 : y));
    // Only the two button bits are kept; shift, control and the middle button are dropped.
    mouse_buttons = buttons & (BUTTON_LEFT | BUTTON_RIGHT);
}

// A button message: the mouse state always follows it; an event is queued only for a position
// on the screen (tested before clamping).
static void button_message(nint kind, int32_t x, int32_t y, const WindowMessage *m) {
    set_mouse(x, y, nint(m->wparam & 3));
    if (0 <= x && x < SCREEN_W && 0 <= y && y < SCREEN_H)
        push_event(kind, nint(x), nint(y), nint_wrap(m->time & 65535));
}

nint dispatch_input(const WindowMessage *m) {
    // The pointer position: two unsigned 16-bit window coordinates, divided by the zoom
    // (truncating) into virtual-screen ones. They stay 32-bit: up to 65535 does not fit a
    // 16-bit nint, and read as one it would turn negative and pass the bounds tests.
    const int32_t x = int32_t(lparam_x(m->lparam)) / int32_t(zoom);
    const int32_t y = int32_t(lparam_y(m->lparam)) / int32_t(zoom);
    switch (m->number) {
    case MSG_KEYDOWN: {
        const nint code = translate_key(nint(m->wparam & 255));
        // Bit 30 (key was down) or bit 31 (released) set: an auto-repeat, ignored.
        if (code != 0 && (m->lparam & (KEY_PREVIOUS_DOWN | KEY_RELEASED)) == 0) {
            push_key(code);
            key_down[code] = 1;
        }
        return 1;
    }
    case MSG_KEYUP: {
        const nint code = translate_key(nint(m->wparam & 255));
        if (code != 0) key_down[code] = 0;
        return 1;
    }
    case MSG_MOUSEMOVE:
        // Not clamped, but held as the native integer: a position it cannot hold stays its
        // largest value (off the screen) rather than wrapping negative.
        cursor_x = nint(x > NINT_MAX ? int32_t(NINT_MAX) : x);
        cursor_y = nint(y > NINT_MAX ? int32_t(NINT_MAX) : y);
        set_mouse(x, y, nint(m->wparam & 3));
        return 1;
    case MSG_LBUTTONDOWN:
        button_message(EVENT_LEFT_DOWN, x, y, m);
        return 1;
    case MSG_LBUTTONUP:
        button_message(EVENT_LEFT_UP, x, y, m);
        return 1;
    case MSG_RBUTTONDOWN:
        button_message(EVENT_RIGHT_DOWN, x, y, m);
        return 1;
    case MSG_RBUTTONUP:
        button_message(EVENT_RIGHT_UP, x, y, m);
        return 1;
    default:
        return 0;
    }
}
