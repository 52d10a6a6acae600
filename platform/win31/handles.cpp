// handles.cpp -- the 16-bit handles the stand-in Windows 3.1 gives out for host handles
#include <unordered_map>

#include "platform/win31/host.h"

namespace {
// Handle h stands for host_handles[h]; 0 is none.
constexpr uint32_t HANDLE_SLOTS = 65536;
void *host_handles[HANDLE_SLOTS];
std::unordered_map<const void *, uint16_t> numbers;
// The free numbers, a ring in the order they were freed: each is given out again only after
// every other free one, so a stale handle does not at once name a new object.
uint16_t free_ring[HANDLE_SLOTS - 1];
uint32_t ring_first = 0, ring_count = 0;
bool ring_made = false;

void make_ring() {
    for (uint32_t i = 0; i < HANDLE_SLOTS - 1; i++) free_ring[i] = uint16_t(i + 1);
    ring_count = HANDLE_SLOTS - 1;
    ring_made = true;
}
} // namespace

win16::Handle16 handle16(const void *host) {
    if (!host) return {};
    auto found = numbers.find(host);
    if (found != numbers.end()) return win16::Handle16(found->second);
    if (!ring_made) make_ring();
    // 65535 live handles at most; a full table gives none (the caller fails cleanly).
    if (ring_count == 0) return {};
    const uint16_t h = free_ring[ring_first];
    ring_first = (ring_first + 1) % (HANDLE_SLOTS - 1);
    ring_count--;
    host_handles[h] = const_cast<void *>(host);
    numbers[host] = h;
    return win16::Handle16(h);
}

int handle16_known(const void *host) {
    return host && numbers.count(host) ? 1 : 0;
}

void *host_of(win16::Handle16 h) {
    return host_handles[h.value];
}

void forget_handle(win16::Handle16 h) {
    if (!h.value || !host_handles[h.value]) return;
    numbers.erase(host_handles[h.value]);
    host_handles[h.value] = nullptr;
    free_ring[(ring_first + ring_count) % (HANDLE_SLOTS - 1)] = h.value;
    ring_count++;
}

uint32_t handles_in_use() {
    return uint32_t(numbers.size());
}
