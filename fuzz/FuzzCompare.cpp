// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// Feeds arbitrary bytes to the conversion and the comparison. The first byte
// picks a separator and a rounding mode, the rest is the text. A text that
// passes the rules must give the double that std::from_chars gives for the
// same digits spelled plainly; one that fails must give EConvertError with
// its own text in the message; nothing else may ever escape, and the
// floating-point environment must come back as it was.
#include <compare/CompareNumbers.h>
#include <compare/NumberText.h>

#include "ExpectedTexts.h"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

namespace {

constexpr char32_t kSeparators[] = {U'.', U',', U'\u066B', U'\'', U'e', U'-', U' ', U'\u00B7', U'n', U'i'};
constexpr int kRoundingModes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

bool IsDigits(std::string_view text)
{
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The decimal exponent of the first significant digit, to tell an overflow
// from an underflow when from_chars reports "out of range".
long long ValueExponent(const compare::NumberText& n)
{
    const auto& integer = n.integerDigits;
    const char* first = n.firstSignificantDigit;
    if (first >= integer.data() && first < integer.data() + integer.size())
        return (integer.data() + integer.size() - first) - 1 + n.exponent;
    return -(first - n.fractionDigits.data()) - 1 + n.exponent;
}

double Reference(const compare::NumberText& n)
{
    if (n.firstSignificantDigit == nullptr)
        return n.negative ? -0.0 : 0.0;
    std::string plain = "0";
    plain.append(n.integerDigits);
    plain += '.';
    plain.append(n.fractionDigits);
    plain += 'e';
    plain += std::to_string(n.exponent);
    double value = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    Check(end == plain.data() + plain.size(), "reference read everything");
    if (ec == std::errc::result_out_of_range)
        value = ValueExponent(n) > 0 ? HUGE_VAL : 0.0;
    else
        Check(ec == std::errc(), "reference accepted the plain spelling");
    return n.negative ? -value : value;
}

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char32_t separatorCodePoint = kSeparators[data[0] % std::size(kSeparators)];
    const int rounding = kRoundingModes[(data[0] >> 4) % std::size(kRoundingModes)];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const compare::EncodedSeparator separator(separatorCodePoint);

    const auto scanned = compare::ScanNumber(text, separator);
    if (scanned) {
        Check(IsDigits(scanned->integerDigits) && IsDigits(scanned->fractionDigits), "digit views hold digits");
        Check(std::abs(scanned->exponent) <= 4999, "exponent stops");
    }

    std::fesetround(rounding);
    std::feclearexcept(FE_ALL_EXCEPT);
    try {
        const double value = compare::TextToDouble(text, separator);
        Check(std::fegetround() == rounding && std::fetestexcept(FE_ALL_EXCEPT) == 0, "environment kept");
        std::fesetround(FE_TONEAREST);
        Check(scanned.has_value(), "a number passed the rules");
        Check(SameBits(value, Reference(*scanned)), "value matches the reference");
    } catch (const compare::EOverflow& e) {
        Check(std::fegetround() == rounding && std::fetestexcept(FE_ALL_EXCEPT) == 0, "environment kept");
        std::fesetround(FE_TONEAREST);
        Check(scanned.has_value() && std::isinf(Reference(*scanned)), "overflow matches the reference");
        Check(e.message() == compare::expected::kOverflow, "overflow message");
    } catch (const compare::EConvertError& e) {
        Check(std::fegetround() == rounding && std::fetestexcept(FE_ALL_EXCEPT) == 0, "environment kept");
        std::fesetround(FE_TONEAREST);
        Check(!scanned.has_value(), "only texts that fail the rules are not numbers");
        const std::string expected = compare::expected::NotANumber(text);
        Check(e.message() == expected, "conversion message carries the text");
    }

    // The whole comparison: a text against itself is the same, or fails.
    compare::SetDecimalSeparator(separatorCodePoint);
    try {
        Check(compare::CompareNumbers(text, text) == compare::expected::kSame, "a number equals itself");
    } catch (const compare::Exception&) {
        Check(!scanned.has_value() || std::isinf(Reference(*scanned)), "only bad texts fail");
    }
    return 0;
}
