// keys.h -- the kernel's key table: a key's position as a Windows virtual-key code (keys.cpp)
//
// Positions are USB keyboard usage numbers (HID usage page 7), the same on every platform:
// where the key sits on a US PC keyboard, whatever the layout prints on it.
#pragma once

#include <cstdint>

enum : uint32_t {
    KEYPOS_A = 4, // ..KEYPOS_Z = 29, in alphabetical order
    KEYPOS_Z = 29,
    KEYPOS_1 = 30, // the digit row 1..9, then 0
    KEYPOS_9 = 38,
    KEYPOS_0 = 39,
    KEYPOS_RETURN = 40,
    KEYPOS_ESCAPE = 41,
    KEYPOS_BACKSPACE = 42,
    KEYPOS_TAB = 43,
    KEYPOS_SPACE = 44,
    KEYPOS_MINUS = 45,
    KEYPOS_EQUALS = 46,
    KEYPOS_LEFTBRACKET = 47,
    KEYPOS_RIGHTBRACKET = 48,
    KEYPOS_BACKSLASH = 49,
    KEYPOS_NONUSHASH = 50, // the key left of Enter on ISO keyboards
    KEYPOS_SEMICOLON = 51,
    KEYPOS_APOSTROPHE = 52,
    KEYPOS_GRAVE = 53,
    KEYPOS_COMMA = 54,
    KEYPOS_PERIOD = 55,
    KEYPOS_SLASH = 56,
    KEYPOS_CAPSLOCK = 57,
    KEYPOS_F1 = 58, // ..F12 = 69
    KEYPOS_F12 = 69,
    KEYPOS_PRINTSCREEN = 70,
    KEYPOS_SCROLLLOCK = 71,
    KEYPOS_PAUSE = 72,
    KEYPOS_INSERT = 73,
    KEYPOS_HOME = 74,
    KEYPOS_PAGEUP = 75,
    KEYPOS_DELETE = 76,
    KEYPOS_END = 77,
    KEYPOS_PAGEDOWN = 78,
    KEYPOS_RIGHT = 79,
    KEYPOS_LEFT = 80,
    KEYPOS_DOWN = 81,
    KEYPOS_UP = 82,
    KEYPOS_NUMLOCKCLEAR = 83,
    KEYPOS_KP_DIVIDE = 84,
    KEYPOS_KP_MULTIPLY = 85,
    KEYPOS_KP_MINUS = 86,
    KEYPOS_KP_PLUS = 87,
    KEYPOS_KP_ENTER = 88,
    KEYPOS_KP_1 = 89, // the keypad 1..9, then 0 and the decimal point
    KEYPOS_KP_9 = 97,
    KEYPOS_KP_0 = 98,
    KEYPOS_KP_PERIOD = 99,
    KEYPOS_NONUSBACKSLASH = 100, // the extra key beside left Shift on ISO keyboards
    KEYPOS_APPLICATION = 101,
    KEYPOS_F13 = 104, // ..F24 = 115
    KEYPOS_F24 = 115,
    KEYPOS_LCTRL = 224,
    KEYPOS_LSHIFT = 225,
    KEYPOS_LALT = 226,
    KEYPOS_LGUI = 227,
    KEYPOS_RCTRL = 228,
    KEYPOS_RSHIFT = 229,
    KEYPOS_RALT = 230,
    KEYPOS_RGUI = 231,
};

// The Windows virtual-key code the key at `position` has on a PC keyboard, or 0 for a key
// without one. Letter keys follow the layout: `letter` is the lower-case letter the key types
// ('a'..'z'; anything else for none), and gives the code; every other key is taken by its
// position as on a US PC keyboard. Keypad keys give VK_NUMPAD0..9 and VK_DECIMAL with Num Lock
// on (num_lock not 0), the navigation keys printed on them with it off.
uint32_t key_to_vk(uint32_t position, uint32_t letter, int32_t num_lock);
