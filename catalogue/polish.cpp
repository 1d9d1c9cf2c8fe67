/*
 * Folds and tests texts byte by byte through 256-entry tables, so a folded text is as long as the
 * one it came from; the folding table is built once, at first use.
 */
#include "catalogue/polish.h"

#include "store/codepage.h"

#include <algorithm>
#include <utility>

namespace wm {
namespace {

// The lower-case Polish letters in Windows-1250 and what each is typed as.
constexpr std::pair<unsigned char, char> Folds[] = {
    {0xB9, 'a'}, {0xE6, 'c'}, {0xEA, 'e'}, {0xB3, 'l'}, {0xF1, 'n'},
    {0xF3, 'o'}, {0x9C, 's'}, {0x9F, 'z'}, {0xBF, 'z'},
};

} // namespace

const std::array<unsigned char, 256>& FoldedLowerMap() {
    static const std::array<unsigned char, 256> map = [] {
        std::array<unsigned char, 256> folded = LowerMap();
        // The loop visits the lowered values, not the indexes, so a capital is folded too: 0xA3
        // lowers to 0xB3, which becomes 'l'.
        for (unsigned char& byte : folded)
            for (const auto& [letter, plain] : Folds)
                if (byte == letter) byte = static_cast<unsigned char>(plain);
        return folded;
    }();
    return map;
}

bool HasPolishLetter(std::string_view text) {
    // Lowering first lets the nine lower-case entries answer for capitals as well.
    const auto& lower = LowerMap();
    return std::any_of(text.begin(), text.end(), [&](char c) {
        const unsigned char lowered = lower[static_cast<unsigned char>(c)];
        return std::any_of(std::begin(Folds), std::end(Folds),
                           [&](const auto& fold) { return fold.first == lowered; });
    });
}

std::string FoldPolish(std::string_view text) {
    const auto& map = FoldedLowerMap();
    std::string folded(text);
    for (char& c : folded)
        c = static_cast<char>(map[static_cast<unsigned char>(c)]);
    return folded;
}

} // namespace wm
