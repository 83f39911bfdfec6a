#pragma once

// Instruction counts beside processor time. Under callgrind (started by
// tools/run_benchmarks.sh with instrumentation and collection off) only the iterations of a
// benchmark's loop are counted: each wraps its body in a CountedIteration.
// GLIMMER_COUNT_ITERATIONS=N in the environment fixes every benchmark made
// countable at N iterations and one repetition, so the count per iteration is
// the total over N. Natively the markers cost nothing.

#include <benchmark/benchmark.h>

#include <cstdlib>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define GLIMMER_CALLGRIND 1
#endif

namespace bench {

class CountedIteration final {
public:
    CountedIteration() { toggle(); }
    ~CountedIteration() { toggle(); }
    CountedIteration(const CountedIteration&) = delete;
    CountedIteration& operator=(const CountedIteration&) = delete;

    // The iterations GLIMMER_COUNT_ITERATIONS asks for; 0 when it is not set.
    static int fixedIterations() {
        const char* text = std::getenv("GLIMMER_COUNT_ITERATIONS");
        return text ? std::atoi(text) : 0;
    }
    // Fixes `b` at the asked iterations, when asked.
    static benchmark::internal::Benchmark* countable(benchmark::internal::Benchmark* b) {
        if (const int n = fixedIterations(); n > 0)
            b->Iterations(n)->Repetitions(1);
        return b;
    }

private:
    static void toggle() {
#if defined(GLIMMER_CALLGRIND)
        // The set-up runs uninstrumented (--instr-atstart=no), several times as fast.
        static const bool kInstrumented = [] {
            CALLGRIND_START_INSTRUMENTATION;
            return true;
        }();
        (void)kInstrumented;
        CALLGRIND_TOGGLE_COLLECT;
#endif
    }
};

}  // namespace bench
