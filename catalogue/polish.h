#pragma once
#include <array>
#include <string>
#include <string_view>

namespace wm {

// Typing without Polish letters: ą ć ę ł ń ó ś ź ż, of either case, stand for
// a c e l n o s z z. Other letters of the code page keep their accents.

// Every byte of the code page lowered, then a Polish letter folded to the
// letter it is typed as without its mark.
const std::array<unsigned char, 256>& FoldedLowerMap();

// Whether the text holds a Polish letter, of either case.
bool HasPolishLetter(std::string_view text);

// The text lowered and folded.
std::string FoldPolish(std::string_view text);

} // namespace wm
