#include "store/errors.h"

namespace wm {

std::string StandardErrorText(const std::string& message) {
    if (!message.empty() && message.back() == '.') return message;
    return message + ".";
}

} // namespace wm
