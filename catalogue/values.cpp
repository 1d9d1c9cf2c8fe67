/*
 * Reads electric values such as 4k7, 100nF or 16 V out of Windows-1250 text. WordsOf cuts the text
 * into words, TakesNext decides whether a bare number belongs with the word after it, and
 * WordValue turns the result into digits, a power of ten and a unit, which the constructor packs
 * into one key. ReadValue wants the whole text to be a single value, while ValuesIn collects each
 * value it meets and passes over the rest. Text that does not read as a value is no error: it
 * yields nullopt or adds nothing.
 */
#include "catalogue/values.h"

#include "store/codepage.h"

#include <algorithm>
#include <array>

namespace wm {
namespace {

constexpr unsigned char Micro = 0xB5; // µ in Windows-1250
constexpr int NoPrefix = 99;
// The largest number of nine digits, 999999999, fits the 32 bits that the key has for digits.
constexpr size_t MostDigits = 9;
constexpr size_t MostPlainDigits = 6;
constexpr std::string_view SmdSizes[] = {"0201", "0402", "0603", "0805", "1206",
                                         "1210", "1812", "2010", "2512"};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    // The cast matters where char is signed: there the byte 0xB5 is negative and would never equal
    // Micro.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           static_cast<unsigned char>(c) == Micro;
}

bool InWord(char c) {
    return IsDigit(c) || IsLetter(c);
}

// Case counts for m (-3) and M (6), but not for k. Any other character gives NoPrefix, which lies
// outside the powers returned here.
int PrefixPower(char c) {
    switch (c) {
    case 'p':
        return -12;
    case 'n':
        return -9;
    case 'u':
        return -6;
    case 'm':
        return -3;
    case 'k':
    case 'K':
        return 3;
    case 'M':
        return 6;
    case 'G':
        return 9;
    default:
        return static_cast<unsigned char>(c) == Micro ? -6 : NoPrefix;
    }
}

bool SameLetters(std::string_view text, std::string_view lowered) {
    return text.size() == lowered.size() &&
           std::equal(text.begin(), text.end(), lowered.begin(),
                      [](char a, char b) { return (a | 0x20) == b; });
}

// The unit a text names on its own, its letters of either case; nullopt for
// any other text. A word of its own after a blank is a unit only as usually
// written, and never R: Polish words such as "na", "ma" or "nr" would be.
std::optional<ElectricValue::Unit> UnitOf(std::string_view text, bool alone) {
    using U = ElectricValue;
    constexpr std::pair<std::string_view, ElectricValue::Unit> units[] = {
        {"ohm", U::Ohm}, {"om", U::Ohm},   {"r", U::Ohm},  {"f", U::Farad},  {"h", U::Henry},
        {"v", U::Volt},  {"a", U::Ampere}, {"w", U::Watt}, {"hz", U::Hertz},
    };
    constexpr std::string_view usual[] = {"Ohm", "ohm", "om", "F", "H", "V", "A", "W", "Hz"};
    // The spelling is compared exactly here, before the comparison that ignores case: "16 V" has a
    // unit, "16 v" has none, yet "16v" in one word does.
    if (alone && std::find(std::begin(usual), std::end(usual), text) == std::end(usual))
        return std::nullopt;
    for (const auto& [name, unit] : units)
        if (SameLetters(text, name)) return unit;
    return std::nullopt;
}

struct Suffix {
    int power = 0;
    ElectricValue::Unit unit = ElectricValue::None;
};

// A prefix and a unit, either of them alone, or nothing; alone, as the word
// after a number's blank.
std::optional<Suffix> SuffixOf(std::string_view text, bool alone = false) {
    // No suffix is a valid one, power 0 without a unit, so that a bare number can be a value.
    if (text.empty()) return Suffix{};
    if (const auto unit = UnitOf(text, alone)) return Suffix{0, *unit};
    const int power = PrefixPower(text.front());
    if (power == NoPrefix) return std::nullopt;
    if (text.size() == 1) return Suffix{power, ElectricValue::None};
    // The unit after a prefix obeys the same rule: "5 mA" gives -3 and Ampere, while in "5 ma" the
    // "a" is refused and with it the whole suffix.
    if (const auto unit = UnitOf(text.substr(1), alone)) return Suffix{power, *unit};
    return std::nullopt;
}

// The digits of a number before and after its decimal point.
std::optional<ElectricValue> Compose(std::string_view whole, std::string_view fraction,
                                     Suffix suffix) {
    if (whole.size() + fraction.size() > MostDigits) return std::nullopt;
    uint64_t digits = 0;
    for (const char c : whole)
        digits = digits * 10 + static_cast<uint64_t>(c - '0');
    for (const char c : fraction)
        digits = digits * 10 + static_cast<uint64_t>(c - '0');
    // Each digit after the point lowers the power by one: 4.7k is 47 with power 3 - 1 = 2, the
    // same as 4k7.
    return ElectricValue(digits, suffix.power - static_cast<int>(fraction.size()), suffix.unit);
}

size_t DigitsFrom(std::string_view text, size_t at) {
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    return at;
}

// A number with its decimal point or comma: the end of its digits.
size_t NumberEnd(std::string_view word) {
    size_t end = DigitsFrom(word, 0);
    // A point or comma counts only with a digit on both sides, so "10." ends after 10, and "1.2.3"
    // ends after 1.2.
    if (end > 0 && end + 1 < word.size() && (word[end] == ',' || word[end] == '.') &&
        IsDigit(word[end + 1]))
        end = DigitsFrom(word, end + 1);
    return end;
}

// Bare numbers that look like codes rather than values: 0805 and 1206 are sizes, 0123 starts with
// a zero, 1234567 is too long. A lone 0 remains a value.
bool PlainCode(std::string_view number) {
    return (number.size() >= 2 && number.front() == '0') || number.size() > MostPlainDigits ||
           std::find(std::begin(SmdSizes), std::end(SmdSizes), number) != std::end(SmdSizes);
}

// One word; a bare number with the word after it that is its prefix and unit.
std::optional<ElectricValue> WordValue(std::string_view word, std::string_view next = {}) {
    const size_t end = NumberEnd(word);
    if (end == 0) return std::nullopt;
    const std::string_view number = word.substr(0, end);
    const size_t point = number.find_first_of(".,");
    const std::string_view whole = number.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
    const std::string_view rest = word.substr(end);
    // This comes before the PlainCode test, because a unit settles the matter: "1210 pF" is a
    // value, although 1210 alone is not.
    if (!next.empty()) return Compose(whole, fraction, SuffixOf(next, true).value_or(Suffix{}));
    if (rest.empty() && point == std::string_view::npos && PlainCode(number)) return std::nullopt;
    if (const auto suffix = SuffixOf(rest)) return Compose(whole, fraction, *suffix);
    // The letter as the decimal point: 4k7, 2R2.
    if (point != std::string_view::npos || whole.size() > 3) return std::nullopt;
    // The rest cannot be empty here, as an empty one is a valid suffix and has returned above.
    const char letter = rest.front();
    const bool ohms = letter == 'R' || letter == 'r';
    const int power = ohms ? 0 : PrefixPower(letter);
    const size_t digitsEnd = DigitsFrom(rest, 1);
    // One or two digits must follow the letter. This keeps part names out: in 1n4148 four digits
    // follow, and the N of 1N4148 is no prefix.
    if (power == NoPrefix || digitsEnd == 1 || digitsEnd > 3) return std::nullopt;
    const std::string_view unit = rest.substr(digitsEnd);
    Suffix suffix{power, ohms ? ElectricValue::Ohm : ElectricValue::None};
    if (!unit.empty()) {
        const auto named = UnitOf(unit, false);
        // R already names the unit, so nothing may follow its digits, whereas 4u7F goes on to take
        // Farad.
        if (ohms || !named) return std::nullopt;
        suffix.unit = *named;
    }
    return Compose(whole, rest.substr(1, digitsEnd - 1), suffix);
}

// The words of a text, each with whether % follows it.
struct Word {
    std::string_view text;
    size_t end = 0; // where it ends in the text
    bool tolerance = false;
};

std::vector<Word> WordsOf(std::string_view text) {
    std::vector<Word> words;
    size_t at = 0;
    while (at < text.size()) {
        if (!InWord(text[at])) {
            ++at;
            continue;
        }
        const size_t start = at;
        // A comma or point stays inside a word only between digits, a hyphen only between word
        // characters. So "4,7k" is one word and "10k,16V" two, while "10-20" stays whole and gives
        // no value instead of two.
        while (at < text.size()) {
            const char c = text[at];
            const bool between = at + 1 < text.size() && at > start;
            if (InWord(c) ||
                (between && (c == ',' || c == '.') && IsDigit(text[at - 1]) &&
                 IsDigit(text[at + 1])) ||
                (between && c == '-' && InWord(text[at - 1]) && InWord(text[at + 1])))
                ++at;
            else
                break;
        }
        words.push_back({text.substr(start, at - start), at, at < text.size() && text[at] == '%'});
    }
    return words;
}

bool OnlyBlanks(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// Whether word k is a bare number whose prefix or unit is the next word.
bool TakesNext(std::string_view text, const std::vector<Word>& words, size_t k) {
    if (k + 1 >= words.size()) return false;
    const Word& word = words[k];
    const Word& next = words[k + 1];
    // The words are views into this same text, so the difference of their pointers is a position
    // in it.
    const auto nextAt = static_cast<size_t>(next.text.data() - text.data());
    // The first word must be all number and only spaces may lie between: "10 k" joins, "10/k" does
    // not. A lone "m" is refused although it is a prefix, so "10 m" in a name gives a plain 10.
    return NumberEnd(word.text) == word.text.size() &&
           OnlyBlanks(text.substr(word.end, nextAt - word.end)) && next.text != "m" &&
           SuffixOf(next.text, true).has_value();
}

} // namespace

ElectricValue::ElectricValue(uint64_t digits, int power, Unit unit) {
    // Zero has one power whatever its prefix, so 0 and 0k get equal keys.
    if (digits == 0) power = 0;
    // Trailing zeros move into the power, so that equal amounts get equal keys: 4700 becomes 47
    // with power 2, just as 4k7 does.
    while (digits != 0 && digits % 10 == 0) {
        digits /= 10;
        ++power;
    }
    // Adding 128 keeps the power positive; a negative one, widened to 64 bits, would overwrite the
    // unit's bits. Values composed here stay between -20 and 17.
    key_ = digits | (static_cast<uint64_t>(power + 128) << 32) |
           (static_cast<uint64_t>(unit) << UnitShift);
}

std::optional<ElectricValue> ReadValue(std::string_view text) {
    text = Trim(text);
    const std::vector<Word> words = WordsOf(text);
    // The words must reach from the first character to the last, so "10k!" and "5%" are refused.
    // The test for no words comes first, since front and back need one.
    if (words.empty() || words.front().text.data() != text.data() ||
        words.back().end != text.size())
        return std::nullopt;
    if (words.size() == 1) return WordValue(text);
    if (words.size() == 2 && TakesNext(text, words, 0))
        return WordValue(words[0].text, words[1].text);
    return std::nullopt;
}

void ValuesIn(std::string_view text, std::vector<ElectricValue>& values) {
    const std::vector<Word> words = WordsOf(text);
    for (size_t k = 0; k < words.size(); ++k) {
        // In "4,7k 5% 16 V" the 5 is skipped as a tolerance, leaving 47 with power 2 and 16 Volt.
        if (words[k].tolerance) continue;
        const bool joined = TakesNext(text, words, k);
        if (const auto value = WordValue(words[k].text, joined ? words[k + 1].text : ""))
            values.push_back(*value);
        if (joined) ++k;
    }
}

} // namespace wm
