#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The stock file's number forms: whole numbers (signed 32-bit, plain decimal)
// and fractional numbers (decimal comma, double precision, at most 15
// significant digits when written).
namespace wm {

std::optional<int32_t> TryReadWhole(std::string_view text);
// Throws ConversionError naming the text.
int32_t ReadWhole(std::string_view text);
std::string WriteWhole(int64_t value);

std::optional<double> TryReadFrac(std::string_view text);
// Throws ConversionError naming the text.
double ReadFrac(std::string_view text);
std::string WriteFrac(double value);

// The sum or difference when it fits the signed 32-bit range.
std::optional<int32_t> CheckedAdd(int32_t a, int32_t b);
std::optional<int32_t> CheckedSub(int32_t a, int32_t b);

// The key filter of the fields of whole numbers of pieces: digits and
// backspace pass.
bool WholeKeyPasses(char16_t key);

} // namespace wm
