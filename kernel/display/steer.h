// steer.h -- steering without a mouse: held keys and a gamepad turned into the pointer and
// left-button messages a mouse would send (steer.cpp)
//
// The desktop window and the page hand their key and gamepad changes here and deliver what
// comes out (steer_next) in their drain, where the mouse's own messages go, so the walk and a
// recording of it see only a pointer. The pointer stands at the middle of the screen, moved by
// fixed offsets while steering keys are held and in proportion to a gamepad's stick.
#pragma once

#include <cstdint>

#include "kernel/kernel.h"

// Key offsets from the middle in pixels of the 320x200 screen; the 640x400 screen doubles
// them, as its steering follows the same pointer distances in pixels of twice the size. A turn
// band is 64 columns wide, so the turn is one band (two with Shift); 99 rows is full speed.
constexpr int32_t STEER_TURN = 64;
constexpr int32_t STEER_TURN_FAST = 128;
constexpr int32_t STEER_WALK = 50;
constexpr int32_t STEER_WALK_FAST = 99;

// A stick axis within 15% of full deflection (32767) counts as at rest; past it the offset
// grows in proportion up to the fast offsets at full deflection.
constexpr int32_t STEER_DEAD_ZONE = 4915;

// Gamepad buttons as steer_pad takes them.
constexpr uint32_t STEER_PAD_SOUTH = 1; // A: the left button, held
constexpr uint32_t STEER_PAD_START = 2; // a click of the left button
constexpr uint32_t STEER_PAD_BACK = 4;  // back or select: the close

// Forgets every key, the gamepad and the pointer (which goes back to the middle, no button).
void steer_reset();

// A key at `position` (kernel/keys.h) went down (an auto-repeat too) or up. Returns 1 when the
// key steers and is taken: the arrows and W, A, S, D by their place (turn and walk while held),
// Space (the left button while held), Enter and the keypad's Enter (a click where the pointer
// is), and Shift (the fast offsets while it is held; a key that gives the walk nothing).
int steer_key(uint32_t position, int down, uint32_t time);
// Every key let go, as when the window loses the keyboard.
void steer_keys_up(uint32_t time);

// The gamepad's state: the left stick's axes (-32768..32767, right and down positive) and the
// STEER_PAD_ buttons held. Returns 1 when back was pressed just now: the caller closes the
// window as Escape does. A gamepad unplugged is steer_pad(0, 0, 0, time).
int steer_pad(int32_t x, int32_t y, uint32_t buttons, uint32_t time);

// A pointer message of the mouse's, before it is delivered: remembers where the pointer is and
// which of the mouse's buttons are held, and adds the left button while Space or the gamepad
// holds it, so that a mouse move does not let the map go.
void steer_mouse(WindowMessage *m);

// The next message the steering made (moves and left-button changes, in order); 0 when none.
int steer_next(WindowMessage *m);
