/*
 * Splits an index range into contiguous parts, run by the calling thread and short-lived helper
 * threads.
 */
#include "gdi/Parallel.h"

#include <algorithm>
#include <cstdint>
#include <sched.h>
#include <system_error>
#include <thread>
#include <vector>

namespace gdi {

unsigned usableProcessors()
{
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return unsigned(std::max(1, CPU_COUNT(&allowed)));
    // The count may be reported as 0 when unknown, hence the floor of 1.
    return std::max(1u, std::thread::hardware_concurrency());
}

void inParallel(int count, unsigned threads, const std::function<void(int first, int last)>& work)
{
    const int parts = std::clamp(int(threads), 1, std::max(1, count));
    // Neighbours share a bound, so no index is missed or repeated: 10 in 4 parts gives 0, 2, 5, 7,
    // 10.
    const auto bound = [count, parts](int part) { return int(std::int64_t(count) * part / parts); };
    // Their destructors join, so returning waits for every helper.
    std::vector<std::jthread> helpers;
    helpers.reserve(std::size_t(parts - 1));
    int part = 1;
    try {
        for (; part < parts; ++part)
            helpers.emplace_back(work, bound(part), bound(part + 1));
    } catch (const std::system_error&) {
        // No thread to be had: the parts left are done here.
        work(bound(part), count);
    }
    work(0, bound(1));
}

} // namespace gdi
