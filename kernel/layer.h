// layer.h -- what a presentation layer supplies to the portable kernel
//
// A backend is a folder under kernel/ whose files define every function below; the build
// links exactly one. Before the application starts, the layer sets pages[], row_order,
// palettized and zoom (kernel.h), probes the sound device (sound_probe at full volume), and the
// layer's entry point calls demo_main. When the window is destroyed the layer runs
// sound_shut_down, releases what it holds, calls cursor_free and returns to its entry point
// without running any further kernel code; that is why close_window does not return.
#pragma once

#include <cstdint>

#include "kernel/kernel.h"

// --- console ---

// Sees every line console_print writes, before it is drawn: the desktop programs keep the
// lines to repeat them on their standard error; the other layers ignore them.
void layer_console_line(const char *line);

// --- presentation ---

// Marks the window for a repaint from the show page; the paint happens inside the next drain,
// from the page's contents at that moment.
void layer_request_repaint();
// Paints the window from the show page before returning, where the platform can paint outside
// a drain; elsewhere the same as layer_request_repaint. Called by set_palette.
void layer_repaint_now();
// Makes the platform's own pointer invisible over the window.
void layer_hide_pointer();

// --- palette ---

// Sends palette_shadow entries first..first+count-1 (8-bit components: the high byte of each
// 16-bit one) to the display, and makes the page colour tables equal to the display palette.
// Called by set_palette only for 1 <= first, first+count <= 255.
void layer_send_palette(int32_t first, int32_t count);
// On a display without a hardware palette: the first 16 system colours become entries 0..15
// of the page colour tables.
void layer_use_system_colours();

// --- the platform half of the message drain ---

// Takes the next pending message; returns 0 when none is left. A drain calls this until it
// returns 0, offering each message to dispatch_input.
int layer_next_message(WindowMessage *m);
// Handles a message dispatch_input did not take (paint, destruction, window management).
void layer_pass_message(const WindowMessage *m);

// --- time ---

uint32_t layer_ticks(); // milliseconds, wrapping after 2^32

// --- files ---

// The directory separator path_to_native turns both "/" and "\" into.
extern const char layer_path_separator;

typedef intptr_t LayerFile; // 0 is no file
constexpr int LAYER_READ = 0;
constexpr int LAYER_CREATE = 1; // create or truncate, write

LayerFile layer_file_open(const char *native_path, int mode);
// Origin 0 from the start, 2 from the end; returns the new position or -1.
int32_t layer_file_seek(LayerFile f, int32_t offset, int origin);
int32_t layer_file_read(LayerFile f, void *buffer, int32_t count);      // bytes read
int32_t layer_file_write(LayerFile f, const void *data, int32_t count); // bytes written
void layer_file_close(LayerFile f);

// --- sound: one 8-bit unsigned mono buffer at a time ---

int32_t layer_sound_open(uint32_t rate); // 0 on success, else the platform's error code
int32_t layer_sound_write(const uint8_t *samples, uint32_t length); // starts playback; 0 or error
void layer_sound_prepare(const uint8_t *samples, uint32_t length);  // ready a buffer on the device
void layer_sound_reset();                                           // stops playback at once
void layer_sound_close();
// Sets the volume of the device layer_sound_open opened: the low word for the left or only
// channel, the high word for the right, 0xFFFF full. It holds for later opens too.
void layer_sound_volume(uint32_t volume);

// --- memory ---

void *layer_mem_alloc(uint32_t size);
void *layer_mem_alloc_zeroed(uint32_t size); // every byte 0
void layer_mem_free(void *block);
int32_t layer_mem_free_space();
