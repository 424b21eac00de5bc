// Helpers shared by the core tests.
#pragma once

#include <compare/CompareNumbers.h>
#include <compare/NumberText.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace compare::test {

// Sets the process-wide separator for one test and puts the old one back.
class SeparatorScope {
public:
    explicit SeparatorScope(char32_t separator) : previous_(DecimalSeparator()) { SetDecimalSeparator(separator); }
    ~SeparatorScope() { SetDecimalSeparator(previous_); }
    SeparatorScope(const SeparatorScope&) = delete;
    SeparatorScope& operator=(const SeparatorScope&) = delete;

private:
    char32_t previous_;
};

enum class Kind { Number, NotANumber, Overflow };

inline std::ostream& operator<<(std::ostream& out, Kind kind)
{
    switch (kind) {
    case Kind::Number: return out << "Number";
    case Kind::NotANumber: return out << "NotANumber";
    case Kind::Overflow: return out << "Overflow";
    }
    return out;
}

// What one text reads as with the current separator.
struct Reading {
    Kind kind = Kind::Number;
    double value = 0;
    std::string message;
};

inline Reading Read(std::string_view text)
{
    try {
        return {Kind::Number, TextToDouble(text, EncodedSeparator(DecimalSeparator())), {}};
    } catch (const EConvertError& e) {
        return {Kind::NotANumber, 0, e.message()};
    } catch (const EOverflow& e) {
        return {Kind::Overflow, 0, e.message()};
    }
}

inline std::uint64_t Bits(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline const std::string kBigger = "Number 1 is bigger then number 2";
inline const std::string kSmaller = "Number 1 is smaller then number 2";
inline const std::string kSame = "Number 1 is the same as number 2";

} // namespace compare::test
