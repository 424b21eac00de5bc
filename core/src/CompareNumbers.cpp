#include "compare/CompareNumbers.h"

#include "compare/NumberText.h"
#include "Conversion.h"
#include "FloatEnvironment.h"

#include <atomic>

namespace compare {

namespace {

// Changed only by the thread that reacts to the user's regional settings;
// atomic so that a library user with more threads reads a whole value.
std::atomic<char32_t> gDecimalSeparator{U'.'};

} // namespace

char32_t DecimalSeparator() noexcept
{
    return gDecimalSeparator.load(std::memory_order_relaxed);
}

void SetDecimalSeparator(char32_t separator)
{
    const EncodedSeparator checked(separator);
    gDecimalSeparator.store(checked.codePoint(), std::memory_order_relaxed);
}

std::string CompareNumbers(std::string_view text1, std::string_view text2)
{
    const EncodedSeparator separator(DecimalSeparator());
    const detail::FloatEnvironmentGuard guard;
    const double a = detail::ConvertNumber(text1, separator);
    const double b = detail::ConvertNumber(text2, separator);
    if (a > b)
        return "Number 1 is bigger then number 2";
    if (a < b)
        return "Number 1 is smaller then number 2";
    return "Number 1 is the same as number 2";
}

} // namespace compare
