// picture_rows.cpp -- the segmented builds read the picture row-major where it lies and make
// nothing from it: the free lets go of the picture alone
#include "image/image.h"

void picture_changed() {}

void picture_free() {
    mem_free(&picture_pixels);
}
