// testwin.cpp -- a small GUI program whose behaviour the harness's own test knows exactly.
//
//   testwin W H STATUS   a window "Harness Test" of class "HarnessTestClass" with a W x H
//                        client area: left half red, right half blue; a left click turns the
//                        left half green, a pointer move over the right half turns it white;
//                        the right button ends the program with exit status STATUS, closing
//                        it ends it with STATUS + 1
//   testwin box STATUS   the message box "Harness message." with caption "Harness Box";
//                        exit status STATUS once it is dismissed, without a window
// The four colours are among those every palette display keeps, so they are exact at 8 bits.
#include <windows.h>

#include <cstdlib>

namespace {

int width = 320, height = 200, status = 0;
COLORREF left_colour = RGB(255, 0, 0), right_colour = RGB(0, 0, 255);

void fill(HDC dc, int x0, int x1, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT rect = {x0, 0, x1, height};
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        fill(dc, 0, width / 2, left_colour);
        fill(dc, width / 2, width, right_colour);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
        left_colour = RGB(0, 255, 0);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_MOUSEMOVE:
        if ((short)LOWORD(lparam) >= width / 2 && right_colour != RGB(255, 255, 255)) {
            right_colour = RGB(255, 255, 255);
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_RBUTTONDOWN:
        DestroyWindow(hwnd);
        PostQuitMessage(status);
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        PostQuitMessage(status + 1);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    if (__argc == 3 && lstrcmpA(__argv[1], "box") == 0) {
        MessageBoxW(nullptr, L"Harness message.", L"Harness Box", MB_OK);
        return std::atoi(__argv[2]);
    }
    if (__argc != 4) return 100;
    width = std::atoi(__argv[1]);
    height = std::atoi(__argv[2]);
    status = std::atoi(__argv[3]);

    WNDCLASSW wc = {};
    wc.lpfnWndProc = window_proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = L"HarnessTestClass";
    RegisterClassW(&wc);
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    RECT rect = {0, 0, width, height};
    AdjustWindowRectEx(&rect, style, FALSE, 0);
    HWND hwnd =
        CreateWindowExW(0, wc.lpszClassName, L"Harness Test", style, 40, 30, rect.right - rect.left,
                        rect.bottom - rect.top, nullptr, nullptr, instance, nullptr);
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return (int)msg.wParam;
}
