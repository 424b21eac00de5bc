// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// How a text is read as a number, with "." as the separator.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <iomanip>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace compare::test {
namespace {

// Checks how a text is classed as a number, an overflow or not a number, and which double comes
// out. The rows of the parameterized suites are Case values that one test body passes to Read,
// while the separate tests build texts too long to write out, such as the exact decimal edge of
// the extended range, or compare whole messages. Beyond the double range lies a second limit:
// 1e309 is an Overflow, but 2e4932 no longer fits the extended range and is NotANumber. Read asks
// for the process-wide separator at each call, so these rows rely on "." being current.
struct Case {
    std::string text;
    Kind kind;
    // Rows of the other two kinds leave this at 0, and the test does not look at it there.
    double value = 0; // when kind is Number; compared bit for bit
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing row would be shown as a dump of the object's bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << '"' << c.text << "\" -> " << c.kind;
}

// The fixture holds no state and only gives access to GetParam. Each suite below adds its own
// prefix and numbers its rows from 0, so the "1e5" row runs as
// Exponent/ReadingRules.ReadsAsExpected/0. Inserting a row renumbers those after it.
class ReadingRules : public testing::TestWithParam<Case> {};

TEST_P(ReadingRules, ReadsAsExpected)
{
    const auto& expected = GetParam();
    // The string goes in as a view with its own length, so the row holding "1" and a NUL arrives
    // as two characters rather than ending at the NUL.
    const auto reading = Read(expected.text);
    // A wrong kind ends the test here, because a refused text carries the value 0, which would say
    // nothing about the reading and could even match the expected value.
    ASSERT_EQ(reading.kind, expected.kind);
    if (expected.kind == Kind::Number) {
        // With == the rows for "-0" and "-." would also accept plus zero; their bits differ in the
        // sign. It also allows no rounding slack between neighbouring doubles. Seventeen digits
        // tell any two doubles apart in the failure text, where the default six would print
        // 9007199254740992 and 9007199254740996 alike.
        EXPECT_EQ(Bits(reading.value), Bits(expected.value))
            << std::setprecision(17) << reading.value << " vs " << expected.value;
    }
}

// This is 2^-1074, about 4.94e-324. The rows near 2.47e-324 lie around half of it, where rounding
// decides between this value and zero.
constexpr double kMinSubnormal = std::numeric_limits<double>::denorm_min();
// It has 4933 digits, as many as the extended maximum 1.18973...e4932, and is below it, so it fits
// as an integer where a 2 before the same zeros does not.
const std::string kOne4932 = Concat({"1", std::string(4932, '0')}); // 1e4932 as an integer

// clang-format off
INSTANTIATE_TEST_SUITE_P(SpacesAndSigns, ReadingRules, testing::Values(
    Case{"5", Kind::Number, 5},
    Case{"   5   ", Kind::Number, 5},
    Case{"\t5", Kind::NotANumber},
    Case{"5\t", Kind::NotANumber},
    Case{"\xC2\xA0" "5", Kind::NotANumber}, // no-break space
    Case{"5\n", Kind::NotANumber},
    Case{"+5", Kind::Number, 5},
    Case{"  -5", Kind::Number, -5},
    Case{"- 5", Kind::NotANumber},
    Case{"+-5", Kind::NotANumber},
    Case{"5-", Kind::NotANumber},
    Case{"-0", Kind::Number, -0.0},
    Case{"", Kind::NotANumber},
    Case{"   ", Kind::NotANumber},
    Case{"+", Kind::NotANumber},
    Case{"-", Kind::NotANumber},
    Case{std::string("1\0", 2), Kind::NotANumber}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(DigitsAndSeparator, ReadingRules, testing::Values(
    Case{".", Kind::Number, 0},
    Case{"-.", Kind::Number, -0.0},
    Case{"5.", Kind::Number, 5},
    Case{".5", Kind::Number, 0.5},
    Case{"00012.50", Kind::Number, 12.5},
    Case{"1,5", Kind::NotANumber},
    Case{"1,000", Kind::NotANumber},
    Case{"1 000", Kind::NotANumber},
    Case{"1.2.3", Kind::NotANumber},
    Case{"..5", Kind::NotANumber},
    Case{"0x10", Kind::NotANumber},
    Case{"inf", Kind::NotANumber},
    Case{"-Infinity", Kind::NotANumber},
    Case{"nan", Kind::NotANumber},
    Case{"\xEF\xBC\x91", Kind::NotANumber}, // fullwidth digit one
    Case{"\xD9\xA3", Kind::NotANumber},     // Arabic-Indic digit three
    Case{"abc", Kind::NotANumber}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Exponent, ReadingRules, testing::Values(
    Case{"1e5", Kind::Number, 1e5},
    Case{"1.5E-3", Kind::Number, 1.5e-3},
    Case{"1e", Kind::Number, 1},
    Case{"1E+", Kind::Number, 1},
    Case{"1e-", Kind::Number, 1},
    Case{"1e ", Kind::Number, 1},
    Case{".e5", Kind::Number, 0},
    Case{"e5", Kind::NotANumber},
    Case{"-e5", Kind::NotANumber},
    Case{"1 e5", Kind::NotANumber},
    Case{"1e 5", Kind::NotANumber},
    Case{"1e5.5", Kind::NotANumber},
    Case{"1e+-5", Kind::NotANumber},
    Case{"1ee5", Kind::NotANumber},
    Case{"1e0000000000000000000000000002", Kind::Number, 100},
    Case{"1e499", Kind::Overflow},
    Case{"1e0500", Kind::Overflow},  // the digits stop at 500, all of them read
    Case{"1e500", Kind::Overflow},
    Case{"1e1000", Kind::Overflow},
    Case{"1e5000", Kind::NotANumber}, // a digit left over
    Case{"1e-5000", Kind::NotANumber},
    Case{"1e50000", Kind::NotANumber},
    Case{"1e4999", Kind::NotANumber}, // read whole, beyond the extended range
    Case{"1e4990", Kind::NotANumber},
    Case{"1e-4999", Kind::Number, 0},
    Case{"-1e-4999", Kind::Number, -0.0},
    Case{"0e4999", Kind::Number, 0}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(ExtendedRange, ReadingRules, testing::Values(
    Case{"1e4932", Kind::Overflow},
    Case{"1.18973149535723176502e4932", Kind::Overflow},
    Case{"1.18973149535723176503e4932", Kind::NotANumber},
    // Within the range: the maximum goes on ...765021263853030970205169...
    Case{"1.189731495357231765020000000000000001e4932", Kind::Overflow},
    Case{"1.189731495357231765021e4932", Kind::Overflow},
    Case{"1.18973149535723176502126385e4932", Kind::Overflow},
    Case{"1.18973149535723176502126386e4932", Kind::NotANumber},
    Case{"0.0000000001e4942", Kind::Overflow},
    Case{"10000e4929", Kind::NotANumber},
    Case{"-1.2e4932", Kind::NotANumber},
    // The digits as one integer must fit too, whatever the exponent.
    Case{kOne4932, Kind::Overflow},
    Case{kOne4932 + "e-4932", Kind::Number, 1},
    Case{Concat({"2", std::string(4932, '0'), "e-4932"}), Kind::NotANumber},
    Case{Concat({"0.2", std::string(4932, '0')}), Kind::NotANumber},
    Case{Concat({"0.", std::string(6000, '0')}), Kind::Number, 0},
    Case{Concat({"0.", std::string(6000, '0'), "1"}), Kind::Number, 0},
    Case{"1e-400", Kind::Number, 0},
    Case{std::string(100000, '0') + "1.5", Kind::Number, 1.5}));
// clang-format on

// The largest finite extended value, (2^64 - 1) * 2^16320, in decimal, worked
// out here by doubling rather than taken from the code under test.
std::string ExtendedMaxInDecimal()
{
    // Keeping the lowest digit first lets a number grow by push_back, without moving the digits
    // already there.
    std::vector<int> digits{1}; // least significant first
    const auto doubled = [&digits](int times) {
        for (int t = 0; t < times; ++t) {
            // The carry is at most 1, since 9 * 2 + 1 is 19. For 16, stored as 6, 1: the 6 gives
            // 12, so 2 stays and 1 is carried; the 1 gives 3. The result 2, 3 is 32.
            int carry = 0;
            for (int& d : digits) {
                d = d * 2 + carry;
                carry = d / 10;
                d %= 10;
            }
            // A carry left after the top digit makes the number one digit longer, as when 8
            // becomes 16.
            if (carry != 0)
                digits.push_back(carry);
        }
    };
    // The one must come off between the two runs of doubling. Taken off after both, it would leave
    // 2^16384 - 1, which is above the largest value a 64-bit significand can hold.
    doubled(64);
    digits[0] -= 1; // 2^64 ends in 6: no borrow
    doubled(16320);
    std::string decimal;
    // Reads the digits back to front, so the text starts with the highest one.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it)
        decimal += static_cast<char>('0' + *it);
    return decimal;
}

// Adds one to the last digit of a decimal integer.
std::string PlusOne(std::string integer)
{
    // Trailing nines turn to zeros until a digit can take the one: "1299" becomes "1300" and keeps
    // its length.
    for (auto it = integer.rbegin(); it != integer.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return integer;
        }
        *it = '0';
    }
    // Reached when every digit was a nine, so "999" becomes "1000", one digit longer.
    return "1" + integer;
}

// Puts the maximum and a value just above it through each way a text can reach the limit: as a
// plain integer, as a fraction scaled up, and with one digit before the separator. The first must
// still be an Overflow and the second NotANumber, so a limit that is off by the last digit shows
// up.
TEST(ExtendedRangeEdge, IsTheExactMaximum)
{
    const std::string max = ExtendedMaxInDecimal();
    // The exponents below depend on this length: "0." before 4933 digits needs e4933 to give the
    // integer back, and one digit before the separator needs e4932. The next check holds the
    // leading digits against a written-out value, so an error in the doubling is not taken for one
    // in the reading.
    ASSERT_EQ(max.size(), 4933u);
    ASSERT_EQ(max.substr(0, 21), "118973149535723176502");
    const std::string above = PlusOne(max);
    const std::string fraction = "0." + max;        // scaled by e4933 below
    const std::string fractionAbove = "0." + above; // the same digits, one more in the last place
    // The maximum ends in a single zero, which is dropped here, leaving 4932 digits. Adding one to
    // the shortened digits therefore gives, once scaled, the maximum plus ten.
    const std::string maxDigits = max.substr(0, max.find_last_not_of('0') + 1);
    const std::string nextDigits = PlusOne(maxDigits);
    for (const auto& [text, kind] : std::vector<std::pair<std::string, Kind>>{
             {max, Kind::Overflow}, // the integer of all digits
             {above, Kind::NotANumber},
             {"-" + max, Kind::Overflow},
             {"-" + above, Kind::NotANumber},
             {fraction + "e4933", Kind::Overflow}, // the scaled value
             {fractionAbove + "e4933", Kind::NotANumber},
             {maxDigits.substr(0, 1) + "." + maxDigits.substr(1) + "e4932", Kind::Overflow},
             {nextDigits.substr(0, 1) + "." + nextDigits.substr(1) + "e4932", Kind::NotANumber},
             {max + Concat({".", std::string(10, '0')}), Kind::NotANumber}, // trailing zeros join the integer
             {max + "e-1", Kind::Overflow},
         }) {
        EXPECT_EQ(Read(text).kind, kind) << text.substr(0, 30) << "... (" << text.size() << " characters)";
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(DoubleRange, ReadingRules, testing::Values(
    Case{"1e308", Kind::Number, 1e308},
    Case{"1e309", Kind::Overflow},
    Case{"-1e309", Kind::Overflow},
    Case{"1.7976931348623157e308", Kind::Number, DBL_MAX},
    Case{"-1.7976931348623158e308", Kind::Number, -DBL_MAX},
    // 2^1024 - 2^970 lies halfway between the largest double and 2^1024.
    Case{"179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017977587207096330286416692887910946555547851940402630657488671505820681908902000708383676273854845817711531764475730270069855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904174497791", Kind::Number, DBL_MAX},
    Case{"179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017977587207096330286416692887910946555547851940402630657488671505820681908902000708383676273854845817711531764475730270069855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904174497792", Kind::Overflow},
    Case{"1e-310", Kind::Number, 1e-310},
    Case{"2.2250738585072011e-308", Kind::Number, 2.2250738585072011e-308},
    Case{"4.9406564584124654e-324", Kind::Number, kMinSubnormal},
    Case{"2.4703282292062328e-324", Kind::Number, kMinSubnormal},
    Case{"2.4703282292062327e-324", Kind::Number, 0},
    // Exactly half the smallest subnormal: ties to even gives zero; a
    // nonzero digit far behind tips it.
    Case{"2.4703282292062327208828439643411068618252990130716238221279284125033775363510437593264991818081799618989828234772285886546332835517796989819938739800539093906315035659515570226392290858392449105184435931802849936536152500319370457678249219365623669863658480757001585769269903706311928279558551332927834338409351978015531246597263579574622766465272827220056374006485499977096599470454020828166226237857393450736339007967761930577506740176324673600968951340535537458516661134223766678604162159680461914467291840300530057530849048765391711386591646239524912623653881879636239373280423891018672348497668235089863388587925628302755995657524455507255189313690836254779186948667994968324049705821028513185451396213837722826145437693412532098591327667236328125e-324", Kind::Number, 0},
    Case{"2.47032822920623272088284396434110686182529901307162382212792841250337753635104375932649918180817996189898282347722858865463328355177969898199387398005390939063150356595155702263922908583924491051844359318028499365361525003193704576782492193656236698636584807570015857692699037063119282795585513329278343384093519780155312465972635795746227664652728272200563740064854999770965994704540208281662262378573934507363390079677619305775067401763246736009689513405355374585166611342237666786041621596804619144672918403005300575308490487653917113865916462395249126236538818796362393732804238910186723484976682350898633885879256283027559956575244555072551893136908362547791869486679949683240497058210285131854513962138377228261454376934125320985913276672363281251e-324", Kind::Number, kMinSubnormal},
    // Halfway between 1 and the next double, then the same with a
    // nonzero digit four thousand places later.
    Case{"1.00000000000000011102230246251565404236316680908203125", Kind::Number, 1},
    Case{Concat({"1.00000000000000011102230246251565404236316680908203125", std::string(4000, '0'), "1"}), Kind::Number, 1.0000000000000002},
    Case{"9007199254740993", Kind::Number, 9007199254740992.0},
    Case{"9007199254740995", Kind::Number, 9007199254740996.0}));
// clang-format on

TEST(ConvertErrorMessage, CarriesTheWholeTextAsTyped)
{
    // The text with a NUL needs its length of 3, or the string would end at the NUL. Its literal
    // is split because "\02" would be read as one octal escape.
    const std::string texts[] = {"", "  x  ", "<b>1</b>", "1e5000", "\t5",
        "Gr\xC3\xBC"
        "n",
        std::string("1\0"
                    "2",
            3),
        std::string(100000, '7') + "x"};
    // A text read as a number leaves the message empty, so this also proves the refusal. Spaces,
    // markup and the NUL must come back unchanged inside the quotes.
    for (const auto& text : texts)
        EXPECT_EQ(Read(text).message, expected::NotANumber(text)) << text.substr(0, 40);
}

// Unlike the other message, this one does not quote the text, so both signs give the same words.
TEST(OverflowMessage, IsFixed)
{
    EXPECT_EQ(Read("1e400").message, expected::kOverflow);
    EXPECT_EQ(Read("-1e400").message, expected::kOverflow);
}

TEST(LongTexts, InvalidAndValidMillionDigitTexts)
{
    // Ten million digits as one integer exceed the extended range.
    EXPECT_EQ(Read(std::string(10'000'000, '9')).kind, Kind::NotANumber);
    // Leading zeros add nothing to the integer's value, so even ten million of them must not count
    // against the extended range.
    const auto zeros = std::string(10'000'000, '0');
    // A refused text has the value 0, so matching 3.25, which a double holds exactly, also shows
    // that the text was accepted with its trailing spaces.
    EXPECT_EQ(Bits(Read(zeros + Concat({"3.25", std::string(1000, ' ')})).value), Bits(3.25));
    // The value vanishes but the sign must stay. A refusal would give plus zero, whose bits
    // differ.
    EXPECT_EQ(Bits(Read("-0." + zeros + "7e4999").value), Bits(-0.0)); // 7e-5001
    EXPECT_EQ(Read(zeros + "1e309").kind, Kind::Overflow);
}

} // namespace
} // namespace compare::test
