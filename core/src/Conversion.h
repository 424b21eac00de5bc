// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

#pragma once

#include "compare/NumberText.h"

#include <string_view>

namespace compare::detail {

// TextToDouble for callers that already hold a FloatEnvironmentGuard, so that
// a comparison saves and restores the environment once for both texts.
// Throws EConvertError or EOverflow.
double ConvertNumber(std::string_view text, const EncodedSeparator& separator);

} // namespace compare::detail
