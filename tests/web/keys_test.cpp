// keys_test.cpp -- the page's key events (DOM key codes) as window messages, run under Node
//
// The web layer names keys by their DOM `code` and reaches the virtual-key codes through the
// kernel's key table; a code mapped to the wrong key position gives a wrong or missing key
// message. Prints every case that fails and exits 1.
#include <cstdio>

#include "kernel/web/web.h"

// The page's own input counts only outside test mode; the layer's file is not linked here.
int32_t web_scripted = 0;

static int failures = 0;

static void fail(const char *what, const char *code, uint32_t got, uint32_t want) {
    std::printf("%s %s: got %u (0x%x), want %u (0x%x)\n", code, what, got, got, want, want);
    failures += 1;
}

// One key press delivered through the queue: the messages it posted, at most 4 kept.
static int messages_of(const char *code, int32_t letter, int32_t num_lock, int32_t down,
                       int32_t repeat, WindowMessage *out) {
    web_key(code, letter, num_lock, down, repeat, 777);
    web_queue_mark();
    int n = 0;
    WindowMessage m;
    while (web_queued_message(&m))
        if (n < 4) out[n++] = m;
    return n;
}

int main() {
    // Virtual-key codes of a PC keyboard, written out: 0 where the key gives no message.
    struct Case {
        const char *code;
        int32_t letter; // what the layout types on the key, 0 for none
        int32_t num_lock;
        uint32_t vk;
    };
    static const Case cases[] = {
        {"KeyA", 'a', 0, 0x41},
        {"KeyZ", 'z', 0, 0x5A},
        {"KeyQ", 'a', 0, 0x41}, // an AZERTY layout: the key that types "a" is VK 'A'
        {"KeyM", 0, 0, 0x4D},   // no letter reported: the US position
        {"Digit0", 0, 0, 0x30},
        {"Digit1", 0, 0, 0x31},
        {"Digit9", 0, 0, 0x39},
        {"F1", 0, 0, 0x70},
        {"F12", 0, 0, 0x7B},
        {"F13", 0, 0, 0x7C},
        {"F24", 0, 0, 0x87},
        {"Numpad0", 0, 1, 0x60},
        {"Numpad1", 0, 1, 0x61},
        {"Numpad9", 0, 1, 0x69},
        {"NumpadDecimal", 0, 1, 0x6E},
        {"Numpad0", 0, 0, 0x2D}, // Num Lock off: Insert
        {"Numpad1", 0, 0, 0x23}, // End
        {"Numpad5", 0, 0, 0x0C}, // Clear
        {"Numpad9", 0, 0, 0x21}, // Page Up
        {"NumpadDecimal", 0, 0, 0x2E},
        {"NumpadEnter", 0, 0, 0x0D},
        {"NumpadDivide", 0, 0, 0x6F},
        {"NumpadMultiply", 0, 0, 0x6A},
        {"NumpadSubtract", 0, 0, 0x6D},
        {"NumpadAdd", 0, 0, 0x6B},
        {"NumLock", 0, 0, 0x90},
        {"Enter", 0, 0, 0x0D},
        {"Escape", 0, 0, 0x1B},
        {"Backspace", 0, 0, 0x08},
        {"Tab", 0, 0, 0x09},
        {"Space", 0, 0, 0x20},
        {"Minus", 0, 0, 0xBD},
        {"Equal", 0, 0, 0xBB},
        {"BracketLeft", 0, 0, 0xDB},
        {"BracketRight", 0, 0, 0xDD},
        {"Backslash", 0, 0, 0xDC},
        {"Semicolon", 0, 0, 0xBA},
        {"Quote", 0, 0, 0xDE},
        {"Backquote", 0, 0, 0xC0},
        {"Comma", 0, 0, 0xBC},
        {"Period", 0, 0, 0xBE},
        {"Slash", 0, 0, 0xBF},
        {"IntlBackslash", 0, 0, 0xE2},
        {"CapsLock", 0, 0, 0x14},
        {"PrintScreen", 0, 0, 0x2C},
        {"ScrollLock", 0, 0, 0x91},
        {"Pause", 0, 0, 0x13},
        {"Insert", 0, 0, 0x2D},
        {"Home", 0, 0, 0x24},
        {"PageUp", 0, 0, 0x21},
        {"Delete", 0, 0, 0x2E},
        {"End", 0, 0, 0x23},
        {"PageDown", 0, 0, 0x22},
        {"ArrowLeft", 0, 0, 0x25},
        {"ArrowUp", 0, 0, 0x26},
        {"ArrowRight", 0, 0, 0x27},
        {"ArrowDown", 0, 0, 0x28},
        {"ContextMenu", 0, 0, 0x5D},
        {"ShiftLeft", 0, 0, 0x10},
        {"ShiftRight", 0, 0, 0x10},
        {"ControlLeft", 0, 0, 0x11},
        {"ControlRight", 0, 0, 0x11},
        {"AltLeft", 0, 0, 0x12},
        {"AltRight", 0, 0, 0x12},
        {"MetaLeft", 0, 0, 0x5B},
        {"MetaRight", 0, 0, 0x5C},
        // Names outside the families and the list: no message.
        {"", 0, 0, 0},
        {"Key", 0, 0, 0},
        {"Keya", 0, 0, 0},
        {"KeyAB", 0, 0, 0},
        {"Digit", 0, 0, 0},
        {"Digit10", 0, 0, 0},
        {"F0", 0, 0, 0},
        {"F25", 0, 0, 0},
        {"F1x", 0, 0, 0},
        {"F100", 0, 0, 0},
        {"Numpad10", 0, 0, 0},
        {"Lang1", 0, 0, 0},
        {"enter", 0, 0, 0},
    };
    for (const Case &c : cases) {
        WindowMessage m[4];
        const int n = messages_of(c.code, c.letter, c.num_lock, 1, 0, m);
        if (n != (c.vk ? 1 : 0)) {
            fail("messages", c.code, uint32_t(n), c.vk ? 1 : 0);
            continue;
        }
        if (n == 0) continue;
        if (m[0].number != MSG_KEYDOWN) fail("message number", c.code, m[0].number, MSG_KEYDOWN);
        if (m[0].wparam != c.vk) fail("virtual key", c.code, m[0].wparam, c.vk);
        if (m[0].lparam != 1) fail("key-down bits", c.code, m[0].lparam, 1);
        if (m[0].time != 777) fail("time", c.code, m[0].time, 777);
    }

    // An auto-repeat says the key was down before; a release says both.
    struct Bits {
        int32_t down, repeat;
        uint32_t number, lparam;
    };
    static const Bits bits[] = {
        {1, 1, MSG_KEYDOWN, 1 | KEY_PREVIOUS_DOWN},
        {0, 0, MSG_KEYUP, 1 | KEY_PREVIOUS_DOWN | KEY_RELEASED},
    };
    for (const Bits &b : bits) {
        WindowMessage m[4];
        if (messages_of("KeyW", 'w', 0, b.down, b.repeat, m) != 1) {
            fail("repeat or release messages", "KeyW", 0, 1);
            continue;
        }
        if (m[0].number != b.number)
            fail("repeat or release number", "KeyW", m[0].number, b.number);
        if (m[0].wparam != 0x57) fail("repeat or release key", "KeyW", m[0].wparam, 0x57);
        if (m[0].lparam != b.lparam) fail("repeat or release bits", "KeyW", m[0].lparam, b.lparam);
    }

    if (failures == 0) std::printf("all key cases agree\n");
    return failures ? 1 : 0;
}
