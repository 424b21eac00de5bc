// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// Gives a conversion the floating-point unit in its normal state (round to
// nearest, every exception masked) and gives the caller back
// its own environment when the conversion ends, whether it returns or throws.
// A caller's traps never fire inside: the rounding engine probes the rounding
// mode and divides by powers of ten, which raises the inexact flag.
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
    // On x86-64 every double operation reads its rounding mode, traps and
    // flush-to-zero settings from, and raises its flags in, MXCSR alone (no
    // long double is used here): one register to save, set and restore.
    // Reading and writing it are slow, so it is set only when its controls
    // are not already normal (flags raised before or during the conversion
    // do no harm: they trap nothing, and the caller's come back at the end).
    // It is always restored, as the conversion raises the inexact flag.
    FloatEnvironmentGuard() noexcept : saved_(_mm_getcsr())
    {
        if ((saved_ & ~kFlags) != kNormal)
            _mm_setcsr(kNormal);
    }
    ~FloatEnvironmentGuard()
    {
        // The caller's modes and flags, whatever the conversion raised.
        _mm_setcsr(saved_);
    }

private:
    // All six exceptions masked, round to nearest, no flush to zero.
    static constexpr unsigned int kNormal = 0x1F80;
    static constexpr unsigned int kFlags = 0x3F;
    unsigned int saved_;
#else
    FloatEnvironmentGuard() noexcept
    {
        std::feholdexcept(&saved_); // saves, clears the flags, masks every trap
        std::fesetround(FE_TONEAREST);
    }
    ~FloatEnvironmentGuard()
    {
        // The caller's modes and flags, whatever the conversion raised.
        std::fesetenv(&saved_);
    }

private:
    std::fenv_t saved_;
#endif

public:
    FloatEnvironmentGuard(const FloatEnvironmentGuard&) = delete;
    FloatEnvironmentGuard& operator=(const FloatEnvironmentGuard&) = delete;
};

} // namespace compare::detail
