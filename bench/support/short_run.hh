#pragma once

#include <cstdlib>
#include <cstring>

// QUILBEX7_BENCH_SHORT=1 is the suite's run of a benchmark: small sizes and few rounds, only to show that it still
// runs to its end without an error; its figures mean nothing.
inline bool benchShortRun() {
    static const bool shortRun = [] {
        const char *value = std::getenv("QUILBEX7_BENCH_SHORT");
        return value && std::strcmp(value, "1") == 0;
    }();
    return shortRun;
}

// full, or small in the suite's short run.
template <typename T> T benchSize(T full, T small) {
    return benchShortRun() ? small : full;
}
