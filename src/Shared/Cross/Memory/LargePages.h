// Keeps the process's heap in large pages where the system gives them on request (Linux's
// transparent huge pages, glibc's heap), so that a tick's walks over the objects of thousands of
// ships seldom miss the processor's table of page translations: in small pages a fleet of 8,000
// ships spans some 20,000 pages, far more than that table holds. Elsewhere it does nothing.
//
// Game thread only. It changes no value a program reads: only how the system backs the heap.
#pragma once

namespace MemLargePages {

// The first call lets the heap grow in large steps and asks for large pages over the step it
// grows by at once; later calls extend the request over what the heap has grown by since. Cheap
// when the heap has not grown (the break is read, no system call), so it may run once per tick.
void Keep();

// Whether an address of the heap lies in memory covered by the request (never where large pages
// are not asked for).
bool Covers(const void* address);

}  // namespace MemLargePages
