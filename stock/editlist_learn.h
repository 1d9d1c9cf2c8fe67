#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Edit lists that learn the names they meet: a line no kind's name has (marked
// "<L>" by the analysis) is offered the kinds its name may stand for, and once
// the user chose, it is rewritten to the kind's name and the kind may keep the
// line's name among its synonyms, so the next list naming it so matches.
namespace wm {

class Catalogue;

// How many lines carry each code of the analysis, in the order L N B I:
// "L: 10, B: 2"; empty when no line carries one.
QString CodeCounts(const QStringList& lines);
// The next line after `from` (before it, going back), around the list's end,
// that carries a code; -1 when none does.
int NextCodedLine(const QStringList& lines, int from, bool forward);

// A line marked "<L>" and the kinds its name may stand for.
struct NameOffer {
    size_t line = 0;             // among the lines given
    std::string name;            // the line's name as written
    std::vector<uint32_t> kinds; // in the kind list's order
};

// For every line marked "<L>", the kinds whose name or synonyms hold each
// value the name holds (ValuesIn; with the unit where both name one), whose
// name or a synonym equals the name without Polish letters and letter case,
// or whose name has it as a whole word ("NE555" in "Układ NE555 DIP8"). Lines
// no kind fits are left out.
std::vector<NameOffer> OffersFor(const std::vector<std::string>& editLines, Catalogue& stock);

// The edit line with its name (the n tag, of either case) replaced.
std::string WithName(std::string_view editLine, std::string_view name);

// The kind line with the synonym after its others, ", " between; as it was
// when one of them equals it, letter case ignored, or when the synonym holds a
// marker that would break the line.
std::string WithSynonym(std::string_view kindLine, std::string_view synonym);

} // namespace wm
