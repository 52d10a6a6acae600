// draw.cpp -- plain GDI: the primitives as rectangles, ellipses, lines and polygons on draw_dc
//
// With null_pen selected, Rectangle and Ellipse fill the inside of their bounds, which leaves
// out the right column and the bottom row: every box is given one pixel larger on both. Lines
// are the display driver's one-pixel lines and leave out their last point.
#include <cstdlib>

#include "kernel/gdi/gdi.h"

static void apply_colour(nint colour) {
    if (colour >= 0) set_colour(colour);
}

void fill_rect(nint x, nint y, nint w, nint h, nint colour) {
    apply_colour(colour);
    Rectangle(draw_dc, x, y, x + w + 1, y + h + 1);
}

void plot(nint x, nint y, nint colour) {
    apply_colour(colour);
    Rectangle(draw_dc, x, y, x + 2, y + 2);
}

void vline(nint x, nint y1, nint y2, nint colour) {
    apply_colour(colour);
    fill_rect(x, y1 < y2 ? y1 : y2, 1, nint(std::abs(y2 - y1) + 1), -1);
}

void hline(nint x1, nint y, nint x2, nint colour) {
    apply_colour(colour);
    fill_rect(x1 < x2 ? x1 : x2, y, nint(std::abs(x2 - x1) + 1), 1, -1);
}

void draw_rect(nint x, nint y, nint w, nint h, nint colour) {
    apply_colour(colour);
    fill_rect(x, y, w, 1, -1);
    fill_rect(x, y + h - 1, w, 1, -1);
    fill_rect(x, y, 1, h, -1);
    fill_rect(x + w - 1, y, 1, h, -1);
}

void fill_ellipse(nint x, nint y, nint w, nint h, nint colour) {
    apply_colour(colour);
    Ellipse(draw_dc, x, y, x + w + 1, y + h + 1);
}

void draw_line(nint x1, nint y1, nint x2, nint y2, nint colour) {
    apply_colour(colour);
    HPEN pen = CreatePen(PS_SOLID, 1, current_rgb);
    SelectObject(draw_dc, pen);
    MoveTo(draw_dc, x1, y1);
    LineTo(draw_dc, x2, y2);
    SelectObject(draw_dc, null_pen);
    DeleteObject(pen);
}

void draw_polyline(nint n, const nint *points, nint colour) {
    apply_colour(colour);
    for (nint i = 0; i + 1 < n; i++)
        draw_line(points[2 * i], points[2 * i + 1], points[2 * i + 2], points[2 * i + 3], -1);
}

void fill_polygon(nint n, const nint *points, nint colour) {
    apply_colour(colour);
    // The point list has room for POLYGON_POINTS: a longer outline is refused, not truncated.
    if (n <= 0 || n > POLYGON_POINTS) return;
    POINT list[POLYGON_POINTS];
    for (nint i = 0; i < n; i++) list[i] = POINT{points[2 * i], points[2 * i + 1]};
    Polygon(draw_dc, list, n);
}
