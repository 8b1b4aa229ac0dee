#pragma once
// The heap's peak while a benchmark runs: every allocation of the process
// passes through the operators in HeapPeak.cpp, which keep the bytes in use
// and the most in use since the last Reset.
#include <cstddef>

namespace heap {

void ResetPeak();
// Bytes in use at the peak since ResetPeak, above what was in use then.
std::size_t PeakAboveReset();

}  // namespace heap
