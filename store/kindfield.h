#pragma once
#include <string>
#include <string_view>

namespace wm {

// The kind line with the field of the key set to value: an existing field of
// the key is replaced in place, a missing one is written, with one blank
// before it, after the last of the fields that come before it in the order
// n, i, u, s, o, c, l, m, k. An empty value removes the field with its blank,
// so that a line given back its old values is the line it was.
std::string SetKindField(std::string_view line, char key, std::string_view value);

} // namespace wm
