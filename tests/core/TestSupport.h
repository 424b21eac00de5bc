// Helpers shared by the core tests.
#pragma once

#include <compare/CompareNumbers.h>
#include <compare/NumberText.h>

#include "ExpectedTexts.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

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

// What a text reads as through one conversion.
template <typename Conversion>
Reading ReadWith(Conversion convert, std::string_view text, const EncodedSeparator& separator)
{
    try {
        return {Kind::Number, convert(text, separator), {}};
    } catch (const EConvertError& e) {
        return {Kind::NotANumber, 0, e.message()};
    } catch (const EOverflow& e) {
        return {Kind::Overflow, 0, e.message()};
    }
}

inline Reading Read(std::string_view text)
{
    return ReadWith(TextToDouble, text, EncodedSeparator(DecimalSeparator()));
}

inline std::uint64_t Bits(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The public decimal-to-binary vectors in tests/data, every line with its
// expected double.
struct Vector {
    std::string file;
    int line;
    std::uint64_t bits;
    std::string text;
};

inline std::vector<Vector> LoadVectors()
{
    std::vector<Vector> vectors;
    for (const char* name : {"freetype-2-7.txt", "more-test-cases.txt", "tencent-rapidjson.txt"}) {
        std::ifstream in(std::string(COMPARE_TEST_DATA_DIR) + "/parse-number-fxx/" + name);
        EXPECT_TRUE(in) << name;
        std::string row;
        for (int line = 1; std::getline(in, row); ++line) {
            if (row.size() < 32)
                continue;
            std::uint64_t bits = 0;
            std::from_chars(row.data() + 14, row.data() + 30, bits, 16);
            vectors.push_back({name, line, bits, row.substr(31)});
        }
    }
    return vectors;
}

// Pieces joined into one text: "literal" + std::string would do, but GCC 12
// warns about it, wrongly, at -O3.
inline std::string Concat(std::initializer_list<std::string_view> pieces)
{
    std::string text;
    for (const auto piece : pieces)
        text.append(piece);
    return text;
}

using expected::kBigger;
using expected::kSame;
using expected::kSmaller;

} // namespace compare::test
