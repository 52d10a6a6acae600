// notes.cpp -- the "#@" notes of a script (read, the picture name escaped and back) and outside
// text made printable for messages
#include "script/script.h"

#include <cstdio>
#include <sstream>

#include "config/config.h"

// Reads one note line into ScriptNotes and converts text to and from backslash escapes. The reader
// skips the two marker characters, so the line must hold at least those, and answers "" or the
// reason for a refusal; a refused note leaves *notes unchanged. note_escape and note_unescape are
// a pair that carries a picture name through a script byte for byte, while printable goes one way,
// for messages, with printable_utf8 deciding which bytes may pass as they are.
std::string read_script_note(const std::string &line, ScriptNotes *notes) {
    std::istringstream words(line.substr(2));
    std::string name, value, extra;
    words >> name;
    if (name == "picture") {
        // The whole rest of the line, so that a name with spaces survives.
        std::string rest;
        std::getline(words, rest);
        const size_t start = rest.find_first_not_of(" \t\r");
        // Trimming comes before unescaping: the carriage return of a CRLF line goes here, while
        // one that belongs to the name is still spelled \x0d and survives.
        const size_t end = rest.find_last_not_of(" \t\r");
        if (start == std::string::npos) return "expected #@ picture WORD";
        notes->picture = note_unescape(rest.substr(start, end - start + 1));
        if (notes->picture.empty()) return "expected #@ picture WORD";
        notes->has_picture = true;
        return "";
    }
    words >> value;
    // A second word makes the extraction succeed, so exactly one value passes. An unknown name
    // without a value gets this message too.
    if (value.empty() || (words >> extra)) return "expected #@ " + name + " VALUE";
    if (name == "screen") {
        const std::string here = std::to_string(SCREEN_W) + "x" + std::to_string(SCREEN_H);
        // The screen is only compared; nothing is stored for it.
        if (value != here)
            return "made for a " + value + " screen; this runner shows " + here +
                   " (use the runner built for " + value + ")";
    } else if (name == "zoom") {
        if (value != "1" && value != "2") return "the zoom is 1 or 2";
        notes->zoom = value[0] - '0';
    } else if (name == "rows") {
        if (value != "top-down" && value != "bottom-up") return "rows are top-down or bottom-up";
        notes->row_order = value == "top-down" ? -1 : +1;
    } else {
        return "unknown note";
    }
    return "";
}

std::string note_escape(const std::string &name) {
    std::string out;
    for (size_t i = 0; i < name.size(); i++) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // The reader trims blanks at both ends, so only those are escaped: " a b" becomes "\x20a
        // b".
        const bool end_blank = (c == ' ' || c == '\t') && (i == 0 || i + 1 == name.size());
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7f || end_blank) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out;
}

static int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string note_unescape(const std::string &text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        // The doubled backslash is taken as a pair first, so the text \\x41 gives back \x41 and
        // not the letter A.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            i++;
        } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
                   hex_digit(text[i + 2]) >= 0 && hex_digit(text[i + 3]) >= 0) {
            out += char(hex_digit(text[i + 2]) * 16 + hex_digit(text[i + 3]));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The length of the UTF-8 sequence at `p` (of `n` bytes) when it is a well-formed printable
// character from U+00A0 on, else 0.
static size_t printable_utf8(const unsigned char *p, size_t n) {
    size_t length;
    uint32_t code;
    // Lead bytes C0 and C1 could only start overlong forms, and F5 and up would pass U+10FFFF.
    if (p[0] >= 0xC2 && p[0] <= 0xDF)
        length = 2, code = p[0] & 0x1F;
    else if (p[0] >= 0xE0 && p[0] <= 0xEF)
        length = 3, code = p[0] & 0x0F;
    else if (p[0] >= 0xF0 && p[0] <= 0xF4)
        length = 4, code = p[0] & 0x07;
    else
        return 0;
    // Checked before the loop, which would otherwise read past the end of the text.
    if (n < length) return 0;
    for (size_t i = 1; i < length; i++) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        code = code << 6 | (p[i] & 0x3F);
    }
    // Two-byte forms start at A0 to keep out the C1 controls: C2 85 decodes to 0x85 and is
    // refused, C3 A9 to 0xE9 and passes.
    const uint32_t least = length == 2 ? 0xA0 : length == 3 ? 0x800 : 0x10000;
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

std::string printable(const std::string &text) {
    std::string out;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text.data());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = p[i];
        if (c == '\\') {
            out += "\\\\";
            i++;
        } else if (c >= 0x20 && c < 0x7f) {
            out += char(c);
            i++;
        } else if (const size_t n = printable_utf8(p + i, text.size() - i)) {
            out.append(text, i, n);
            i += n;
        } else {
            // Only one byte is consumed here, so a broken sequence is shown byte by byte and
            // decoding resumes at the next one.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
            i++;
        }
    }
    return out;
}

std::string own_name(const std::string &name) {
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}
