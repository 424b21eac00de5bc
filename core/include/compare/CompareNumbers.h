// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// Compare: decides whether one typed number is bigger than, smaller than or
// the same as another, at double precision.
#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace compare {

// Every failure of a comparison is one of these. The message is UTF-8,
// without a final full stop (the error box adds it); message() holds all of
// it, what() stops at the first NUL a typed text may carry.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& message() const noexcept { return message_; }

private:
    std::string message_;
};

// A text is not a number by our reading rules. The message quotes the text
// as typed; quoted() says where, so that a display can set it apart from
// the words around it.
class EConvertError : public Exception {
public:
    struct Span {
        std::size_t at = 0, size = 0; // in bytes of the message
    };

    explicit EConvertError(std::string message) : Exception(std::move(message)) {}
    EConvertError(std::string message, Span quoted) : Exception(std::move(message)), quoted_(quoted) {}
    // Nothing for a message that quotes no text.
    std::optional<Span> quoted() const noexcept { return quoted_; }

private:
    std::optional<Span> quoted_;
};

// A number lies beyond the largest finite double.
class EOverflow : public Exception {
public:
    using Exception::Exception;
};

// Reads both UTF-8 texts with the current decimal separator and returns the
// verdict, one of the three sentences spelled in core/src/Texts.h (static
// text: nothing is allocated).
// Text 2 is not looked at when text 1 fails. Throws EConvertError or
// EOverflow. Runs with every floating-point trap masked and leaves the
// caller's floating-point environment as it found it.
std::string_view CompareNumbers(std::string_view text1, std::string_view text2);

// The process-wide decimal separator, "." until set. Any Unicode scalar
// value; SetDecimalSeparator throws std::invalid_argument for a surrogate or
// a value beyond U+10FFFF.
char32_t DecimalSeparator() noexcept;
void SetDecimalSeparator(char32_t separator);

} // namespace compare
