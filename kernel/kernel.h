// kernel.h -- the graphics kernel: pages, palette, primitives, text, sprites, input, services
//
// Everything the demo and the image loaders use. The portable kernel (kernel/*.cpp) is written
// against the presentation layer of kernel/layer.h; a backend folder supplies that layer.
// What touches page pixels (page creation and presentation, set_colour, the primitives,
// draw_char, sprite storage and copies, the console's scroll) is the page model's: the
// memory pages of kernel/memory_pages/ or a backend's own. All state is plain global data,
// one instance per process.
#pragma once

#include <cstdint>

#include "config/config.h"

// ---------------------------------------------------------------------------------------------
// Pages and presentation cycle (page.cpp; the page model's page.cpp)
// ---------------------------------------------------------------------------------------------

// Pages hold palette indices; where they live is the page model's (memory pages: page_memory.h).
// Row 0 is the top row in every operation.

extern int32_t draw_index;   // page drawing goes to; starts at 0
extern int32_t show_index;   // page the window shows; starts at 1
extern int32_t page_mode;    // 1 single-buffered, 2 double-buffered; starts at 2
extern nint last_colour_arg; // last argument of set_colour; starts at 15
extern int32_t frame_count;  // +1 at every refresh_page and swap_pages

constexpr int32_t PAGE_SINGLE = 1;
constexpr int32_t PAGE_DOUBLE = 2;

// Starts the kernel: default palette, both pages black, the software cursor. Returns 1.
nint screen_init();
// Sets the current colour; 256 means 255 and 511 means 0. A repeated argument is free.
void set_colour(nint c);
// Fills the draw page with 0 and homes the console cursor; the colour is left as it was.
void clear_page();
void set_single_buffer();
void set_double_buffer();
// Presents the show page (with the software cursor) and drains window messages.
void refresh_page();
// In double-buffered mode exchanges the pages; then presents and drains like refresh_page.
void swap_pages();
// In double-buffered mode copies the show page into the draw page.
void copy_show_page();

// ---------------------------------------------------------------------------------------------
// Palette (palette.cpp)
// ---------------------------------------------------------------------------------------------

// Forms: RGB triples of int32 components 0..65535; 768-byte palettes of 8-bit R, G, B;
// 16-colour words 0xLRGB (4 bits each of red, green, blue; the top nibble is not read).

extern int32_t palette_shadow[256 * 3]; // every entry as last given to set_palette
extern int32_t default_palette16[16];   // last table given to set_palette16
extern int32_t palettized;              // 1 when the display has a hardware palette (layer sets)

// Stores entries first..first+count-1 and sends 1..254 of them to the display.
// A range reaching outside 0..255 is clipped to it.
void set_palette(nint first, nint count, const int32_t *triples);
// All 256 entries from 8-bit components (each byte b becomes b * 257).
void load_palette768(const uint8_t *bytes);
// Entries 0..15 from 16-colour words; the words become default_palette16.
void set_palette16(const int32_t *words);
void get_palette16(int32_t *words);
void set_palette_entry(nint index, int32_t red, int32_t green, int32_t blue);
// The reads clip as set_palette does: an output for an entry outside 0..255 is left as it was.
void get_palette_entry(nint index, int32_t *red, int32_t *green, int32_t *blue);
void get_palette(nint first, nint count, int32_t *triples);
// For a layer that keeps the display palette in memory: writes entries first..first+count-1 of
// palette_shadow in their 8-bit form (the high byte of each 16-bit component) at
// display + 3 * first. The caller keeps the range inside 0..255.
void palette_to_display(int32_t first, int32_t count, uint8_t *display);

// ---------------------------------------------------------------------------------------------
// Drawing primitives (the page model's draw.cpp)
// ---------------------------------------------------------------------------------------------

// A colour argument of 0 or more goes through set_colour first and stays current; a negative
// one (-1 by convention) keeps the current colour. No primitive clips: callers keep every
// pixel inside the page. Point lists are (x0, y0, x1, y1, ...) with a count of points.

void plot(nint x, nint y, nint colour);
void hline(nint x1, nint y, nint x2, nint colour);
void vline(nint x, nint y1, nint y2, nint colour);
void fill_rect(nint x, nint y, nint w, nint h, nint colour);
void draw_rect(nint x, nint y, nint w, nint h, nint colour);
void draw_line(nint x1, nint y1, nint x2, nint y2, nint colour);
void draw_polyline(nint n, const nint *points, nint colour);
void fill_polygon(nint n, const nint *points, nint colour);
void fill_ellipse(nint x, nint y, nint w, nint h, nint colour);

// 320 entries: entry i = round(16384 * sin(2 * pi * i / 256)); cos h is entry h + 64.
extern const int32_t sine_table[320];

// ---------------------------------------------------------------------------------------------
// Text output (font.cpp, text.cpp; draw_char is the page model's)
// ---------------------------------------------------------------------------------------------

// 64 glyphs for codes 32..95, 16 bytes each: eight mask rows, then eight ink rows; bit 7 is
// the leftmost column. A set mask bit leaves the pixel alone; otherwise ink paints the current
// colour and no ink paints index 0.
extern const uint8_t font8x8[1024];

extern nint console_x; // top-left of the next console cell
extern nint console_y;

void draw_char(nint x, nint y, char c);
void draw_text(nint x, nint y, const char *s);
void console_putc(char c);
void console_print(const char *s);

// ---------------------------------------------------------------------------------------------
// Sprites and the software cursor (sprite.cpp, cursor.cpp; storage is the page model's)
// ---------------------------------------------------------------------------------------------

constexpr nint SPRITE_EMPTY = 0;       // no pixel block
constexpr nint SPRITE_OPAQUE = 1;      // every pixel drawn
constexpr nint SPRITE_TRANSPARENT = 2; // index 255 skipped

// A sprite's pixels are the page model's (memory pages: page_memory.h); the shared operations
// see its size and mode through the accessors below.
struct Sprite;

// Every operation takes the address of the caller's Sprite pointer and does nothing when it
// is null.
Sprite *sprite_new(Sprite **handle);
void sprite_free(Sprite **handle);
void sprite_grab(Sprite **handle, nint x, nint y, nint w, nint h);
void sprite_put_part(Sprite **handle, nint x, nint y, nint sx, nint sy, nint w, nint h);
void sprite_put(Sprite **handle, nint x, nint y);
void sprite_set_transparent(Sprite **handle, nint mask_x, nint mask_y);
void sprite_copy_part(Sprite **source, nint x1, nint y1, nint w, nint h, Sprite **destination,
                      nint x2, nint y2);

extern const int32_t cursor_shape[256]; // 16 x 16: 0 clear, 1 outline, 65535 fill
extern Sprite *cursor_sprite;           // the cursor picture, transparent
extern Sprite *cursor_save;             // the page pixels under the cursor
extern nint cursor_visibility;          // drawn while > 0; starts at 1

void mouse_hide();
void mouse_show();
// Draws the cursor picture (outline 0, inside `fill`, surroundings 256) into the top-left
// 16 x 16 of the draw page and its silhouette (511 on 256) beside it, then grabs cursor_sprite
// (transparent, its mask from the silhouette) and cursor_save from them. The page model calls
// it from screen_init with its own fill and clears the page afterwards.
void build_cursor(nint fill);
// Frees both cursor sprites; the last kernel step of the window's destruction.
void cursor_free();

// ---------------------------------------------------------------------------------------------
// The page model's side of the shared operations
// ---------------------------------------------------------------------------------------------

// Called after draw_index or show_index changed: drawing goes to the page of draw_index.
void select_pages();
// The presentation's steps (page.cpp runs the cycle). page_show: swap_pages exchanged the
// indices; the show side follows now, drawing only at the end (select_pages). page_cursor_on:
// saves the show page under the 16 x 16 cursor at (cx, cy) and puts the cursor there;
// page_cursor_off, with the same (cx, cy), puts the saved pixels back. Drawing may stay aimed
// at the show page between them: select_pages follows the last.
void page_show();
void page_cursor_on(nint cx, nint cy);
void page_cursor_off(nint cx, nint cy);
// Moves screen rows 8..H-1 of the draw page up by eight rows and clears the freed bottom text
// line to index 0; the colour state is as it was before.
void console_scroll();
// Every page model's Sprite holds width, height and mode; kernel/sprite_shape.h reads them.
nint sprite_width(const Sprite *s);
nint sprite_height(const Sprite *s);
nint sprite_mode(const Sprite *s);
// Draws part (sx, sy, w, h) of a non-empty sprite at (x, y) of the draw page; the caller has
// trimmed it to lie inside the page (h > 0; a width of 0 or less draws nothing).
void sprite_put_block(const Sprite *s, nint x, nint y, nint sx, nint sy, nint w, nint h);
// Copies part (x1, y1, w, h) of one non-empty sprite to (x2, y2) of another (or the same);
// the caller has checked that it lies inside both; a size of 0 or less copies nothing. Modes
// are ignored.
void sprite_copy_block(const Sprite *from, nint x1, nint y1, nint w, nint h, Sprite *to, nint x2,
                       nint y2);

// ---------------------------------------------------------------------------------------------
// Input (input.cpp)
// ---------------------------------------------------------------------------------------------

constexpr nint EVENT_LEFT_DOWN = 1;
constexpr nint EVENT_RIGHT_DOWN = 2;
constexpr nint EVENT_LEFT_UP = 5;
constexpr nint EVENT_RIGHT_UP = 6;

constexpr nint BUTTON_LEFT = 1;  // also the platform's MK_LBUTTON
constexpr nint BUTTON_RIGHT = 2; // MK_RBUTTON

// Window message numbers the kernel and the layers use.
constexpr uint32_t MSG_DESTROY = 2;
constexpr uint32_t MSG_PAINT = 15;
constexpr uint32_t MSG_KEYDOWN = 256;
constexpr uint32_t MSG_KEYUP = 257;
constexpr uint32_t MSG_MOUSEMOVE = 512;
constexpr uint32_t MSG_LBUTTONDOWN = 513;
constexpr uint32_t MSG_LBUTTONUP = 514;
constexpr uint32_t MSG_RBUTTONDOWN = 516;
constexpr uint32_t MSG_RBUTTONUP = 517;

// lParam bits of key messages: the key was already down (an auto-repeat, and every release),
// and the key is being released.
constexpr uint32_t KEY_PREVIOUS_DOWN = 1u << 30;
constexpr uint32_t KEY_RELEASED = 1u << 31;

// lParam of a pointer message: x in the low, y in the high 16 bits, each cut to 16 bits, so a
// position left of or above the window arrives as a large unsigned number.
inline uint32_t pointer_lparam(int32_t x, int32_t y) {
    return (uint32_t(y) & 0xFFFF) << 16 | (uint32_t(x) & 0xFFFF);
}
// The two coordinates of a pointer lParam, unsigned 16-bit each.
inline uint32_t lparam_x(uint32_t lparam) {
    return lparam & 0xFFFF;
}
inline uint32_t lparam_y(uint32_t lparam) {
    return lparam >> 16;
}

// One window message as the layer delivers it. Pointer messages carry the position in lParam
// (window coordinates, pointer_lparam) and the buttons held in wParam (BUTTON_LEFT,
// BUTTON_RIGHT); key messages carry the virtual-key code in wParam and the KEY_ bits in lParam.
struct WindowMessage {
    uint32_t number;
    uint32_t wparam;
    uint32_t lparam;
    uint32_t time; // milliseconds
};

struct InputEvent {
    nint kind;
    nint x;
    nint y;
    nint time; // low 16 bits of the message time
};

constexpr nint KEY_QUEUE_SIZE = 256;
constexpr nint EVENT_QUEUE_SIZE = 32;

extern nint key_queue[KEY_QUEUE_SIZE];
extern nint key_write, key_read, key_count;
extern InputEvent event_queue[EVENT_QUEUE_SIZE];
extern nint event_write, event_read, event_count;

extern nint mouse_x;       // clamped to 0..SCREEN_W-1
extern nint mouse_y;       // clamped to 0..SCREEN_H-1
extern nint mouse_buttons; // BUTTON_LEFT | BUTTON_RIGHT
extern nint cursor_x;      // last pointer-move position, divided by zoom, not clamped
extern nint cursor_y;
extern uint8_t key_down[256];
extern nint event_kind, event_x, event_y, event_time; // the event last taken by get_event
extern nint zoom; // window pixels per virtual pixel, set by the layer

nint poll_events();
nint poll_keys();
nint poll_input();
nint get_event();
nint get_key();
nint wait_event();
void flush_input();
nint translate_key(nint vk);
nint dispatch_input(const WindowMessage *m);
void push_key(nint code);
void push_event(nint kind, nint x, nint y, nint time);
// x and y are 32-bit so that a 16-bit window coordinate clamps the same whatever width nint has.
void set_mouse(int32_t x, int32_t y, nint buttons);

// ---------------------------------------------------------------------------------------------
// Memory, timing, random numbers (memory.cpp, timing.cpp)
// ---------------------------------------------------------------------------------------------

void *mem_alloc(int32_t size);  // null when size < 0 or memory is short
void mem_release(void **block); // frees *block if not null, then nulls it
void mem_copy(const void *source, void *destination, int32_t count); // overlap-safe
uint32_t mem_free_space(); // free bytes, an unsigned 32-bit count
// As mem_alloc, with every byte 0. Where the host can, the block comes zeroed from the system,
// so that pages nobody writes are never committed: a picture a short stream only begins costs
// what the stream wrote.
void *mem_alloc_zeroed(int32_t size);

// mem_free takes the address of any pointer variable, frees the block and nulls the variable.
template <typename T> inline void mem_free(T **block) {
    void *p = *block;
    mem_release(&p);
    *block = nullptr;
}

uint32_t now_ms();
// Presents the page at least once, then until ms have passed; ms is the native unsigned
// integer, so a 16-bit build waits at most 65535 ms.
void wait_ms(nuint ms);
int32_t random15();
int32_t random_below(int32_t n);

// ---------------------------------------------------------------------------------------------
// Files (files.cpp)
// ---------------------------------------------------------------------------------------------

constexpr nint PATH_BUFFER = 200; // a path of at most 199 characters
constexpr nint FILE_SLOTS = 16;   // slots 1..16; 0 is no slot

// Copies path into out (PATH_BUFFER bytes) with either separator turned into the native one.
// Returns 1, or 0 for a path that does not fit (which every file operation treats as a file
// that cannot be opened).
nint path_to_native(const char *path, char *out);

nint file_exists(const char *path);
int32_t file_size(const char *path);
nint file_read_at(const char *path, void *buffer, int32_t offset, int32_t count);
nint file_write(const char *path, const void *data, int32_t count);
nint file_write_at(const char *path, const void *data, int32_t offset, int32_t count);
nint free_file_slot();
nint file_create(const char *path);
nint file_open(const char *path);
nint file_put(nint slot, const void *data, int32_t count);
nint file_get(nint slot, void *buffer, int32_t count);
nint file_close(nint slot);

// ---------------------------------------------------------------------------------------------
// Sound (sound.cpp)
// ---------------------------------------------------------------------------------------------

extern int32_t sound_state; // 0 while a device is open, else 1 or the last open's error code

int32_t sound_play(uint8_t *samples, uint32_t length, uint32_t rate);
void sound_stop();
void sound_prepare(uint8_t *samples, uint32_t length);
// Tests the device: opens it at 11025 Hz; if that works, sets its volume (low word the left or
// only channel, high word the right), resets and closes it, and the state becomes 1. A failed
// open leaves its error code in sound_state. Run by each layer at start-up (full volume).
void sound_probe(uint32_t volume);
// The sound steps of the window's destruction: stops the sound, probes at volume 0 and plays
// one silent byte, so that the device is left quiet and closed.
void sound_shut_down();

// ---------------------------------------------------------------------------------------------
// Supplied by the presentation layer
// ---------------------------------------------------------------------------------------------

// Destroys the window: the shut-down runs and control returns to the layer's entry point.
[[noreturn]] void close_window();
