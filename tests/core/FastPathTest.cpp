// The one-pass reading of common texts against the full reading rules: the
// same double to the bit, or the same error with the same message, for every
// text, under many separators.
#include "Conversion.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace compare::test {
namespace {

// Counts the texts the one-pass reading answered, to show it was used.
struct Agreement {
    int texts = 0;
    int fast = 0;
};

void ExpectAgreement(std::string_view text, const EncodedSeparator& separator, Agreement& agreement)
{
    // Through the one-pass reading where it answers, and by the full rules
    // alone.
    const auto both = ReadWith(detail::ConvertNumber, text, separator);
    const auto rules = ReadWith(detail::ConvertByRules, text, separator);
    ++agreement.texts;
    if (double value; separator.readableInPlace() && detail::ReadFast(text, separator.bytes().front(), value))
        ++agreement.fast;
    const auto shown = [&] { return Concat({"\"", text.substr(0, 80), "\" (", std::to_string(text.size()), ")"}); };
    ASSERT_EQ(both.kind, rules.kind) << shown();
    ASSERT_EQ(Bits(both.value), Bits(rules.value)) << shown();
    ASSERT_EQ(both.message, rules.message) << shown();
}

std::string Replaced(std::string text, std::string_view separator)
{
    for (std::size_t at = text.find('.'); at != std::string::npos; at = text.find('.', at + separator.size()))
        text.replace(at, 1, separator);
    return text;
}

const std::vector<char32_t> kSeparators = {
    U'.', U',', U' ', U'\'', U'e', U'n', U'i', U'7', U'\u066B', U'\u00B7', U'\U0001F600'};

TEST(FastPath, AgreesOnTheCorpus)
{
    const auto vectors = LoadVectors();
    ASSERT_GT(vectors.size(), 7000u);
    for (const char32_t codePoint : kSeparators) {
        const EncodedSeparator separator(codePoint);
        Agreement agreement;
        for (const auto& v : vectors) {
            const std::string text = Replaced(v.text, separator.bytes());
            for (const std::string& variant : {text, "  -" + text + "  ", "+" + text})
                ExpectAgreement(variant, separator, agreement);
        }
        if (separator.readableInPlace() && codePoint != U'.') {
            EXPECT_GT(agreement.fast, agreement.texts / 2) << "separator " << static_cast<unsigned>(codePoint);
        }
    }
}

// Random texts of the characters that matter: most are near misses.
TEST(FastPath, AgreesOnNearMisses)
{
    std::mt19937 random(20261215);
    for (const char32_t codePoint : kSeparators) {
        const EncodedSeparator separator(codePoint);
        const std::string sep(separator.bytes());
        const std::vector<std::string> pieces = {"0", "1", "5", "9", "00", "123", sep, sep, "+", "-", "e", "E", " ",
            "i", "n", "f", "a", "inf", "nan", ".", ",", "\t", "e5", "e-5", "e500", "e4999", "e-400", "e1000"};
        Agreement agreement;
        for (int i = 0; i < 40000; ++i) {
            std::string text;
            const int length = static_cast<int>(random() % 9);
            for (int j = 0; j < length; ++j)
                text += pieces[random() % pieces.size()];
            ExpectAgreement(text, separator, agreement);
        }
        if (separator.readableInPlace()) {
            EXPECT_GT(agreement.fast, 1000) << "separator " << static_cast<unsigned>(codePoint);
        }
    }
}

// Around the length the one-pass reading takes, and exponents around the
// stop and the ranges, where only the full rules may decide.
TEST(FastPath, AgreesAroundItsBounds)
{
    const EncodedSeparator dot(U'.');
    Agreement agreement;
    for (std::size_t length = 590; length <= 610; ++length) {
        for (const std::string exponent : {"", "e-999", "e-1000", "e-5000", "e999", "e1000", "e5000", "e-308", "e308",
                 "e-324", "e-4999", "e0999", "e-0500", "e4932"}) {
            for (const char* lead : {"1", "0.", "0.0", "9.", " 1", "-1", "+0."}) {
                std::string text = lead;
                while (text.size() + exponent.size() < length)
                    text += text.size() % 7 == 3 ? '3' : '0';
                text += exponent;
                ExpectAgreement(text, dot, agreement);
                ExpectAgreement(text + "  ", dot, agreement);
                ExpectAgreement(Concat({"0", std::string_view(text).substr(0, text.size() - 1), "1"}), dot, agreement);
            }
        }
    }
    // Long texts where the rounding engine alone would be wrong: an integer
    // of all digits beyond the extended range with a small value, and a
    // digit the exponent's stop leaves over with a value well within range.
    for (const std::string& text : {Concat({"2", std::string(4932, '0'), "e-4932"}),
             Concat({"1", std::string(4933, '0'), "e-4933"}), Concat({"0.", std::string(4800, '0'), "1e5000"}),
             Concat({"-0.", std::string(4700, '0'), "5e5001"}), std::string(5000, '0') + "1e-5000"}) {
        ExpectAgreement(text, dot, agreement);
        ExpectAgreement(" " + text + " ", dot, agreement);
    }
    for (const std::string text : {"0", "-0", "0e5000", "0e-5000", "0.000e999", "1e500", "1e-500", "1e", "1e+", ".",
             "-.", "5.", ".5", "1e0000000000000000000005", "2.4703282292062328e-324", "2.4703282292062329e-324",
             "1.7976931348623158e308", "1.7976931348623159e308"})
        ExpectAgreement(text, dot, agreement);
    EXPECT_GT(agreement.fast, 100);
}

} // namespace
} // namespace compare::test
