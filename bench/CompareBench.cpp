// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// CompareNumbers beside the plain parsers on the same texts: two raw
// fast_float calls (the least a comparison must do), std::from_chars and
// strtod. Run: build-all/bench/compare_bench
// With --instructions CALL SET it instead runs one call over one set of texts
// a fixed number of times inside callgrind's instrumentation window and
// prints how many comparisons that was; bench/instructions.py divides.
#include <compare/CompareNumbers.h>
#include <compare/NumberText.h>

#include <benchmark/benchmark.h>
#include <fast_float/fast_float.h>
#include <valgrind/callgrind.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Pair = std::pair<std::string, std::string>;

// Built on the first call and kept, so the texts cost nothing while a benchmark runs. The first
// and fifth pairs are equal in value, so the equal verdict is measured along with the two others.
const std::vector<Pair>& Typical()
{
    static const std::vector<Pair> pairs = {
        {"3.5", "3.50"}, {"5", "3"}, {"-12.75", "100"}, {"0.1", "0.2"}, {"42", "42"}, {"1e10", "9999999999"}};
    return pairs;
}

// These texts need the full precision of a double. The last pair differs as text but not in value:
// doubles near 1.2e16 are 2 apart, so 12345678901234567 is a tie that rounds to the even
// neighbour, 12345678901234568.
const std::vector<Pair>& SeventeenDigits()
{
    static const std::vector<Pair> pairs = {{"3.1415926535897932", "2.7182818284590452"},
        {"0.30000000000000004", "0.29999999999999999"}, {"1.7976931348623157e308", "2.2250738585072014e-308"},
        {"12345678901234567", "12345678901234568"}};
    return pairs;
}

// n significant digits that stay within range: "1." then n-1 digits.
const Pair& Long(std::size_t digits)
{
    // Each length is built once. A map keeps its entries in place as others are added, so the
    // returned references stay valid.
    static std::map<std::size_t, Pair> cache;
    if (const auto found = cache.find(digits); found != cache.end())
        return found->second;
    // The digits run 7, 4, 1, 8, 5, 2, 9, 6, 3, 0 and repeat. For 10000 digits the result is 6000
    // zeros, "1." and 3999 more digits, 10001 characters in all.
    std::string text = "1.";
    for (std::size_t i = 1; i < digits; ++i)
        text += static_cast<char>('0' + (i * 7) % 10);
    // Beyond 4933 significant digits the integer would leave the extended
    // range, so longer texts carry leading zeros instead.
    if (digits > 4000)
        text = std::string(digits - 4000, '0') + text.substr(0, 4001);
    std::string other = text;
    // Only the last digit differs, far below what a double can hold, so the pair compares as
    // equal. This needs at least two digits, or the "." itself would be replaced.
    other.back() = other.back() == '9' ? '8' : '9';
    return cache.emplace(digits, Pair{text, other}).first->second;
}

// Times one comparison per iteration, going round the pairs in order. The list must not be empty,
// as the first pair is read unchecked.
template <typename Compare> void Run(benchmark::State& state, const std::vector<Pair>& pairs, Compare compare)
{
    std::size_t i = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto& [a, b] = pairs[i];
        benchmark::DoNotOptimize(compare(a, b));
        bytes += a.size() + b.size();
        i = i + 1 == pairs.size() ? 0 : i + 1;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// The length of the verdict merely gives the result the int that the other calls return; it is no
// ordering.
int CompareNumbersCall(const std::string& a, const std::string& b)
{
    return static_cast<int>(compare::CompareNumbers(a, b).size());
}

// Unlike CompareNumbers, this sets up and restores the floating-point environment once per text,
// so twice per comparison.
int TextToDoubleCall(const std::string& a, const std::string& b)
{
    const compare::EncodedSeparator separator(compare::DecimalSeparator());
    const double x = compare::TextToDouble(a, separator);
    const double y = compare::TextToDouble(b, separator);
    return (x > y) - (x < y);
}

int FastFloatCall(const std::string& a, const std::string& b)
{
    double x = 0, y = 0;
    fast_float::from_chars(a.data(), a.data() + a.size(), x);
    fast_float::from_chars(b.data(), b.data() + b.size(), y);
    return (x > y) - (x < y);
}

int StdFromCharsCall(const std::string& a, const std::string& b)
{
    double x = 0, y = 0;
    std::from_chars(a.data(), a.data() + a.size(), x);
    std::from_chars(b.data(), b.data() + b.size(), y);
    return (x > y) - (x < y);
}

// strtod needs a terminating NUL, which is why the calls take std::string and not a view.
int StrtodCall(const std::string& a, const std::string& b)
{
    const double x = std::strtod(a.c_str(), nullptr);
    const double y = std::strtod(b.c_str(), nullptr);
    return (x > y) - (x < y);
}

template <int (*Call)(const std::string&, const std::string&)> void Short(benchmark::State& state)
{
    Run(state, state.range(0) == 0 ? Typical() : SeventeenDigits(), Call);
}

// The one-pair list is built before Run enters its timed loop, so copying up to ten million digits
// is not measured.
template <int (*Call)(const std::string&, const std::string&)> void Length(benchmark::State& state)
{
    Run(state, {Long(static_cast<std::size_t>(state.range(0)))}, Call);
}

#define COMPARE_BENCHMARKS(call)                                                                                       \
    BENCHMARK(Short<call>)->Name(#call "/short")->ArgName("17digits")->Arg(0)->Arg(1);                                 \
    BENCHMARK(Length<call>)->Name(#call "/length")->RangeMultiplier(10)->Range(1000, 10'000'000)

COMPARE_BENCHMARKS(CompareNumbersCall);
COMPARE_BENCHMARKS(TextToDoubleCall);
COMPARE_BENCHMARKS(FastFloatCall);
COMPARE_BENCHMARKS(StdFromCharsCall);
COMPARE_BENCHMARKS(StrtodCall);

int CountInstructions(std::string_view call, std::string_view set)
{
    const std::map<std::string_view, int (*)(const std::string&, const std::string&)> calls = {
        {"CompareNumbers", CompareNumbersCall}, {"TextToDouble", TextToDoubleCall}, {"FastFloat", FastFloatCall},
        {"StdFromChars", StdFromCharsCall}, {"Strtod", StrtodCall}};
    // The number beside each set is its rounds: "short" makes 6 pairs times 10000, so 60000 is
    // printed. Longer texts get fewer rounds.
    const std::map<std::string_view, std::pair<std::vector<Pair>, int>> sets = {{"short", {Typical(), 10000}},
        {"17digits", {SeventeenDigits(), 10000}}, {"maximum", {{Long(100'000)}, 10}},
        {"long", {{Long(10'000'000)}, 1}}};
    const auto foundCall = calls.find(call);
    const auto foundSet = sets.find(set);
    if (foundCall == calls.end() || foundSet == sets.end()) {
        std::fprintf(stderr, "unknown call or set\n");
        return 2;
    }
    const auto& [pairs, rounds] = foundSet->second;
    int sink = 0;
    for (const auto& [a, b] : pairs) // first calls outside the window
        sink += foundCall->second(a, b);
    // Counting starts from zero here and stops before the printing. Outside Valgrind these macros
    // do nothing.
    CALLGRIND_ZERO_STATS;
    CALLGRIND_START_INSTRUMENTATION;
    for (int round = 0; round < rounds; ++round)
        for (const auto& [a, b] : pairs)
            sink += foundCall->second(a, b);
    CALLGRIND_STOP_INSTRUMENTATION;
    benchmark::DoNotOptimize(sink);
    std::printf("%zu\n", pairs.size() * static_cast<std::size_t>(rounds));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Handled before the benchmark library sees the arguments, since it would reject this option
    // as unrecognized.
    if (argc == 4 && std::string_view(argv[1]) == "--instructions")
        return CountInstructions(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
