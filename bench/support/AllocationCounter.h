#pragma once

#include <cstdint>

// Counts every allocation made through operator new in a benchmark program that links
// stonequay_bench_support, so a benchmark can report what a frame allocates in steady state.
namespace benchsupport {

int64_t Allocations();

} // namespace benchsupport
