// no_ordinal_imports.cpp -- the plain-GDI build imports nothing by ordinal: there is nothing
// for the start-up to bind
#include "kernel/win16/host.h"
#include "kernel/win16/wing_ordinals.h"

int bind_ordinal_imports() {
    return 1;
}
