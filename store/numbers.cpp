/*
 * Turns text into 32-bit whole numbers and doubles and back, with a comma as the decimal sign, and
 * adds and subtracts with a range check. The Try readers do the parsing and give nullopt for text
 * they reject; ReadWhole and ReadFrac wrap them and throw a ConversionError quoting the text.
 * Nothing is kept between calls.
 */
#include "store/numbers.h"

#include "store/codepage.h"
#include "store/errors.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace wm {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The power of ten of the first significant digit of a plain decimal text,
// to tell a value too small to hold (zero) from one too large (no number).
long long DecimalMagnitude(std::string_view plain) {
    long long exponent = 0;
    const size_t e = plain.find('e');
    if (e != std::string_view::npos) {
        const std::string_view exp = plain.substr(e + 1);
        const bool negative = !exp.empty() && exp.front() == '-';
        // Digits are dropped once the exponent reaches a billion, so a very long one cannot
        // overflow.
        for (char c : exp)
            if (IsDigit(c) && exponent < 1'000'000'000) exponent = exponent * 10 + (c - '0');
        if (negative) exponent = -exponent;
        plain = plain.substr(0, e);
    }
    long long position = -1;
    bool beforePoint = true;
    long long intDigits = 0;
    for (char c : plain) {
        if (c == '.') {
            beforePoint = false;
        } else if (IsDigit(c)) {
            if (beforePoint) {
                if (intDigits > 0 || c != '0') ++intDigits;
            } else if (intDigits == 0) {
                // Each zero after the point moves the first significant digit one place down:
                // 0.001 ends with position at -3, while 123 has three whole digits and gives 2.
                if (c != '0') break;
                --position;
            }
        }
    }
    return (intDigits > 0 ? intDigits - 1 : position) + exponent;
}

std::optional<int32_t> In32Bits(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::string Quoted(std::string_view text) {
    // Built by appending: GCC 12 at -O2 warns falsely (-Wrestrict) on
    // "'" + std::string&&.
    const std::string inner = ToUnicode(text).toStdString();
    std::string quoted;
    quoted.reserve(inner.size() + 2);
    quoted.append(1, '\'').append(inner).append(1, '\'');
    return quoted;
}

} // namespace

// Takes leading spaces, one sign, then digits to the very end, so a trailing space or a bare sign
// gives nullopt.
std::optional<int32_t> TryReadWhole(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos == text.size()) return std::nullopt;
    int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        if (!IsDigit(text[pos])) return std::nullopt;
        value = value * 10 + (text[pos] - '0');
        // One past the largest int32_t is let through because -2147483648 needs it; In32Bits then
        // refuses the same digits without the minus. Stopping here also keeps a long run of digits
        // from overflowing value.
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1) return std::nullopt;
    }
    return In32Bits(negative ? -value : value);
}

int32_t ReadWhole(std::string_view text) {
    if (auto v = TryReadWhole(text)) return *v;
    throw ConversionError(Quoted(text) + " nie jest poprawną liczbą całkowitą");
}

std::string WriteWhole(int64_t value) {
    return std::to_string(value);
}

// Copies the text piece by piece into plain for from_chars: "-1,5E3" becomes "-1.5e3" and reads as
// -1500. A period in the text is left over and gives nullopt.
std::optional<double> TryReadFrac(std::string_view text) {
    size_t pos = 0;
    size_t end = text.size();
    while (pos < end && text[pos] == ' ')
        ++pos;
    while (end > pos && text[end - 1] == ' ')
        --end;
    // Rebuilt in the form from_chars reads: no '+', a period for the comma.
    std::string plain;
    if (pos < end && (text[pos] == '+' || text[pos] == '-')) {
        if (text[pos] == '-') plain.push_back('-');
        ++pos;
    }
    size_t digits = 0;
    while (pos < end && IsDigit(text[pos])) {
        plain.push_back(text[pos++]);
        ++digits;
    }
    if (pos < end && text[pos] == ',') {
        plain.push_back('.');
        ++pos;
        while (pos < end && IsDigit(text[pos])) {
            plain.push_back(text[pos++]);
            ++digits;
        }
    }
    // One digit on either side of the comma is enough, but a lone comma or sign is refused.
    if (digits == 0) return std::nullopt;
    if (pos < end && (text[pos] == 'e' || text[pos] == 'E')) {
        plain.push_back('e');
        ++pos;
        if (pos < end && (text[pos] == '+' || text[pos] == '-')) plain.push_back(text[pos++]);
        size_t expDigits = 0;
        while (pos < end && IsDigit(text[pos])) {
            plain.push_back(text[pos++]);
            ++expDigits;
        }
        if (expDigits == 0) return std::nullopt;
    }
    if (pos != end) return std::nullopt;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // The same error covers both ends of the range: 1e-400 has magnitude -400 and reads as 0,
    // 1e400 has magnitude 400 and is refused.
    if (ec == std::errc::result_out_of_range)
        return DecimalMagnitude(plain) < 0 ? std::optional<double>(0.0) : std::nullopt;
    if (ec != std::errc() || ptr != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double ReadFrac(std::string_view text) {
    if (auto v = TryReadFrac(text)) return *v;
    throw ConversionError(Quoted(text) + " nie jest poprawną liczbą zmiennoprzecinkową");
}

std::string WriteFrac(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    // Catches negative zero too, which would otherwise be written with a minus.
    if (value == 0) return "0";
    // Fifteen significant digits, then the shortest form of them.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    // The largest doubles round up past the largest double and would not read
    // back; they are cut to 15 digits instead.
    if (std::isinf(std::strtod(buf, nullptr)))
        std::snprintf(buf, sizeof buf, "%.14e", std::copysign(1.79769313486231e308, value));
    std::string s(buf);
    const size_t ePos = s.find('e');
    // The exponent is taken after rounding, so 9.999999999999999, printed as 1.00000000000000e+01,
    // comes out as 10.
    const int exponent = std::stoi(s.substr(ePos + 1));
    std::string mantissa = s.substr(0, ePos);
    bool negative = false;
    if (mantissa.front() == '-') {
        negative = true;
        mantissa.erase(0, 1);
    }
    std::string digits;
    for (char c : mantissa)
        if (IsDigit(c)) digits.push_back(c);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    // Exponents from -5 to 14 are written out in full, the smallest as 0,00001; 1e15 becomes 1E15
    // and 0.0000015 becomes 1,5E-6.
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            out += "0,";
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            // 1234.5 has digits 12345 and exponent 3, so the comma goes after four digits; 1500
            // has only the digits 15 and gets two zeros back.
            const size_t intLen = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= intLen) {
                out += digits;
                out.append(intLen - digits.size(), '0');
            } else {
                out += digits.substr(0, intLen);
                out += ',';
                out += digits.substr(intLen);
            }
        }
    } else {
        out += digits.substr(0, 1);
        if (digits.size() > 1) {
            out += ',';
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
    }
    return out;
}

// The sum is made in 64 bits, where it cannot overflow: 2147483647 plus 1 gives nullopt.
std::optional<int32_t> CheckedAdd(int32_t a, int32_t b) {
    return In32Bits(int64_t(a) + int64_t(b));
}

std::optional<int32_t> CheckedSub(int32_t a, int32_t b) {
    return In32Bits(int64_t(a) - int64_t(b));
}

// Judges a single character: a sign or a space does not pass, although TryReadWhole accepts them
// in front.
bool WholeKeyPasses(char16_t key) {
    return (key >= '0' && key <= '9') || key == 8;
}

} // namespace wm
