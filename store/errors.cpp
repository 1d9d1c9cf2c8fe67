/*
 * Completes error messages for display: "abc" and "abc." both come out as "abc.".
 */
#include "store/errors.h"

namespace wm {

std::string StandardErrorText(const std::string& message) {
    if (message.empty()) return "Wystąpił nieoczekiwany błąd programu.";
    if (!message.empty() && message.back() == '.') return message;
    return message + ".";
}

} // namespace wm
