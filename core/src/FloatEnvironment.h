// Restores the caller's floating-point environment when a conversion ends,
// whether it returns or throws. The rounding engine probes the rounding mode
// and divides by powers of ten, which raises the inexact flag.
#pragma once

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#define COMPARE_FLOAT_STATE_IN_MXCSR 1
#else
#include <cfenv>
#endif

namespace compare::detail {

class FloatEnvironmentGuard {
public:
#if COMPARE_FLOAT_STATE_IN_MXCSR
    // On x86-64 every double operation reads its rounding mode from, and
    // raises its flags in, MXCSR alone (no long double is used here); saving that one register is enough
    // and costs a few cycles instead of a full x87 environment round trip.
    FloatEnvironmentGuard() noexcept : saved_(_mm_getcsr()) {}
    ~FloatEnvironmentGuard() { _mm_setcsr(saved_); }

private:
    unsigned int saved_;
#else
    FloatEnvironmentGuard() noexcept { std::fegetenv(&saved_); }
    ~FloatEnvironmentGuard() { std::fesetenv(&saved_); }

private:
    std::fenv_t saved_;
#endif

public:
    FloatEnvironmentGuard(const FloatEnvironmentGuard&) = delete;
    FloatEnvironmentGuard& operator=(const FloatEnvironmentGuard&) = delete;
};

} // namespace compare::detail
