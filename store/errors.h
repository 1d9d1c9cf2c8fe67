#pragma once
#include <stdexcept>
#include <string>

namespace wm {

// Errors that no handler catches: they end the handler where they arise and
// reach the one place that shows the standard error box. The message is UTF-8.
class WarmelioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A number in a line or a field that does not read.
class ConversionError : public WarmelioError {
public:
    using WarmelioError::WarmelioError;
};

// A stock file that cannot be read or written.
class FileError : public WarmelioError {
public:
    using WarmelioError::WarmelioError;
};

// The text the standard error box shows: the message with a full stop added
// when it does not end with one; for an error without a message, a general one.
std::string StandardErrorText(const std::string& message);

} // namespace wm
