// script.cpp -- parses the runner's scripts into window messages (see script.h)
#include "tools/headless/script.h"

#include <sstream>

#include "kernel/kernel.h"

namespace {

// Reads an unsigned decimal number of at most `max`; false for anything else.
bool parse_number(const std::string &word, uint32_t max, uint32_t *out) {
    // Ten digits are enough for any uint32_t and keep v far from overflowing 64 bits, so the range
    // test can wait until after the loop. Leading zeros count towards the ten.
    if (word.empty() || word.size() > 10) return false;
    uint64_t v = 0;
    for (char ch : word) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + uint64_t(ch - '0');
    }
    // *out is written only on success, so a refused word leaves the caller's value alone.
    if (v > max) return false;
    *out = uint32_t(v);
    return true;
}

// Reads one line without its newline into `line`; false at the end of the input. Stops
// reading a line at SCRIPT_LINE_MAX + 1 characters, so that a file without newlines (or an
// endless one) costs no more than that: *too_long tells.
bool read_line(std::istream &in, std::string &line, bool *too_long) {
    line.clear();
    *too_long = false;
    std::streambuf *buffer = in.rdbuf();
    for (;;) {
        const int ch = buffer->sbumpc();
        if (ch == std::char_traits<char>::eof()) {
            // Reading straight from the buffer sets no stream flags, so the end is marked by hand.
            // Characters before a missing last newline still count as a line; the next call then
            // returns false.
            in.setstate(std::ios::eofbit);
            return !line.empty();
        }
        if (ch == '\n') return true;
        // The newline is tested first, so a line of exactly SCRIPT_LINE_MAX characters passes and
        // only one more character makes it too long.
        if (line.size() == SCRIPT_LINE_MAX) {
            *too_long = true;
            return true;
        }
        line.push_back(char(ch));
    }
}

} // namespace

// Works line by line: notes go to read_script_note, other lines are cut at "#", split into words
// and chosen by the first word. The batch number, pointer position and buttons carry over between
// lines, so postings come out in batch order. After a failure *out still holds the postings made
// before the bad line.
bool parse_script(std::istream &in, const std::string &name, std::vector<Posting> *out,
                  std::string *error, ScriptNotes *notes) {
    out->clear();
    ScriptNotes unused;
    if (notes == nullptr) notes = &unused;
    if (!in) {
        *error = "cannot read " + name;
        return false;
    }
    int32_t batch = 0;
    uint32_t x = 0, y = 0, buttons = 0;
    bool closed = false;
    std::string line;
    bool too_long = false;
    // Blank lines, comments and notes are counted too, so the number in a message matches the line
    // in the file.
    for (int number = 1; read_line(in, line, &too_long); number++) {
        if (too_long) {
            *error = name + ":" + std::to_string(number) + ": line too long (more than " +
                     std::to_string(SCRIPT_LINE_MAX) + " characters)";
            return false;
        }
        // Must come before the "#" cut below, which would erase the note as a comment. The marker
        // counts only at the very start of the line.
        if (line.compare(0, 2, "#@") == 0) {
            const std::string why = read_script_note(line, notes);
            if (!why.empty()) {
                *error = name + ":" + std::to_string(number) + ": " + why + ": " + line;
                return false;
            }
            continue;
        }
        std::string::size_type hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        bool ok = true;
        // Keeps the first reason only. The line it quotes has already lost its comment.
        auto bad = [&](const std::string &why) {
            if (ok) *error = name + ":" + std::to_string(number) + ": " + why + ": " + line;
            ok = false;
        };
        const std::string &cmd = w[0];
        // Commands after a close are still checked for errors but post nothing, which keeps the
        // closing posting last.
        auto post = [&](uint32_t msg, uint32_t wparam, uint32_t lparam) {
            if (!closed) out->push_back({batch, false, msg, wparam, lparam});
        };
        auto button = [&](uint32_t msg, uint32_t bit, bool down) {
            // A position of its own moves the pointer there without a move message.
            if (w.size() == 3) {
                if (!parse_number(w[1], 65535, &x) || !parse_number(w[2], 65535, &y))
                    return bad("expected X, Y in 0..65535");
            } else if (w.size() != 1) {
                return bad("takes no arguments or X Y");
            }
            // The state changes before the post, so a press carries its own bit and a release no
            // longer does. For example, ldown then rdown posts both bits with the second message,
            // and a following lup posts only BUTTON_RIGHT.
            buttons = down ? buttons | bit : buttons & ~bit;
            post(msg, buttons, pointer_lparam(int32_t(x), int32_t(y)));
        };
        if (cmd == "move") {
            // Without a fourth word the buttons stay as earlier lines left them; x and y are
            // remembered for button commands that give no position.
            if ((w.size() != 3 && w.size() != 4) || !parse_number(w[1], 65535, &x) ||
                !parse_number(w[2], 65535, &y))
                bad("expected move X Y [BUTTONS] with X, Y in 0..65535");
            // The buttons held, when they changed without a button message.
            else if (w.size() == 4 && !parse_number(w[3], BUTTON_LEFT | BUTTON_RIGHT, &buttons))
                bad("expected BUTTONS 0..3");
            else
                post(MSG_MOUSEMOVE, buttons, pointer_lparam(int32_t(x), int32_t(y)));
        } else if (cmd == "ldown") {
            button(MSG_LBUTTONDOWN, BUTTON_LEFT, true);
        } else if (cmd == "lup") {
            button(MSG_LBUTTONUP, BUTTON_LEFT, false);
        } else if (cmd == "rdown") {
            button(MSG_RBUTTONDOWN, BUTTON_RIGHT, true);
        } else if (cmd == "rup") {
            button(MSG_RBUTTONUP, BUTTON_RIGHT, false);
        } else if (cmd == "key" || cmd == "keydown" || cmd == "keyrepeat" || cmd == "keyup") {
            uint32_t vk = 0;
            if (w.size() != 2 || !parse_number(w[1], 255, &vk)) {
                bad("expected a virtual-key code 0..255");
            } else if (cmd == "key") {
                // Both messages land in the same batch, so press and release arrive at one
                // presentation.
                post(MSG_KEYDOWN, vk, 0);
                post(MSG_KEYUP, vk, KEY_PREVIOUS_DOWN | KEY_RELEASED);
            } else if (cmd == "keydown") {
                post(MSG_KEYDOWN, vk, 0);
            } else if (cmd == "keyrepeat") {
                // The same message as a first press; only KEY_PREVIOUS_DOWN marks it as a repeat.
                post(MSG_KEYDOWN, vk, KEY_PREVIOUS_DOWN);
            } else {
                post(MSG_KEYUP, vk, KEY_PREVIOUS_DOWN | KEY_RELEASED);
            }
        } else if (cmd == "frame") {
            // A bare frame advances by one. In batch 2, "frame 3" makes 5 the current batch, so
            // batches 3 and 4 receive no messages.
            uint32_t n = 1;
            if (w.size() > 2 || (w.size() == 2 && (!parse_number(w[1], 1000000000, &n) || n < 1)))
                bad("expected frame [N] with N >= 1");
            else if (int64_t(batch) + n > SCRIPT_BATCHES_MAX)
                bad("a script covers at most " + std::to_string(SCRIPT_BATCHES_MAX) +
                    " presentations");
            else
                batch += int32_t(n);
        } else if (cmd == "close") {
            if (w.size() != 1) {
                bad("takes no arguments");
            } else {
                if (!closed) out->push_back({batch, true, 0, 0, 0});
                closed = true;
            }
        } else {
            bad("unknown command");
        }
        if (!ok) return false;
    }
    if (in.bad()) {
        *error = "cannot read " + name;
        return false;
    }
    // An input without any commands therefore still yields one posting, a close in batch 0.
    if (!closed) // the end of the script closes the window
        out->push_back({batch, true, 0, 0, 0});
    return true;
}
