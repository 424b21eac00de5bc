// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// The conversion of one typed text into a double: our own reading rules,
// then correct rounding. TextToDouble and CompareNumbers share one reading;
// ScanNumber gives the rules' view of a text to tests, fuzzing and
// benchmarks that look at it apart from the rounding.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace compare {

// The decimal separator as the UTF-8 bytes it appears as in a text. Eight
// trivially copied bytes, so that the process-wide separator is one atomic
// word, encoded once when it is set.
class alignas(8) EncodedSeparator {
public:
    // Throws std::invalid_argument for a surrogate or a value beyond U+10FFFF.
    explicit constexpr EncodedSeparator(char32_t codePoint);

    char32_t codePoint() const noexcept;
    std::string_view bytes() const noexcept { return {bytes_, size_}; }

private:
    char bytes_[4] = {};
    std::uint8_t size_ = 0;
    std::uint8_t unused_[3] = {};
};

constexpr EncodedSeparator::EncodedSeparator(char32_t codePoint)
{
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        throw std::invalid_argument("decimal separator is not a Unicode scalar value");
    auto put = [this](char32_t value) { bytes_[size_++] = static_cast<char>(value); };
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xC0 | (codePoint >> 6));
        put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        put(0xE0 | (codePoint >> 12));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    } else {
        put(0xF0 | (codePoint >> 18));
        put(0x80 | ((codePoint >> 12) & 0x3F));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    }
}

// A text that passed the reading rules, as views into that text.
struct NumberText {
    bool negative = false;
    std::string_view integerDigits;  // ASCII digits, possibly empty
    std::string_view fractionDigits; // ASCII digits, possibly empty
    int exponent = 0;                // as written; |exponent| <= 4999
    // From the first digit or separator to the end of the exponent.
    std::string_view number;
    // First digit other than "0", or nullptr when the value is zero.
    const char* firstSignificantDigit = nullptr;
};

// The reading rules: leading and trailing spaces (U+0020 only), an optional
// sign, integer digits, the separator and fraction digits, an exponent whose
// digits stop being read at 500, and a value within the range of an 80-bit
// extended float. Returns nothing when the text is not a number.
std::optional<NumberText> ScanNumber(std::string_view text, const EncodedSeparator& separator);

// The value of a text as the correctly rounded double (to nearest, ties to
// even). Throws EConvertError or EOverflow. Leaves the caller's
// floating-point environment untouched.
double TextToDouble(std::string_view text, const EncodedSeparator& separator);

} // namespace compare
