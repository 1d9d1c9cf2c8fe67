#include "store/tagged.h"

namespace wm {

std::string_view TagValue(std::string_view line, char key) {
    const char open[3] = {'<', key, '|'};
    const char close[3] = {'|', key, '>'};
    // Positions are counted from 1; 0 means the marker is missing.
    const size_t o = line.find(std::string_view(open, 3));
    const size_t c = line.find(std::string_view(close, 3));
    const long long openPos = o == std::string_view::npos ? 0 : static_cast<long long>(o) + 1;
    const long long closePos = c == std::string_view::npos ? 0 : static_cast<long long>(c) + 1;
    const long long start = openPos + 3;
    const long long count = closePos - start;
    if (count < 1 || start > static_cast<long long>(line.size())) return {};
    return line.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

std::string KindLine(std::string_view name, std::string_view onHand, std::string_view used,
                     std::string_view synonyms, std::string_view description,
                     std::string_view price) {
    std::string line;
    line.reserve(name.size() + onHand.size() + used.size() + synonyms.size() + description.size() +
                 price.size() + 41);
    line += "<n|";
    line += name;
    line += "|n> <i|";
    line += onHand;
    line += "|i> <u|";
    line += used;
    line += "|u> <s|";
    line += synonyms;
    line += "|s> <o|";
    line += description;
    line += "|o> <c|";
    line += price;
    line += "|c>";
    return line;
}

std::string_view FindMarker(std::string_view text) {
    for (size_t pos = 0; pos + 3 <= text.size(); ++pos) {
        const char a = text[pos];
        const char k = text[pos + 1];
        const char b = text[pos + 2];
        const bool keyInUse = KindKeys.find(k) != std::string_view::npos ||
                              SettingsKeys.find(k) != std::string_view::npos;
        if (keyInUse && ((a == '<' && b == '|') || (a == '|' && b == '>')))
            return text.substr(pos, 3);
    }
    return {};
}

} // namespace wm
