// fuzz_script.cpp -- libFuzzer target: the headless runner's script parser on arbitrary bytes
//
// Any input either parses or is refused with a message. A parsed script is checked for what
// the runner relies on: batches in order and in range, the window's closing last, once, the
// buttons held within BUTTON_LEFT | BUTTON_RIGHT, and notes the runner can use.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/kernel.h"
#include "script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
    std::vector<Posting> postings;
    std::string error;
    ScriptNotes notes;
    if (!parse_script(in, "fuzz", &postings, &error, &notes)) {
        if (error.empty()) __builtin_trap(); // a refusal always says why
        return 0;
    }
    if (postings.empty() || !postings.back().close) __builtin_trap();
    int32_t batch = 0;
    for (size_t i = 0; i < postings.size(); i++) {
        const Posting &p = postings[i];
        if (p.batch < batch || p.batch > SCRIPT_STREAM_BATCHES_MAX) __builtin_trap();
        if (p.close && i + 1 != postings.size()) __builtin_trap();
        if (!p.close && p.number != MSG_KEYDOWN && p.number != MSG_KEYUP &&
            (p.wparam & ~uint32_t(BUTTON_LEFT | BUTTON_RIGHT)) != 0)
            __builtin_trap();
        batch = p.batch;
    }
    if (notes.zoom != 0 && notes.zoom != 1 && notes.zoom != 2) __builtin_trap();
    if (notes.row_order != 0 && notes.row_order != -1 && notes.row_order != 1) __builtin_trap();
    if (notes.has_picture && notes.picture.empty()) __builtin_trap();
    // The forward reader hands out the same postings, batch by batch: asked for every batch
    // that holds one and for the one after it (a script may span two billion presentations, so
    // the empty ones between are passed over).
    std::istringstream again(std::string(reinterpret_cast<const char *>(data), size));
    ScriptReader reader;
    script_reader_start(&reader, again, "fuzz", nullptr);
    std::vector<int32_t> asked;
    for (const Posting &p : postings)
        for (const int32_t k : {p.batch, p.batch + 1}) // the limit is below INT32_MAX
            if (asked.empty() || asked.back() < k) asked.push_back(k);
    size_t taken = 0;
    for (const int32_t k : asked) {
        Posting p;
        std::string why;
        int got;
        while ((got = script_batch_next(&reader, k, &p, &why)) == 1) {
            if (taken == postings.size()) __builtin_trap();
            const Posting &q = postings[taken++];
            if (p.batch != q.batch || p.close != q.close || p.number != q.number ||
                p.wparam != q.wparam || p.lparam != q.lparam)
                __builtin_trap();
        }
        if (got < 0) __builtin_trap();
    }
    if (taken != postings.size()) __builtin_trap();
    return 0;
}
