#pragma once
#include <QString>
#include <array>
#include <functional>
#include <string>
#include <string_view>

// Windows-1250 is the program's one code page: lines are kept as its bytes and
// turned into Unicode only where they meet a widget.
namespace wm {

// The lower-case byte for every byte of the code page, derived from the codec
// and Unicode's lower-casing.
const std::array<unsigned char, 256>& LowerMap();
// The UTF-16 character of every byte of the code page, for conversions that
// fill a buffer of their own instead of a QString.
const std::array<char16_t, 256>& UnicodeMap();

std::string Lower(std::string_view text);
void LowerInPlace(std::string& text);
// Whether the text, lower-cased, equals the already lowered one; copies nothing.
bool LowersTo(std::string_view text, std::string_view lowered);

// Removes every character of code 32 or below from both ends.
std::string_view Trim(std::string_view text);

QString ToUnicode(std::string_view bytes);
// Characters the code page cannot hold become 0x1A; *lossy tells whether any did.
std::string FromUnicode(const QString& text, bool* lossy = nullptr);
// The same with each character the code page cannot hold (a surrogate pair is
// one) written as lostByte and handed to onLost, when one is given.
std::string FromUnicode(const QString& text, char lostByte,
                        const std::function<void(QStringView)>& onLost);

} // namespace wm
