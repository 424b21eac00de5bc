// The conversion of one typed text into a double: our own reading rules,
// then correct rounding. CompareNumbers is built on TextToDouble; the rest is
// here for tests, fuzzing and benchmarks that look at the two steps apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace compare {

// The decimal separator as the UTF-8 bytes it appears as in a text.
class EncodedSeparator {
public:
    // Throws std::invalid_argument for a surrogate or a value beyond U+10FFFF.
    explicit EncodedSeparator(char32_t codePoint);

    char32_t codePoint() const noexcept { return codePoint_; }
    std::string_view bytes() const noexcept { return {bytes_, size_}; }
    // True when the rounding engine can read the separator in place: one
    // byte that means nothing else in a number.
    bool readableInPlace() const noexcept { return inPlace_; }

private:
    char32_t codePoint_;
    char bytes_[4];
    std::uint8_t size_;
    bool inPlace_;
};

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
std::optional<NumberText> ScanNumber(std::string_view text,
                                     const EncodedSeparator& separator);

// The value of a scanned text as the correctly rounded double (to nearest,
// ties to even), or an infinity when it lies beyond the largest finite
// double. Leaves the caller's floating-point environment untouched.
double RoundToDouble(const NumberText& number, const EncodedSeparator& separator);

// Both steps. Throws EConvertError or EOverflow.
double TextToDouble(std::string_view text, const EncodedSeparator& separator);

} // namespace compare
