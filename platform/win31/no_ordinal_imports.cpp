// no_ordinal_imports.cpp -- the plain-GDI build imports nothing by ordinal: there is nothing
// for the start-up to bind
#include "platform/win31/host.h"
#include "platform/win31/wing_ordinals.h"

int bind_ordinal_imports() {
    return 1;
}
