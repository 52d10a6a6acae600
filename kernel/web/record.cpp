// record.cpp -- every walk on the page kept as a script for mazewalk-headless, in memory
//
// The runner delivers script batch k in the drain of presentation k, so a message goes into
// the batch of the presentation whose drain delivered it; the script library's writer gives
// the lines.
#include <string>

#include "kernel/web/web.h"
#include "script/script.h"

static std::string text;
static ScriptWriter writer;

void web_record_start(const char *picture) {
    writer = ScriptWriter{};
    // The page hands the walk virtual-screen pixels (zoom 1), its pages top row first.
    text = script_notes_text("# A walk recorded on the mazewalk page. Replay it with\n"
                             "#   mazewalk-headless --script FILE [--frames DIR] [--gif FILE]\n",
                             1, -1, picture != nullptr && *picture != 0 ? picture : nullptr);
}

void web_record_message(int32_t presentation, const WindowMessage *m) {
    if (m->number == MSG_DESTROY)
        script_write_close(&writer, presentation, &text);
    else
        script_write_message(&writer, presentation, m->number, m->wparam, m->lparam, &text);
}

const char *web_recording(int32_t next_presentation) {
    // The batches up to the next presentation end here, in a copy: the walk may go on.
    static std::string whole;
    whole = text;
    ScriptWriter end = writer;
    script_write_frames(&end, next_presentation, &whole);
    return whole.c_str();
}
