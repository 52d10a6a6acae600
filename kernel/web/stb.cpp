// stb.cpp -- the code of stb_image and its resampler for the page (the desktop links Debian's
// compiled copy of the same headers)
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>
