// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// Public decimal-to-binary vectors: every line is read by our rules, and a
// number must come out as the double the vector gives, bit for bit, and
// compare right against that double and both its neighbours.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>

namespace compare::test {
namespace {

// The reading rules, written out once more independently of the core:
// digits [. digits] [e [sign] digits], the exponent taking digits only while
// below 500, and the value within the extended range (about 1.19e4932).
std::optional<Kind> KindByRules(const std::string& text, std::uint64_t bits)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    std::string digits;
    long long integerDigits = 0;
    while (i < text.size() && isDigit(text[i]))
        digits += text[i++];
    integerDigits = static_cast<long long>(digits.size());
    bool dot = false;
    if (i < text.size() && text[i] == '.') {
        dot = true;
        ++i;
        while (i < text.size() && isDigit(text[i]))
            digits += text[i++];
    }
    if (digits.empty() && !dot)
        return Kind::NotANumber;
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        while (i < text.size() && isDigit(text[i]) && exponent < 500)
            exponent = exponent * 10 + (text[i++] - '0');
        if (negative)
            exponent = -exponent;
    }
    if (i != text.size())
        return Kind::NotANumber;

    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return Kind::Number;
    const long long significant = static_cast<long long>(digits.size() - first);
    const long long valueExponent = integerDigits - static_cast<long long>(first) - 1 + exponent;
    const long long largest = std::max(significant - 1, valueExponent);
    if (largest == 4932)
        return std::nullopt; // too close to the boundary for this check
    if (largest > 4932)
        return Kind::NotANumber;
    return bits == 0x7FF0000000000000u ? Kind::Overflow : Kind::Number;
}

std::string Spell(double value)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return {buffer, end};
}

// The reading of the vectors is strict: a row it does not understand is
// never passed over as if it were not there.
TEST(Corpus, OnlyWellFormedRowsAreVectors)
{
    const auto good = ReadVector("f", 7, "3C00 3F800000 3FF0000000000000 1.0");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->bits, 0x3FF0000000000000u);
    EXPECT_EQ(good->text, "1.0");
    EXPECT_EQ(good->line, 7);
    for (const std::string_view bad : {"", "3C00 3F800000 3FF0000000000000", "3C00 3F800000 3FF0000000000000 ",
             "3C00 3F800000 3FF000000000000G 1.0", "3C00 3F800000 3ff0000000000000 1.0", "3FF0000000000000 1.0",
             "3C00  3F80000 3FF0000000000000 1.0", "3C00 3F800000 3FF00000000000000 1.0"})
        EXPECT_FALSE(ReadVector("f", 1, bad).has_value()) << bad;
}

TEST(Corpus, EveryLineByOurRules)
{
    const auto vectors = LoadVectors();
    ASSERT_GT(vectors.size(), 7000u);
    int numbers = 0, notNumbers = 0, overflows = 0;
    for (const auto& v : vectors) {
        const auto where = v.file + ":" + std::to_string(v.line) + " " + v.text.substr(0, 60);
        const auto kind = KindByRules(v.text, v.bits);
        ASSERT_TRUE(kind.has_value()) << where;
        const auto reading = Read(v.text);
        ASSERT_EQ(reading.kind, *kind) << where;
        switch (*kind) {
        case Kind::NotANumber: ++notNumbers; continue;
        case Kind::Overflow: ++overflows; continue;
        case Kind::Number: ++numbers; break;
        }
        ASSERT_EQ(Bits(reading.value), v.bits) << where;
        const double expected = reading.value;
        EXPECT_EQ(CompareNumbers(v.text, Spell(expected)), kSame) << where;
        const double above = std::nextafter(expected, HUGE_VAL);
        if (std::isfinite(above)) {
            EXPECT_EQ(CompareNumbers(v.text, Spell(above)), kSmaller) << where;
        }
        const double below = std::nextafter(expected, -HUGE_VAL);
        EXPECT_EQ(CompareNumbers(v.text, Spell(below)), kBigger) << where;
    }
    // The collection holds all three outcomes.
    EXPECT_GT(numbers, 6000);
    EXPECT_GT(notNumbers, 10);
    EXPECT_GT(overflows, 10);
    std::cout << numbers << " numbers, " << notNumbers << " not numbers, " << overflows << " overflows\n";
}

} // namespace
} // namespace compare::test
