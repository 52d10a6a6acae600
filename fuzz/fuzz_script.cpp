// fuzz_script.cpp -- libFuzzer target: the headless runner's script parser on arbitrary bytes
//
// Any input either parses or is refused with a message. A parsed script is checked for what
// the runner relies on: batches in order and in range, and the window's closing last, once.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tools/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
    std::vector<Posting> postings;
    std::string error;
    if (!parse_script(in, "fuzz", &postings, &error)) {
        if (error.empty()) __builtin_trap(); // a refusal always says why
        return 0;
    }
    if (postings.empty() || !postings.back().close) __builtin_trap();
    int32_t batch = 0;
    for (size_t i = 0; i < postings.size(); i++) {
        const Posting &p = postings[i];
        if (p.batch < batch || p.batch > SCRIPT_BATCHES_MAX) __builtin_trap();
        if (p.close && i + 1 != postings.size()) __builtin_trap();
        batch = p.batch;
    }
    return 0;
}
