#pragma once
// How much memory the process may still take, for the refusals made before a
// large allocation: a grid, a seismic file read whole. Free of Qt: the
// converter compiles it too.

#include <functional>

// Memory the process may still take, in bytes: the kernel's MemAvailable
// (all physical memory when the kernel gives none), capped by what an
// address-space limit leaves beside the space the process has mapped already.
double availableMemory();

// What the seismic readers compare a file's size with before they read it
// whole: availableMemory(), unless a test set another measure. An empty
// measure puts availableMemory() back. Safe from any thread.
double freeMemory();
void setFreeMemoryMeasure(std::function<double()> measure);
