#pragma once
// Byte scans over large buffers with the widest vector instructions the
// processor offers, chosen once at run time: one binary runs on any x86-64 and
// uses AVX2 and POPCNT where they exist.
#include <cstddef>
#include <cstdint>

namespace mirelo {

// How many bytes of [begin, end) equal `byte`.
size_t CountByte(const char* begin, const char* end, char byte);

// Line ends in [begin, end): every LF, and every CR not followed by LF.
size_t CountLineBreaks(const char* begin, const char* end);

// Bit i set when p[i] == byte, for i in [0, 64) (p must have 64 readable bytes).
uint64_t ByteMask64(const char* p, char byte);

// Set bits of v, with the processor's instruction where it has one.
int PopCount64(uint64_t v);

// What the run-time choice found (for the benchmark's report).
const char* ByteScanLevel();

}  // namespace mirelo
