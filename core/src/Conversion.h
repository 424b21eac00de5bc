#pragma once

#include "compare/NumberText.h"

#include <fast_float/fast_float.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace compare::detail {

// The longest text the fast path takes. Within 600 characters the full
// rules' two extra limits decide nothing the rounding engine does not show:
// such a number lies far inside the extended range (about 1.19e4932), and
// the exponent's stop at 500 matters only for |exponent| >= 1000, where 600
// digits give an infinity or a zero as a double; the fast path leaves both
// to the full rules. A bound from this argument, not a tuning.
constexpr std::ptrdiff_t kFastPathLength = 600;

// The characters both readings know by themselves: ASCII digits and the
// space (U+0020, the only one skipped before and after a number).
constexpr bool IsDigit(char c) noexcept
{
    return static_cast<unsigned char>(c - '0') < 10;
}

constexpr const char* SkipSpaces(const char* p, const char* end) noexcept
{
    while (p != end && *p == ' ')
        ++p;
    return p;
}

// The common text in one pass of the rounding engine: spaces, a sign, then a
// digit or the separator, read in place to the end but for spaces. Gives the
// same double as the full rules wherever it answers (see kFastPathLength);
// false sends the text to them.
inline bool ReadFast(std::string_view text, char separator, double& value) noexcept
{
    const char* p = text.data();
    const char* const end = p + text.size();
    if (text.empty() || text.size() > kFastPathLength)
        return false;
    // Most texts start with their first digit; the rest may have spaces and
    // a sign first. The engine reads a minus itself, but not a plus. Then a
    // digit or the separator: no second sign, no spelling of infinity or
    // not-a-number.
    if (!IsDigit(*p)) {
        p = SkipSpaces(p, end);
        const char* first = p;
        if (p != end && *p == '+')
            first = ++p;
        else if (p != end && *p == '-')
            first = p + 1;
        if (first == end || !(IsDigit(*first) || *first == separator))
            return false;
    }
    const auto read = fast_float::from_chars_advanced(
        p, end, value, fast_float::parse_options{fast_float::chars_format::general, separator});
    if (read.ec != std::errc() || SkipSpaces(read.ptr, end) != end)
        return false;
    // Zeros and infinities (and not-a-number) are left to the full rules:
    // without its sign, the value's bits lie strictly between those of zero
    // and of infinity.
    const std::uint64_t magnitude = std::bit_cast<std::uint64_t>(value) << 1;
    return magnitude - 1 < (std::uint64_t{0x7FF0000000000000} << 1) - 1;
}

// The full reading rules alone: the reference the one-pass reading must
// always agree with. Throws EConvertError or EOverflow.
double ConvertByRules(std::string_view text, const EncodedSeparator& separator);

// TextToDouble for callers that already hold a FloatEnvironmentGuard, so that
// a comparison saves and restores the environment once for both texts. Reads
// the common text in one pass, in line, and every other by the full rules.
inline double ConvertNumber(std::string_view text, const EncodedSeparator& separator)
{
    if (double value; separator.readableInPlace() && ReadFast(text, separator.bytes().front(), value))
        return value;
    return ConvertByRules(text, separator);
}

} // namespace compare::detail
