// quiet_audio.cpp -- keeps the sound library's own complaints out of the terminal
//
// On Linux SDL reaches the sound card through ALSA, which writes a dozen lines to stderr when
// there is no card ("Unknown PCM default", ...). The program reports sound through sound_state
// and runs silently without it, so ALSA's error handler is replaced by one that says nothing.
// ALSA is loaded here the way SDL loads it, by name at run time: where it is not installed
// there is nothing to quieten.
#include "kernel/sdl/sdl.h"

#if defined(__linux__)
#include <dlfcn.h>

extern "C" {
typedef void (*AlsaErrorHandler)(const char *file, int line, const char *function, int error,
                                 const char *format, ...);
typedef int (*AlsaSetErrorHandler)(AlsaErrorHandler handler);
static void say_nothing(const char *, int, const char *, int, const char *, ...) {}
}

void sdl_quiet_audio() {
    // The library stays loaded for the whole run, so the handler stays in place.
    void *alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr) return;
    auto set_handler =
        reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set_handler != nullptr) set_handler(say_nothing);
}
#else
void sdl_quiet_audio() {}
#endif
