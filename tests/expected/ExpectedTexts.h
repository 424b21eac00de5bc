// What a user reads, as every test expects it: written out here once, by
// hand, and never taken from the code under test. UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace compare::expected {

inline constexpr std::string_view kBigger = "Number 1 is bigger then number 2";
inline constexpr std::string_view kSmaller = "Number 1 is smaller then number 2";
inline constexpr std::string_view kSame = "Number 1 is the same as number 2";

// The comparison's two messages; the error box adds a final ".".
inline constexpr std::string_view kOverflow = "Gleitkomma\xC3\xBC"
                                              "berlauf";
inline std::string NotANumber(std::string_view typed)
{
    std::string message(1, '\'');
    return message.append(typed).append("' ist kein g\xC3\xBCltiger Gleitkommawert");
}

} // namespace compare::expected
