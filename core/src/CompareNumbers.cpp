// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

#include "compare/CompareNumbers.h"

#include "Conversion.h"
#include "FloatEnvironment.h"
#include "Texts.h"
#include "compare/NumberText.h"

#include <atomic>

namespace compare {

namespace {

// Set by the thread that reacts to the user's regional settings; one atomic
// word, so that a library user with more threads reads a whole separator.
constinit std::atomic<EncodedSeparator> gDecimalSeparator{EncodedSeparator(U'.')};
static_assert(std::atomic<EncodedSeparator>::is_always_lock_free);

} // namespace

char32_t DecimalSeparator() noexcept
{
    return gDecimalSeparator.load(std::memory_order_relaxed).codePoint();
}

void SetDecimalSeparator(char32_t separator)
{
    gDecimalSeparator.store(EncodedSeparator(separator), std::memory_order_relaxed);
}

std::string_view CompareNumbers(std::string_view text1, std::string_view text2)
{
    const EncodedSeparator separator = gDecimalSeparator.load(std::memory_order_relaxed);
    const detail::FloatEnvironmentGuard guard;
    const double a = detail::ConvertNumber(text1, separator);
    const double b = detail::ConvertNumber(text2, separator);
    if (a > b)
        return detail::kBigger;
    if (a < b)
        return detail::kSmaller;
    return detail::kSame;
}

} // namespace compare
