// The expected words of ExpectedTexts.h as Qt strings.
#pragma once

#include "ExpectedTexts.h"

#include <QString>

namespace compare::expected {

inline QString Q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// As the error box shows a message: with its final ".".
inline QString InBox(std::string_view message)
{
    return Q(message) + QLatin1Char('.');
}

} // namespace compare::expected
