#pragma once

#include <functional>

namespace gdi {

// The processors this process may run on: a container or taskset may allow
// fewer than the machine has, and more threads than those only wait.
unsigned usableProcessors();

// Runs work(first, last) over the parts of [0, count), up to `threads` parts
// at the same time, the calling thread taking one of them; returns when all
// are done.
void inParallel(int count, unsigned threads, const std::function<void(int first, int last)>& work);

} // namespace gdi
