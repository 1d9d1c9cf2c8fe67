#include "store/kindfield.h"

#include "store/tagged.h"

namespace wm {
namespace {

std::string Opening(char key) {
    return {'<', key, '|'};
}
std::string Closing(char key) {
    return {'|', key, '>'};
}

} // namespace

std::string SetKindField(std::string_view line, char key, std::string_view value) {
    std::string result(line);
    // The first opening marker and the first closing one after it, as
    // TagValue reads the field.
    const size_t open = result.find(Opening(key));
    const size_t close = open == std::string::npos ? open : result.find(Closing(key), open + 3);
    if (close != std::string::npos) {
        if (!value.empty()) return result.replace(open + 3, close - open - 3, value);
        const size_t from = open > 0 && result[open - 1] == ' ' ? open - 1 : open;
        return result.erase(from, close + 3 - from);
    }
    if (value.empty()) return result;
    // After the closing marker of the nearest field before it in the order.
    size_t at = result.size();
    const size_t rank = KindKeys.find(key);
    for (size_t k = rank; k != std::string_view::npos && k-- > 0;) {
        const size_t found = result.find(Closing(KindKeys[k]));
        if (found != std::string::npos) {
            at = found + 3;
            break;
        }
    }
    // Appended piece by piece: GCC 12 at -O3 takes " " + a string for an
    // overlapping copy and warns.
    std::string field = " ";
    field += Opening(key);
    field += value;
    field += Closing(key);
    return result.insert(at, field);
}

} // namespace wm
