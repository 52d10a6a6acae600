// keys.h -- the PC keyboard's virtual-key codes from SDL's key names (keys.cpp)
//
// Needs only SDL's key-name headers, not the library: the web layer uses the same table.
#pragma once

#include <cstdint>

#include <SDL_keycode.h>
#include <SDL_scancode.h>

// The Windows virtual-key code the key has on a PC keyboard, or 0 for a key without one.
// Letter keys follow the layout (the keycode), like Windows; every other key is taken by its
// position (the scancode) as on a US PC keyboard. Keypad keys give VK_NUMPAD0..9 and
// VK_DECIMAL with Num Lock on, the navigation keys printed on them with it off.
uint32_t sdl_key_to_vk(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers);
