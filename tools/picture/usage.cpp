// usage.cpp -- mazewalk-picture --help
#include "tools/picture/usage.h"

#include "config/version.h"

const char picture_usage[] =
    "usage: mazewalk-picture IN OUT [--size WxH] [--max-pixels N] [--max-memory BYTES]\n"
    "\n"
    "Converts a picture into one the walk loads.\n"
    "\n"
    "  IN            GIF87a or .mur (kept as they are: palette and indices), or PNG, JPEG, BMP,\n"
    "                TGA, GIF89a, PSD (but not 16-bit RLE), HDR, PGM/PPM, Softimage PIC\n"
    "                (reduced to 253 colours; index 0 black, 255 white, and 200, the mouse\n"
    "                cursor's fill, light grey); a picture is laid on black, so the\n"
    "                transparent parts of a PNG turn black\n"
    "  OUT           by its extension: .mur (the raw picture), .gif (GIF87a), .png (the colours)\n"
    "                or .pgm (the palette indices); OUT may not be IN\n"
    "  --size WxH    resamples to W x H pixels first (then reduced as a photo is); W x H obeys\n"
    "                both limits below\n"
    "  --max-pixels N  refuses pictures of more than N pixels before reading them (the\n"
    "                limit: 134217728, 2^27)\n"
    "  --max-memory BYTES  refuses pictures whose decoding would hold more than BYTES, at 4\n"
    "                bytes a pixel, 8 for 16-bit samples, 16 for HDR (the limit: 268435456,\n"
    "                2^28; with --max-pixels alone, 4 bytes for each pixel it allows)\n"
    "  --help        shows this text\n"
    "  --version     shows the version and the licence\n";

// The converter links libimagequant, so this program is under its licence.
const char picture_version[] =
    "mazewalk-picture " MAZEWALK_VERSION "\n"
    "It contains libimagequant and is distributed under the GNU General Public License,\n"
    "version 3 or later; the rest of mazewalk is under the MIT licence (see NOTICES).\n";
