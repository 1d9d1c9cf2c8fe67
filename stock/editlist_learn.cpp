/*
 * Finds the kinds that an unmatched edit line may stand for, and rewrites lines once a choice is
 * made. OffersFor gathers candidates by two routes, the electric values in the name and its folded
 * words, then joins them into one ranked list. CodeCounts and NextCodedLine serve the marked lines
 * as shown, while WithName and WithSynonym return changed copies of an edit line and a kind line.
 * OffersFor and WithName find the name in a lowered copy and use its offset in the original, so
 * Lower must keep every byte's position.
 */
#include "stock/editlist_learn.h"

#include "catalogue/catalogue.h"
#include "catalogue/polish.h"
#include "catalogue/values.h"
#include "stock/editlist.h"
#include "store/codepage.h"
#include "store/tagged.h"

#include <algorithm>
#include <cctype>

namespace wm {
namespace {

// The cast comes first because isalnum is undefined for a negative char. Bytes from 0x80 up count
// as part of a word, so a letter outside ASCII next to a hit is no word boundary.
bool WordByte(char c) {
    const unsigned char byte = static_cast<unsigned char>(c);
    return std::isalnum(byte) != 0 || byte >= 0x80;
}

// Whether the folded word stands whole in the folded text.
bool HoldsWord(std::string_view text, std::string_view word) {
    // A refused hit does not end the search. For "555" in "NE555 555" the hit at 2 follows an "E"
    // and is refused; the one at 6 ends with the text and counts. The word must not be empty,
    // which ByWords checks before it calls.
    for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const size_t end = at + word.size();
        if ((at == 0 || !WordByte(text[at - 1])) && (end == text.size() || !WordByte(text[end])))
            return true;
    }
    return false;
}

// Whether one of the synonyms, between commas and trimmed, is one for which
// is(synonym) holds.
template <class Is> bool AnySynonym(std::string_view synonyms, const Is& is) {
    size_t from = 0;
    // The last synonym has no comma after it, so its end is the text's size and the next start
    // lies one past that, which ends the loop. For "a, b" the starts are 0, 2 and 5. An empty text
    // still gives one empty synonym to the test.
    while (from <= synonyms.size()) {
        const size_t comma = std::min(synonyms.find(',', from), synonyms.size());
        if (is(Trim(synonyms.substr(from, comma - from)))) return true;
        from = comma + 1;
    }
    return false;
}

// The kinds whose texts hold every value of the name.
std::vector<uint32_t> ByValue(std::string_view name, Catalogue& stock) {
    std::vector<ElectricValue> wanted;
    ValuesIn(name, wanted);
    if (wanted.empty()) return {};
    // The index is asked for the first value alone; the filter below then holds each candidate to
    // all the values, read from its name and synonyms together.
    std::vector<uint32_t> kinds = stock.Values().Find(wanted.front());
    std::vector<ElectricValue> held;
    std::erase_if(kinds, [&](uint32_t kind) {
        // One buffer serves all the candidates, so the values of the previous kind must go before
        // the next kind's are read.
        held.clear();
        ValuesIn(TagValue(stock[kind], 'n'), held);
        ValuesIn(TagValue(stock[kind], 's'), held);
        return !std::all_of(wanted.begin(), wanted.end(), [&](ElectricValue value) {
            return std::any_of(held.begin(), held.end(),
                               [&](ElectricValue other) { return other.Matches(value); });
        });
    });
    return kinds;
}

// The kinds whose name or a synonym is the name without Polish letters, or
// whose name has it as a word.
std::vector<uint32_t> ByWords(std::string_view name, Catalogue& stock) {
    const std::string folded = FoldPolish(Trim(name));
    if (folded.empty()) return {};
    // The search supplies candidates and the filter decides. A kind name equal to the folded name
    // needs no test of its own, as it stands whole from end to end. A synonym must equal it
    // entirely; a word inside a synonym is not enough.
    std::vector<uint32_t> kinds = stock.Search().Find(folded, stock.packed(), nullptr, true);
    std::erase_if(kinds, [&](uint32_t kind) {
        const std::string kindName = FoldPolish(TagValue(stock[kind], 'n'));
        return !HoldsWord(kindName, folded) &&
               !AnySynonym(TagValue(stock[kind], 's'),
                           [&](std::string_view synonym) { return FoldPolish(synonym) == folded; });
    });
    return kinds;
}

QLatin1String CodeText(std::string_view code) {
    return QLatin1String(code.data(), static_cast<qsizetype>(code.size()));
}

bool Coded(const QString& line) {
    return std::any_of(OldCodes.begin(), OldCodes.end(),
                       [&](std::string_view code) { return line.contains(CodeText(code)); });
}

} // namespace

QString CodeCounts(const QStringList& lines) {
    QStringList counts;
    for (const std::string_view code : OldCodes) {
        // Counts lines, not occurrences: a line with two different codes is counted under both,
        // one with the same code twice only once.
        const auto count = std::count_if(lines.begin(), lines.end(), [&](const QString& line) {
            return line.contains(CodeText(code));
        });
        if (count > 0) counts.push_back(QString("%1: %2").arg(QChar(code[1])).arg(count));
    }
    return counts.join(", ");
}

int NextCodedLine(const QStringList& lines, int from, bool forward) {
    const auto count = static_cast<int>(lines.size());
    for (int step = 1; step <= count; ++step) {
        // The remainder of a negative number is negative in C++, hence the added count. Going back
        // from 0 in 5 lines gives (-1 % 5 + 5) % 5 = 4. The last step comes round to the starting
        // line itself, which is returned when no other line is coded.
        const int line = ((from + (forward ? step : -step)) % count + count) % count;
        if (Coded(lines[line])) return line;
    }
    return -1;
}

std::vector<NameOffer> OffersFor(const std::vector<std::string>& editLines, Catalogue& stock) {
    std::vector<NameOffer> offers;
    for (size_t line = 0; line < editLines.size(); ++line) {
        const std::string& text = editLines[line];
        // A name with a character the code page lacks matches nothing.
        if (text.find("<L>") == std::string::npos || text.find('\0') != std::string::npos) continue;
        const std::string lowered = Lower(text);
        const std::string_view lowName = TagValue(lowered, 'n');
        // Cut from the original text at the offset found in the lowered one, so the offer keeps
        // the letter case as written.
        const std::string name(std::string_view(text).substr(
            static_cast<size_t>(lowName.data() - lowered.data()), lowName.size()));
        std::vector<uint32_t> kinds = ByValue(name, stock);
        const std::vector<uint32_t> named = ByWords(name, stock);
        kinds.insert(kinds.end(), named.begin(), named.end());
        if (kinds.empty()) continue;
        const std::vector<uint32_t>& ranks = stock.Ranks();
        // Both routes may give the same kind. Since unique drops equal neighbours only, it has to
        // follow this sort, which brings them together as well as into rank order.
        std::sort(kinds.begin(), kinds.end(),
                  [&](uint32_t a, uint32_t b) { return ranks[a] < ranks[b]; });
        kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
        offers.push_back({line, name, std::move(kinds)});
    }
    return offers;
}

// A line whose name is missing or empty comes back unchanged.
std::string WithName(std::string_view editLine, std::string_view name) {
    const std::string lowered = Lower(editLine);
    const std::string_view value = TagValue(lowered, 'n');
    std::string line(editLine);
    if (!value.empty())
        line.replace(static_cast<size_t>(value.data() - lowered.data()), value.size(), name);
    return line;
}

std::string WithSynonym(std::string_view kindLine, std::string_view synonym) {
    const std::string_view synonyms = TagValue(kindLine, 's');
    const std::string_view added = Trim(synonym);
    const std::string lowered = Lower(added);
    // A blank synonym, one holding a marker or one already listed leaves the kind line as it was.
    // The comparison is with whole synonyms, so a longer synonym that merely contains the new one
    // does not stop it.
    if (added.empty() || !FindMarker(added).empty() ||
        AnySynonym(synonyms, [&](std::string_view other) { return Lower(other) == lowered; }))
        return std::string(kindLine);
    std::string line(kindLine);
    if (!synonyms.empty()) {
        // The view points into kindLine, so its offset and size give the place just before the
        // closing marker: "<s|A|s>" with "B" becomes "<s|A, B|s>".
        line.insert(static_cast<size_t>(synonyms.data() - kindLine.data()) + synonyms.size(),
                    std::string(", ").append(added));
        return line;
    }
    const size_t empty = kindLine.find("<s||s>");
    // The opening marker "<s|" is three bytes long, so the text goes in between the two bars.
    if (empty != std::string_view::npos) return line.insert(empty + 3, added);
    // No field to add to: the line in its fixed form, with one.
    return KindLine(TagValue(kindLine, 'n'), TagValue(kindLine, 'i'), TagValue(kindLine, 'u'),
                    added, TagValue(kindLine, 'o'), TagValue(kindLine, 'c'));
}

} // namespace wm
