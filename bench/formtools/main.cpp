// One benchmark program for the form design tools; each tool's cases sit in a file of their own here.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
