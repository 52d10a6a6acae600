// reader.cpp -- a script checked as a stream, and handed out one presentation's batch at a time
// (see script.h)
#include "script/script.h"

// Drives script_next in two ways. The check drops each posting until the stream ends or fails,
// which uses up the input. The batch reader holds one posting of lookahead between calls, so
// script_reader_start must come first.
bool script_check(std::istream &in, const std::string &name, ScriptNotes *notes, std::string *error,
                  std::string *cut) {
    ScriptStream check;
    script_start(&check, in, name, notes);
    Posting p;
    int got;
    while ((got = script_next(&check, &p, error)) == 1) {
    }
    if (cut != nullptr) *cut = check.cut;
    return got == 0;
}

void script_reader_start(ScriptReader *r, std::istream &in, const std::string &name,
                         ScriptNotes *notes) {
    script_start(&r->stream, in, name, notes);
    r->has_ahead = false;
}

int script_batch_next(ScriptReader *r, int32_t k, Posting *out, std::string *error) {
    for (;;) {
        if (!r->has_ahead) {
            const int got = script_next(&r->stream, &r->ahead, error);
            if (got <= 0) return got;
            r->has_ahead = true;
        }
        // The posting stays in `ahead`: one for batch 5 answers 0 for k = 3 and 4, then is handed
        // out at k = 5.
        if (r->ahead.batch > k) return 0;
        r->has_ahead = false;
        if (r->ahead.batch == k) {
            *out = r->ahead;
            return 1;
        }
    }
}
