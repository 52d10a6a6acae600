// parse.cpp -- reads walk scripts into window messages, whole or as a stream (see script.h)
#include "script/script.h"

#include <sstream>

#include "kernel/kernel.h"

namespace {

// Reads an unsigned decimal number of at most `max`; false for anything else.
bool parse_number(const std::string &word, uint32_t max, uint32_t *out) {
    if (word.empty() || word.size() > 10) return false;
    uint64_t v = 0;
    for (char ch : word) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + uint64_t(ch - '0');
    }
    if (v > max) return false;
    *out = uint32_t(v);
    return true;
}

// Reads one line without its newline into `line`; false at the end of the input. Stops
// reading a line at SCRIPT_LINE_MAX + 1 characters, so that a file without newlines (or an
// endless one) costs no more than that: *too_long tells. *whole is false for a last line
// that ends without a newline.
bool read_line(std::istream &in, std::string &line, bool *too_long, bool *whole) {
    line.clear();
    *too_long = false;
    *whole = true;
    std::streambuf *buffer = in.rdbuf();
    for (;;) {
        const int ch = buffer->sbumpc();
        if (ch == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            *whole = false;
            return !line.empty();
        }
        if (ch == '\n') return true;
        if (line.size() == SCRIPT_LINE_MAX) {
            *too_long = true;
            return true;
        }
        line.push_back(char(ch));
    }
}

std::string line_at(const ScriptStream *s) {
    return printable(s->name) + ":" + std::to_string(s->number) + ": ";
}

// One line that is no note: 1 with a posting in *out (a "key" line queues its release in the
// stream as well), 0 for none (blank, a comment, frame, or anything after the close), -1 with
// the reason in *why.
int script_command(ScriptStream *s, std::string line, Posting *out, std::string *why) {
    const std::string::size_type hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) return 0;
    int got = 0;
    auto bad = [&](const std::string &reason) {
        *why = reason;
        got = -1;
    };
    auto post = [&](uint32_t msg, uint32_t wparam, uint32_t lparam) {
        if (s->closed) return;
        const Posting p{s->batch, false, msg, wparam, lparam};
        if (got == 0) {
            *out = p;
            got = 1;
        } else {
            s->queued = p;
            s->has_queued = true;
        }
    };
    const std::string &cmd = w[0];
    auto button = [&](uint32_t msg, uint32_t bit, bool down) {
        // A position of its own moves the pointer there without a move message.
        if (w.size() == 3) {
            if (!parse_number(w[1], 65535, &s->x) || !parse_number(w[2], 65535, &s->y))
                return bad("expected X, Y in 0..65535");
        } else if (w.size() != 1) {
            return bad("takes no arguments or X Y");
        }
        s->buttons = down ? s->buttons | bit : s->buttons & ~bit;
        post(msg, s->buttons, pointer_lparam(int32_t(s->x), int32_t(s->y)));
    };
    if (cmd == "move") {
        if ((w.size() != 3 && w.size() != 4) || !parse_number(w[1], 65535, &s->x) ||
            !parse_number(w[2], 65535, &s->y))
            bad("expected move X Y [BUTTONS] with X, Y in 0..65535");
        // The buttons held, when they changed without a button message.
        else if (w.size() == 4 && !parse_number(w[3], BUTTON_LEFT | BUTTON_RIGHT, &s->buttons))
            bad("expected BUTTONS 0..3");
        else
            post(MSG_MOUSEMOVE, s->buttons, pointer_lparam(int32_t(s->x), int32_t(s->y)));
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
            post(MSG_KEYDOWN, vk, 0);
            post(MSG_KEYUP, vk, KEY_PREVIOUS_DOWN | KEY_RELEASED);
        } else if (cmd == "keydown") {
            post(MSG_KEYDOWN, vk, 0);
        } else if (cmd == "keyrepeat") {
            post(MSG_KEYDOWN, vk, KEY_PREVIOUS_DOWN);
        } else {
            post(MSG_KEYUP, vk, KEY_PREVIOUS_DOWN | KEY_RELEASED);
        }
    } else if (cmd == "frame") {
        uint32_t n = 1;
        if (w.size() > 2 || (w.size() == 2 && (!parse_number(w[1], 1000000000, &n) || n < 1)))
            bad("expected frame [N] with N >= 1");
        else if (int64_t(s->batch) + n > s->batches_max)
            bad("a script covers at most " + std::to_string(s->batches_max) + " presentations");
        else
            s->batch += int32_t(n);
    } else if (cmd == "close") {
        if (w.size() != 1) {
            bad("takes no arguments");
        } else if (!s->closed) {
            *out = Posting{s->batch, true, 0, 0, 0};
            s->closed = true;
            got = 1;
        }
    } else {
        bad("unknown command");
    }
    return got;
}

} // namespace

void script_start(ScriptStream *s, std::istream &in, const std::string &name, ScriptNotes *notes) {
    *s = ScriptStream{};
    s->in = &in;
    s->name = name;
    s->notes = notes;
}

int script_next(ScriptStream *s, Posting *out, std::string *error) {
    ScriptNotes unused;
    ScriptNotes *notes = s->notes != nullptr ? s->notes : &unused;
    std::istream &in = *s->in;
    if (s->has_queued) {
        s->has_queued = false;
        *out = s->queued;
        return 1;
    }
    if (s->ended) return 0;
    if (s->number == 0 && !in) {
        *error = "cannot read " + printable(s->name);
        return -1;
    }
    std::string line;
    bool too_long = false, whole = true;
    while (read_line(in, line, &too_long, &whole)) {
        s->number++;
        if (too_long) {
            *error = line_at(s) + "line too long (more than " + std::to_string(SCRIPT_LINE_MAX) +
                     " characters)";
            return -1;
        }
        std::string why;
        int result = 0; // 1: a posting in *out; -1: `why` is the line's fault
        if (line.compare(0, 2, "#@") == 0) {
            why = read_script_note(line, notes);
            if (why.empty()) continue;
            result = -1;
        } else {
            result = script_command(s, line, out, &why);
        }
        if (result == -1 && !whole) {
            // The file stops in the middle of this line: the script ends before it.
            s->cut = line_at(s) +
                     "the last line was cut off; the script ends before it: " + printable(line);
            break;
        }
        if (result == -1) {
            *error = line_at(s) + why + ": " + printable(line);
            return -1;
        }
        if (result == 1) return 1;
    }
    if (in.bad()) {
        *error = "cannot read " + printable(s->name);
        return -1;
    }
    s->ended = true;
    if (s->closed) return 0;
    s->closed = true; // the end of the script closes the window
    *out = Posting{s->batch, true, 0, 0, 0};
    return 1;
}

bool parse_script(std::istream &in, const std::string &name, std::vector<Posting> *out,
                  std::string *error, ScriptNotes *notes) {
    out->clear();
    ScriptStream s;
    script_start(&s, in, name, notes);
    Posting p;
    int got;
    while ((got = script_next(&s, &p, error)) == 1) out->push_back(p);
    return got == 0;
}
