// wing_library.h -- the 16-bit WinG stand-in's own names for its six exports
//
// The stand-in is platform/wing/wing.cpp built over the host's headers under these names; the
// program reaches it only by ordinal, through the table in wing_ordinals.cpp.
#pragma once

#define WinGBitmapInfo WinGLibraryBitmapInfo
#define WinGCreateDC wing_export_1001
#define WinGRecommendDIBFormat wing_export_1002
#define WinGCreateBitmap wing_export_1003
#define WinGSetDIBColorTable wing_export_1006
#define WinGStretchBlt wing_export_1009
#define WinGBitBlt wing_export_1010
#include "platform/wing/wing.h"
