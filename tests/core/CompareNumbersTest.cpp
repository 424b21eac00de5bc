// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// Verdicts, errors and their order, separators and the floating-point
// environment, through the public entry point.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <iomanip>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace compare::test {
namespace {

// Runs pairs of texts through CompareNumbers and single texts through Read, then checks the
// verdicts, the exceptions and the state left behind. Two parameter tables drive the verdict and
// error tests, and the others loop over their own lists. The current decimal separator and the
// floating-point environment outlive a single call, so the tests change the separator within a
// SeparatorScope and return to nearest rounding and disabled traps before checking results.
struct VerdictCase {
    std::string text1;
    std::string text2;
    std::string_view verdict;
};

void PrintTo(const VerdictCase& c, std::ostream* out)
{
    *out << '"' << c.text1 << "\" vs \"" << c.text2 << "\" -> \"" << c.verdict << '"';
}

class Verdicts : public testing::TestWithParam<VerdictCase> {};

// Texts are the same when their doubles are equal, whatever their digits. 9007199254740993 is 2^53
// + 1, halfway between two doubles, and ties to even take it down to 9007199254740992, so that
// pair is the same; 9007199254740994 is a double of its own.
TEST_P(Verdicts, GivesTheVerdictText)
{
    const auto& c = GetParam();
    EXPECT_EQ(CompareNumbers(c.text1, c.text2), c.verdict) << c.text1 << " vs " << c.text2;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dot, Verdicts, testing::Values(
    VerdictCase{"5", "3", kBigger},
    VerdictCase{"3", "5", kSmaller},
    VerdictCase{"2", "2.0", kSame},
    VerdictCase{"  7  ", "7", kSame},
    VerdictCase{"-0", "0", kSame},
    VerdictCase{"-5", "-3", kSmaller},
    VerdictCase{"1e308", "-1e308", kBigger},
    VerdictCase{"0.1", "0.10000000000000000001", kSame},
    VerdictCase{"9007199254740992", "9007199254740993", kSame},
    VerdictCase{"9007199254740992", "9007199254740994", kSmaller},
    VerdictCase{"1e-400", "0", kSame},
    VerdictCase{"1e-310", "0", kBigger},
    VerdictCase{"-1e-310", "-0", kSmaller},
    VerdictCase{".", "0", kSame},
    VerdictCase{"1e", "1", kSame},
    VerdictCase{"1.7976931348623157e308", "1.7976931348623158e308", kSame}));
// clang-format on

struct ErrorCase {
    std::string text1;
    std::string text2;
    // Selects the exception type: true expects EOverflow, false EConvertError.
    bool overflow;
    std::string message;
};

// A row as a reader wants it: the two texts, and what is to be reported.
void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << '"' << c.text1 << "\" vs \"" << c.text2 << "\" -> " << (c.overflow ? "EOverflow" : "EConvertError") << " \""
         << c.message << '"';
}

class FirstFailure : public testing::TestWithParam<ErrorCase> {};

// The first text is converted in full, range check included, before an error in the second can
// count: abc with 1e400 reports abc, while 1e400 with abc reports the overflow.
TEST_P(FirstFailure, IsTheOneReported)
{
    const auto& c = GetParam();
    try {
        CompareNumbers(c.text1, c.text2);
        FAIL() << "no error for " << c.text1 << " vs " << c.text2;
    } catch (const EOverflow& e) {
        EXPECT_TRUE(c.overflow);
        EXPECT_EQ(e.what(), c.message);
    } catch (const EConvertError& e) {
        EXPECT_FALSE(c.overflow);
        EXPECT_EQ(e.what(), c.message);
        // Where the message quotes the failing text, byte for byte.
        const std::string& failing = c.message == expected::NotANumber(c.text1) ? c.text1 : c.text2;
        // Guards the dereference below. For the pair "1" and " 2 x" the message is not the one for
        // "1", so the quoted span must be the second text with its leading space.
        ASSERT_TRUE(e.quoted().has_value());
        EXPECT_EQ(e.message().substr(e.quoted()->at, e.quoted()->size), failing);
    }
}

const std::string kOverflow(expected::kOverflow);
std::string NotANumber(const std::string& text)
{
    return expected::NotANumber(text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Order, FirstFailure, testing::Values(
    ErrorCase{"", "", false, NotANumber("")},
    ErrorCase{"1", "", false, NotANumber("")},
    ErrorCase{"abc", "def", false, NotANumber("abc")},
    ErrorCase{"abc", "1e400", false, NotANumber("abc")},
    ErrorCase{"1e400", "abc", true, kOverflow},
    ErrorCase{"1", "-1e400", true, kOverflow},
    ErrorCase{"1", " 2 x", false, NotANumber(" 2 x")},
    ErrorCase{"1", "'", false, NotANumber("'")},
    ErrorCase{"\xE2\x80\xAE" "1.5", "1", false, NotANumber("\xE2\x80\xAE" "1.5")}));
// clang-format on

TEST(FirstFailure, ExceptionsShareOneBase)
{
    // A handler for Exception alone catches both failures, a text that is no number and a value
    // too large for a double.
    EXPECT_THROW(CompareNumbers("x", "1"), Exception);
    EXPECT_THROW(CompareNumbers("1e999", "1"), Exception);
}

// Every "." text, with "." replaced by another separator, reads the same.
TEST(Separators, ReadTheSameAsDot)
{
    // Each text holds exactly one dot, so replacing the first one found is enough.
    const std::vector<std::string> texts = {"3.5", " -0.25 ", ".5", "5.", ".", "1.5e3", "0.1",
        "123456789.123456789123456789e-5", Concat({"0.1", std::string(300, '0'), "1"}), "2.4703282292062328e-324"};
    const std::vector<std::pair<char32_t, std::string>> separators = {{U',', ","}, {U'\u066B', "\xD9\xAB"},
        {U'\'', "'"}, {U'\u00B7', "\xC2\xB7"}, {U'\U0001D7CE', "\xF0\x9D\x9F\x8E"}};
    for (const auto& [codePoint, spelled] : separators) {
        for (const auto& text : texts) {
            // Must be read before the scope below starts, while the dot is still the current
            // separator.
            const double expected = Read(text).value;
            auto changed = text;
            const auto at = changed.find('.');
            if (at != std::string::npos)
                changed.replace(at, 1, spelled);
            const SeparatorScope scope(codePoint);
            const auto reading = Read(changed);
            ASSERT_EQ(reading.kind, Kind::Number) << changed;
            EXPECT_EQ(Bits(reading.value), Bits(expected)) << changed;
        }
    }
}

// Only the current separator is taken, and one that means something else
// in a number still follows the rules: the separator is looked for before
// the exponent letter, after the sign.
struct SeparatorCase {
    char32_t separator;
    std::string text;
    Kind kind;
    double value; // where it is a number
};

void PrintTo(const SeparatorCase& c, std::ostream* out)
{
    *out << "U+" << std::hex << std::uppercase << static_cast<std::uint32_t>(c.separator) << std::dec << ": \""
         << c.text << "\" -> " << c.kind;
    if (c.kind == Kind::Number)
        *out << ' ' << std::setprecision(17) << c.value;
}

class SeparatorRules : public testing::TestWithParam<SeparatorCase> {};

TEST_P(SeparatorRules, ReadAsExpected)
{
    const auto& c = GetParam();
    {
        const SeparatorScope scope(c.separator);
        const auto reading = Read(c.text);
        ASSERT_EQ(reading.kind, c.kind);
        if (c.kind == Kind::Number)
            EXPECT_EQ(Bits(reading.value), Bits(c.value)) << std::setprecision(17) << reading.value;
    }
    EXPECT_EQ(DecimalSeparator(), U'.');
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Separators, SeparatorRules, testing::Values(
    SeparatorCase{U',', "3,5", Kind::Number, 3.5},
    SeparatorCase{U',', "1,000", Kind::Number, 1},
    SeparatorCase{U',', "1.5", Kind::NotANumber, 0},
    SeparatorCase{U',', "1.000,5", Kind::NotANumber, 0},
    SeparatorCase{U'\u066B', "1.5", Kind::NotANumber, 0},
    SeparatorCase{U'\u066B', "1,5", Kind::NotANumber, 0},
    SeparatorCase{U'\u066B', "1\xD9", Kind::NotANumber, 0}, // the separator cut short
    SeparatorCase{U'\u066B', "1\xD9\xAB\xD9\xAB", Kind::NotANumber, 0},
    SeparatorCase{U'e', "1e5", Kind::Number, 1.5},
    SeparatorCase{U'e', "1e5e1", Kind::Number, 15},
    SeparatorCase{U'e', "1E5", Kind::Number, 1e5},
    SeparatorCase{U'-', "--5", Kind::Number, -0.5},
    SeparatorCase{U'-', "1-5e-1", Kind::Number, 0.15},
    SeparatorCase{U' ', " 1 5 ", Kind::Number, 1.5},
    SeparatorCase{U' ', " ", Kind::NotANumber, 0}, // leading spaces go first
    SeparatorCase{U'7', "17", Kind::Number, 17})); // digits are read first
// clang-format on

TEST(Separators, RejectsWhatIsNotAUnicodeScalar)
{
    // The first surrogate here, and below it the value one past the last code point, 0x10FFFF.
    EXPECT_THROW(SetDecimalSeparator(0xD800), std::invalid_argument);
    EXPECT_THROW(SetDecimalSeparator(0x110000), std::invalid_argument);
    // A rejected value leaves the earlier separator in place.
    EXPECT_EQ(DecimalSeparator(), U'.');
}

// The caller's rounding mode and exception flags are the same afterwards,
// and the values do not depend on them.
TEST(FloatEnvironment, IsLeftAsFound)
{
    const std::vector<std::string> texts = {"0.1", "3.14159265358979323846264338327950288", "1e-310", "1e22", "1e23",
        "9007199254740993", "2.4703282292062328e-324", "1e400", "nonsense"};
    // Reference readings, taken before the loops change the rounding mode.
    std::vector<Reading> atNearest;
    for (const auto& text : texts)
        atNearest.push_back(Read(text));

    for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        // Overflow and underflow are raised only together with inexact, because feraiseexcept may
        // add inexact to them by itself and the exact comparison of flags would then fail.
        for (const int raised : {0, FE_INEXACT | FE_DIVBYZERO, FE_ALL_EXCEPT}) {
            for (std::size_t i = 0; i < texts.size(); ++i) {
                ASSERT_EQ(std::fesetround(mode), 0);
                std::feclearexcept(FE_ALL_EXCEPT);
                if (raised != 0)
                    std::feraiseexcept(raised);
                const auto reading = Read(texts[i]);
                // Flags and mode are saved straight after the reading, and the defaults restored,
                // so that the checks and their output neither run under the tested mode nor
                // disturb what is measured.
                const int flags = std::fetestexcept(FE_ALL_EXCEPT);
                const int roundingAfter = std::fegetround();
                std::fesetround(FE_TONEAREST);
                std::feclearexcept(FE_ALL_EXCEPT);
                EXPECT_EQ(roundingAfter, mode) << texts[i];
                EXPECT_EQ(flags, raised) << texts[i] << " mode " << mode;
                EXPECT_EQ(reading.kind, atNearest[i].kind) << texts[i];
                EXPECT_EQ(Bits(reading.value), Bits(atNearest[i].value)) << texts[i] << " mode " << mode;
            }
        }
    }
}

#if defined(__GLIBC__)
// A caller that has enabled a floating-point trap is never stopped by it
// inside a comparison, on success or on an error, and finds its traps as it
// left them.
TEST(FloatEnvironment, CallersTrapsNeverFire)
{
    const std::vector<std::pair<std::string, std::string>> pairs = {{"2", "1"}, {"0", "1.5"}, {"0.1", "0.2"},
        {"1e-310", "0"}, {"1e308", "-1e-308"}, {"3.14159265358979323846264338327950288", "2.5e-324"}, {"1e400", "1"},
        {"x", "1"}, {"1", "1e99999"}};
    for (const int trap : {FE_INEXACT, FE_UNDERFLOW, FE_OVERFLOW, FE_DIVBYZERO, FE_INVALID}) {
        // Starts from clear flags, so the check for zero at the end speaks for the comparisons
        // alone.
        std::feclearexcept(FE_ALL_EXCEPT);
        ASSERT_NE(feenableexcept(trap), -1);
        int verdicts = 0;
        for (const auto& [a, b] : pairs) {
            try {
                verdicts += CompareNumbers(a, b).empty() ? 0 : 1; // a trap would end the process here
            } catch (const Exception&) {}
        }
        // The mask is saved first and the traps are switched off before the checks, which could
        // otherwise set one off themselves.
        const int enabled = fegetexcept();
        fedisableexcept(FE_ALL_EXCEPT);
        EXPECT_EQ(enabled, trap);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << "trap " << trap;
        // Six of the nine pairs give a verdict; the three with 1e400, x and 1e99999 throw.
        EXPECT_EQ(verdicts, 6);
    }
}
#endif

} // namespace
} // namespace compare::test
