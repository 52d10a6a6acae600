// handles.cpp -- the 16-bit handles the layer gives out for host handles
#include <unordered_map>

#include "kernel/win16/host.h"

namespace {
// Handle h stands for host_handles[h]; 0 is none.
constexpr uint32_t HANDLE_SLOTS = 65536;
void *host_handles[HANDLE_SLOTS];
std::unordered_map<const void *, uint16_t> numbers;
uint32_t next_free = 1;
} // namespace

win16::Handle16 handle16(const void *host) {
    if (!host) return {};
    auto found = numbers.find(host);
    if (found != numbers.end()) return win16::Handle16(found->second);
    // Numbers are handed out in turn and reused once forgotten; 65535 live handles at most.
    for (uint32_t tries = 1; tries < HANDLE_SLOTS; tries++) {
        const uint32_t h = next_free;
        next_free = next_free + 1 < HANDLE_SLOTS ? next_free + 1 : 1;
        if (!host_handles[h]) {
            host_handles[h] = const_cast<void *>(host);
            numbers[host] = uint16_t(h);
            return win16::Handle16(h);
        }
    }
    return {};
}

void *host_of(win16::Handle16 h) {
    return host_handles[h.value];
}

void forget_handle(win16::Handle16 h) {
    if (!h.value || !host_handles[h.value]) return;
    numbers.erase(host_handles[h.value]);
    host_handles[h.value] = nullptr;
}
