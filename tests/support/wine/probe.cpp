// probe.cpp -- looks at the windows of a program under test from inside the same Wine session:
// the Win32 class, client area and activation that X cannot see, message boxes, closing.
//
//   probe window CLASS TITLE MS   wait up to MS ms for a visible top-level window; print
//                                 "window HWND X Y W H ACTIVE" (client origin on the screen,
//                                 client size, 1 when it is the foreground window)
//   probe box CAPTION MS [ok]     wait for a message box; print "box TEXT"; with ok, press its
//                                 first button as a click would
//   probe close CLASS TITLE       ask the window to close as its system menu's Close does
//   probe send CLASS TITLE close|syscommand
//                                 send (not post) WM_CLOSE or WM_SYSCOMMAND SC_CLOSE from this
//                                 process, as a task manager or a script does; waits at most
//                                 10 s for the window to take it
//   probe size CLASS TITLE W H    give the window a client area of W x H, as dragging its
//                                 frame would, at the screen's top-left corner so that it
//                                 stays on the screen; print "size W H" as it then is
//   probe processes NAME          print "processes N": how many processes of that file name
//                                 (mazewalk.exe) run in the Wine session
//   probe list                    print every top-level window: "HWND VISIBLE CLASS|TITLE"
// Exit status 0 when found or done, 1 when not found in time, 2 on bad arguments.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>

namespace {

// Output goes out as UTF-8 so that the shell side compares titles such as "Nom fenêtre"
// in its own encoding.
std::string utf8(const std::wstring &text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring window_text(HWND hwnd) {
    wchar_t buffer[512];
    int n = GetWindowTextW(hwnd, buffer, 512);
    return std::wstring(buffer, n > 0 ? n : 0);
}

std::wstring class_name(HWND hwnd) {
    wchar_t buffer[256];
    int n = GetClassNameW(hwnd, buffer, 256);
    return std::wstring(buffer, n > 0 ? n : 0);
}

// Polls every 50 ms: the program under test may still be starting.
HWND wait_for(const wchar_t *cls, const wchar_t *title, DWORD ms) {
    DWORD start = GetTickCount();
    for (;;) {
        HWND hwnd = FindWindowW(cls, title);
        if (hwnd && IsWindowVisible(hwnd)) return hwnd;
        if (GetTickCount() - start >= ms) return nullptr;
        Sleep(50);
    }
}

int show_window(const wchar_t *cls, const wchar_t *title, DWORD ms) {
    HWND hwnd = wait_for(cls, title, ms);
    if (!hwnd) return 1;
    RECT client;
    GetClientRect(hwnd, &client);
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    std::printf("window %lu %ld %ld %ld %ld %d\n", (unsigned long)(UINT_PTR)hwnd, origin.x,
                origin.y, client.right - client.left, client.bottom - client.top,
                GetForegroundWindow() == hwnd ? 1 : 0);
    return 0;
}

struct BoxSearch {
    std::wstring text;
    HWND button = nullptr;
};

BOOL CALLBACK box_child(HWND child, LPARAM data) {
    auto *search = reinterpret_cast<BoxSearch *>(data);
    std::wstring cls = class_name(child);
    if (lstrcmpiW(cls.c_str(), L"Static") == 0 && search->text.empty())
        search->text = window_text(child);
    if (lstrcmpiW(cls.c_str(), L"Button") == 0 && !search->button) search->button = child;
    return TRUE;
}

int show_box(const wchar_t *caption, DWORD ms, bool press) {
    // "#32770" is the dialog class that message boxes are made of.
    HWND hwnd = wait_for(L"#32770", caption, ms);
    if (!hwnd) return 1;
    BoxSearch search;
    EnumChildWindows(hwnd, box_child, reinterpret_cast<LPARAM>(&search));
    std::printf("box %s\n", utf8(search.text).c_str());
    std::fflush(stdout);
    if (press) {
        if (!search.button) return 1;
        PostMessageW(search.button, BM_CLICK, 0, 0);
    }
    return 0;
}

BOOL CALLBACK list_window(HWND hwnd, LPARAM) {
    std::printf("%lu %d %s|%s\n", (unsigned long)(UINT_PTR)hwnd, IsWindowVisible(hwnd) ? 1 : 0,
                utf8(class_name(hwnd)).c_str(), utf8(window_text(hwnd)).c_str());
    return TRUE;
}

// The window procedure of a sent message runs in the window's own thread, inside whatever call
// of that thread takes messages; this returns once it has (or the window is gone).
int send_close(const wchar_t *cls, const wchar_t *title, const std::wstring &how) {
    HWND hwnd = FindWindowW(cls, title);
    if (!hwnd) return 1;
    DWORD_PTR result = 0;
    const bool syscommand = how == L"syscommand";
    SendMessageTimeoutW(hwnd, syscommand ? WM_SYSCOMMAND : WM_CLOSE, syscommand ? SC_CLOSE : 0, 0,
                        SMTO_NORMAL, 10000, &result);
    std::printf("sent\n");
    return 0;
}

// The outer size comes from the window's own style, so that the client area is W x H exactly.
int resize_client(const wchar_t *cls, const wchar_t *title, int w, int h) {
    HWND hwnd = FindWindowW(cls, title);
    if (!hwnd) return 1;
    RECT r = {0, 0, w, h};
    AdjustWindowRectEx(&r, DWORD(GetWindowLongW(hwnd, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongW(hwnd, GWL_EXSTYLE)));
    if (!SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                      SWP_NOZORDER | SWP_NOACTIVATE))
        return 1;
    RECT client;
    GetClientRect(hwnd, &client);
    std::printf("size %ld %ld\n", client.right, client.bottom);
    return 0;
}

int count_processes(const wchar_t *name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 1;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    int n = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (lstrcmpiW(entry.szExeFile, name) == 0) n++;
    }
    CloseHandle(snapshot);
    std::printf("processes %d\n", n);
    return 0;
}

} // namespace

int main() {
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2) return 2;
    std::wstring command = argv[1];
    int status = 2;
    if (command == L"window" && argc == 5) {
        status = show_window(argv[2], argv[3], wcstoul(argv[4], nullptr, 10));
    } else if (command == L"box" && (argc == 4 || argc == 5)) {
        bool press = argc == 5 && std::wstring(argv[4]) == L"ok";
        status = show_box(argv[2], wcstoul(argv[3], nullptr, 10), press);
    } else if (command == L"close" && argc == 4) {
        HWND hwnd = FindWindowW(argv[2], argv[3]);
        status = hwnd && PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
    } else if (command == L"send" && argc == 5 &&
               (std::wstring(argv[4]) == L"close" || std::wstring(argv[4]) == L"syscommand")) {
        status = send_close(argv[2], argv[3], argv[4]);
    } else if (command == L"size" && argc == 6) {
        status = resize_client(argv[2], argv[3], int(wcstol(argv[4], nullptr, 10)),
                               int(wcstol(argv[5], nullptr, 10)));
    } else if (command == L"processes" && argc == 3) {
        status = count_processes(argv[2]);
    } else if (command == L"list" && argc == 2) {
        EnumWindows(list_window, 0);
        status = 0;
    }
    std::fflush(stdout);
    LocalFree(argv);
    return status;
}
