// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// Every word of the comparison that a user reads: the three verdicts and
// the two error messages (the error box adds their final full stop). UTF-8.
// They are the program's words as its users have always read them, "then"
// for "than" and the messages in German included: not slips to correct.
#pragma once

#include <string_view>

namespace compare::detail {

inline constexpr std::string_view kBigger = "Number 1 is bigger then number 2";
inline constexpr std::string_view kSmaller = "Number 1 is smaller then number 2";
inline constexpr std::string_view kSame = "Number 1 is the same as number 2";

// "'<the text as typed>' ist kein gültiger Gleitkommawert"
inline constexpr std::string_view kNotANumberBefore = "'";
inline constexpr std::string_view kNotANumberAfter = "' ist kein g\xC3\xBCltiger Gleitkommawert";
inline constexpr std::string_view kOverflow = "Gleitkomma\xC3\xBC"
                                              "berlauf";

} // namespace compare::detail
