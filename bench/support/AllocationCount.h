#pragma once

namespace dreeve::bench {

/// How many times the program has allocated so far. A benchmark program that links
/// `dreeve_bench_allocations` replaces the global `operator new` with one that counts; read the
/// count around what is timed.
long long AllocationCount();

}  // namespace dreeve::bench
