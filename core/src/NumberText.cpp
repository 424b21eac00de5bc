// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

#include "compare/NumberText.h"

#include "Conversion.h"
#include "ExtendedMax.h"
#include "FloatEnvironment.h"
#include "Texts.h"
#include "compare/CompareNumbers.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

namespace compare {

namespace {

constexpr bool IsDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

const char* SkipSpaces(const char* p, const char* end) noexcept
{
    while (p != end && *p == ' ')
        ++p;
    return p;
}

const char* SkipDigits(const char* p, const char* end) noexcept
{
    while (p != end && IsDigit(*p))
        ++p;
    return p;
}

// An exponent stops taking digits once it has reached this value.
constexpr int kExponentStop = 500;

// A text whose integer or value lies beyond the largest finite 80-bit
// extended value is not a number; one at or below it is.
using detail::kExtendedMaxDigits;
using detail::kExtendedMaxExponent10;

bool InInteger(const NumberText& number, const char* digit) noexcept
{
    const auto& integer = number.integerDigits;
    return digit >= integer.data() && digit < integer.data() + integer.size();
}

// The significant digits in order, from the first, across the separator.
class SignificantDigits {
public:
    explicit SignificantDigits(const NumberText& number) noexcept
    {
        const char* first = number.firstSignificantDigit;
        const auto& digits = InInteger(number, first) ? number.integerDigits : number.fractionDigits;
        current_ = {first, static_cast<std::size_t>(digits.data() + digits.size() - first)};
        if (InInteger(number, first))
            rest_ = number.fractionDigits;
    }
    bool done() const noexcept { return current_.empty() && rest_.empty(); }
    char next() noexcept // only when !done()
    {
        if (current_.empty())
            current_ = std::exchange(rest_, {});
        const char digit = current_.front();
        current_.remove_prefix(1);
        return digit;
    }

private:
    std::string_view current_;
    std::string_view rest_;
};

// Whether the significant digits, read as d.ddd..., exceed those of the
// extended maximum, compared exactly. Only numbers whose largest power of ten
// is the maximum's own come here.
bool DigitsExceedExtendedMax(const NumberText& number) noexcept
{
    SignificantDigits digits(number);
    for (const char limit : kExtendedMaxDigits) {
        const char digit = digits.done() ? '0' : digits.next();
        if (digit != limit)
            return digit > limit;
    }
    while (!digits.done()) {
        if (digits.next() != '0')
            return true;
    }
    return false;
}

// The digits, read as one integer, and that integer scaled by the exponent,
// must both lie within the extended range; anything smaller is fine.
bool WithinExtendedRange(const NumberText& number) noexcept
{
    const char* first = number.firstSignificantDigit;
    if (first == nullptr)
        return true;
    // Neither the digit count nor the decimal exponent can reach the limit
    // when the number is shorter than it and its exponent is small.
    if (static_cast<std::int64_t>(number.number.size()) + std::abs(number.exponent) < kExtendedMaxExponent10)
        return true;
    const auto& integer = number.integerDigits;
    const auto& fraction = number.fractionDigits;
    const auto fractionLength = static_cast<std::int64_t>(fraction.size());
    std::int64_t significantDigits;
    std::int64_t valueExponent10; // of the first significant digit
    if (InInteger(number, first)) {
        const std::int64_t inInteger = integer.data() + integer.size() - first;
        significantDigits = inInteger + fractionLength;
        valueExponent10 = inInteger - 1 + number.exponent;
    } else {
        const std::int64_t leadingZeros = first - fraction.data();
        significantDigits = fractionLength - leadingZeros;
        valueExponent10 = -leadingZeros - 1 + number.exponent;
    }
    const std::int64_t largest = std::max(significantDigits - 1, valueExponent10);
    if (largest != kExtendedMaxExponent10)
        return largest < kExtendedMaxExponent10;
    return !DigitsExceedExtendedMax(number);
}

const char* SkipZeros(const char* p, const char* end) noexcept
{
    while (p != end && *p == '0')
        ++p;
    return p;
}

const char* FirstSignificantDigit(const NumberText& number) noexcept
{
    for (const auto digits : {number.integerDigits, number.fractionDigits}) {
        const char* end = digits.data() + digits.size();
        if (const char* first = SkipZeros(digits.data(), end); first != end)
            return first;
    }
    return nullptr;
}

bool SeparatorAt(const char* p, const char* end, std::string_view separator) noexcept
{
    return std::string_view(p, static_cast<std::size_t>(end - p)).starts_with(separator);
}

// The rounding engine reads the number spelled its own way, "." between the
// integer and the fraction digits and an exponent of ours, whatever the
// user's separator: one call, correctly rounded.
double ParseDigits(const NumberText& number) noexcept
{
    std::array<char, 8> exponent{};
    const auto exponentEnd = std::to_chars(exponent.data(), exponent.data() + exponent.size(), number.exponent).ptr;
    const auto exponentText =
        std::string_view(exponent.data(), static_cast<std::size_t>(exponentEnd - exponent.data()));
    std::string spelled;
    spelled.reserve(number.integerDigits.size() + 1 + number.fractionDigits.size() + 1 + exponentText.size());
    spelled.append(number.integerDigits).append(".").append(number.fractionDigits).append("e").append(exponentText);
    double value = 0;
    fast_float::from_chars(spelled.data(), spelled.data() + spelled.size(), value);
    return value;
}

std::string ConvertErrorMessage(std::string_view text)
{
    std::string message;
    message.reserve(detail::kNotANumberBefore.size() + text.size() + detail::kNotANumberAfter.size());
    message += detail::kNotANumberBefore;
    message += text;
    message += detail::kNotANumberAfter;
    return message;
}

// The reading rules, filling number; false when the text is not a number.
bool Scan(std::string_view text, const EncodedSeparator& separator, NumberText& number) noexcept
{
    const char* p = text.data();
    const char* const end = p + text.size();

    p = SkipSpaces(p, end);
    if (p != end && (*p == '+' || *p == '-')) {
        number.negative = *p == '-';
        ++p;
    }
    const char* const numberBegin = p;

    const char* const integerBegin = p;
    p = SkipDigits(p, end);
    number.integerDigits = {integerBegin, static_cast<std::size_t>(p - integerBegin)};

    const bool hasSeparator = SeparatorAt(p, end, separator.bytes());
    if (hasSeparator) {
        p += separator.bytes().size();
        const char* const fractionBegin = p;
        p = SkipDigits(p, end);
        number.fractionDigits = {fractionBegin, static_cast<std::size_t>(p - fractionBegin)};
    }
    if (number.integerDigits.empty() && !hasSeparator)
        return false;

    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p != end && (*p == '+' || *p == '-')) {
            negativeExponent = *p == '-';
            ++p;
        }
        int exponent = 0;
        while (p != end && exponent < kExponentStop && IsDigit(*p)) {
            exponent = exponent * 10 + (*p - '0');
            ++p;
        }
        number.exponent = negativeExponent ? -exponent : exponent;
    }
    number.number = {numberBegin, static_cast<std::size_t>(p - numberBegin)};

    if (SkipSpaces(p, end) != end)
        return false;

    number.firstSignificantDigit = FirstSignificantDigit(number);
    return WithinExtendedRange(number);
}

// Rounds without a FloatEnvironmentGuard of its own: every caller holds one.
double Round(const NumberText& number) noexcept
{
    if (number.firstSignificantDigit == nullptr)
        return number.negative ? -0.0 : 0.0;
    const double magnitude = ParseDigits(number);
    return number.negative ? -magnitude : magnitude;
}

} // namespace

char32_t EncodedSeparator::codePoint() const noexcept
{
    const auto byte = [this](int i) { return static_cast<char32_t>(static_cast<unsigned char>(bytes_[i])); };
    switch (size_) {
    case 1: return byte(0);
    case 2: return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3: return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default: return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    }
}

std::optional<NumberText> ScanNumber(std::string_view text, const EncodedSeparator& separator)
{
    NumberText number;
    if (!Scan(text, separator, number))
        return std::nullopt;
    return number;
}

double TextToDouble(std::string_view text, const EncodedSeparator& separator)
{
    const detail::FloatEnvironmentGuard guard;
    return detail::ConvertNumber(text, separator);
}

double detail::ConvertNumber(std::string_view text, const EncodedSeparator& separator)
{
    NumberText number;
    if (!Scan(text, separator, number))
        throw EConvertError(ConvertErrorMessage(text), {detail::kNotANumberBefore.size(), text.size()});
    const double value = Round(number);
    if (std::isinf(value))
        throw EOverflow(std::string(detail::kOverflow));
    return value;
}

} // namespace compare
