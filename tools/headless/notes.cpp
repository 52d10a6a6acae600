// notes.cpp -- reads the "#@" notes of a script
#include "tools/headless/notes.h"

#include <sstream>

#include "config/config.h"

// Turns one "#@" line into a field of ScriptNotes and returns an empty string, or the reason for
// refusing it, which parse_script puts behind the script's name and line number. The caller must
// have matched the two-character prefix, since it is cut off unchecked. A refused line leaves
// *notes as it was.
std::string read_script_note(const std::string &line, ScriptNotes *notes) {
    std::istringstream words(line.substr(2));
    std::string name, value, extra;
    words >> name;
    if (name == "picture") {
        // The whole rest of the line, so that a name with spaces survives.
        std::string rest;
        std::getline(words, rest);
        const size_t start = rest.find_first_not_of(" \t\r");
        const size_t end = rest.find_last_not_of(" \t\r");
        if (start == std::string::npos) return "expected #@ picture WORD";
        notes->picture = rest.substr(start, end - start + 1);
        notes->has_picture = true;
        return "";
    }
    words >> value;
    // Exactly one word may follow the name. An unknown name without a value also ends here, before
    // the names are compared.
    if (value.empty() || (words >> extra)) return "expected #@ " + name + " VALUE";
    if (name == "screen") {
        // The screen note is only compared; nothing of it is stored.
        const std::string here = std::to_string(SCREEN_W) + "x" + std::to_string(SCREEN_H);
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
