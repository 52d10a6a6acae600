// drain.cpp -- the drain's messages as the system gives them, in every Windows build whose
// window shows the page 1:1 or at its fixed zoom
#include "kernel/layer.h"
#include "kernel/windows/windows_backend.h"

int layer_next_message(WindowMessage *m) {
    return next_window_message(m);
}
