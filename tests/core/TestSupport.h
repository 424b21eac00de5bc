// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// Helpers shared by the core tests.
#pragma once

#include <compare/CompareNumbers.h>
#include <compare/NumberText.h>

#include "ExpectedTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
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

// A row is "HHHH HHHHHHHH HHHHHHHHHHHHHHHH text": the half, single and
// double precision bits in hexadecimal, then the text. Nothing if it is not.
inline std::optional<Vector> ReadVector(const std::string& file, int line, std::string_view row)
{
    constexpr std::size_t kBitsAt = 14, kBitsSize = 16, kTextAt = kBitsAt + kBitsSize + 1;
    const auto isHex = [](std::string_view field) {
        return !field.empty() && field.find_first_not_of("0123456789ABCDEF") == std::string_view::npos;
    };
    if (row.size() <= kTextAt || row[4] != ' ' || row[13] != ' ' || row[kTextAt - 1] != ' ' || !isHex(row.substr(0, 4))
        || !isHex(row.substr(5, 8)) || !isHex(row.substr(kBitsAt, kBitsSize)))
        return std::nullopt;
    std::uint64_t bits = 0;
    const auto read = std::from_chars(row.data() + kBitsAt, row.data() + kBitsAt + kBitsSize, bits, 16);
    if (read.ec != std::errc() || read.ptr != row.data() + kBitsAt + kBitsSize)
        return std::nullopt;
    return Vector{file, line, bits, std::string(row.substr(kTextAt))};
}

// Every .txt file of the folder, in the order of their names; a row that is
// not of the form above fails the test that loads them.
inline std::vector<Vector> LoadVectors()
{
    const std::filesystem::path folder = std::filesystem::path(COMPARE_TEST_DATA_DIR) / "parse-number-fxx";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    EXPECT_FALSE(files.empty()) << folder;
    std::vector<Vector> vectors;
    for (const auto& path : files) {
        const std::string name = path.filename().string();
        std::ifstream in(path);
        EXPECT_TRUE(in) << name;
        std::string row;
        for (int line = 1; std::getline(in, row); ++line) {
            if (auto vector = ReadVector(name, line, row))
                vectors.push_back(std::move(*vector));
            else
                ADD_FAILURE() << name << ":" << line << ": not a test vector: " << row.substr(0, 80);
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
