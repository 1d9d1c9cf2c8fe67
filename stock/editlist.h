#pragma once
#include "store/stocklines.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Edit lists: lines "<i|QUANTITY|i> <n|NAME|n>" that change the quantities of
// many kinds at once. The list is checked against the stock (problem lines get
// codes, lines of bad syntax go), lines naming one kind are merged, and then
// the list is added to stock or taken out of it. Lines are Windows-1250.
namespace wm {

enum Verdict { VerdictOk = 0, VerdictShortage = 1, VerdictErrors = 2 };

// What the checked list is for. Adding and taking also refuse a line whose
// kind would end with a count outside the signed 32-bit range: such a
// quantity is marked "<I>" like one that is no number, so nothing wraps.
enum class EditListUse { Check, Add, Take };

// The codes a check puts in front of a problem line.
inline constexpr std::array<std::string_view, 4> OldCodes = {"<L>", "<N>", "<B>", "<I>"};
// Deletes the first occurrence of each code, wherever it stands.
void RemoveOldCodes(std::string& line);

// Removes old codes, marks each line "<L>", "<N>", "<I>" or "<B>", drops lines
// with an empty name or quantity, and gives the verdict. A matching kind whose
// own on-hand count does not read throws ConversionError naming the kind and
// its line of the file (ThrowInKind); the lines keep the codes written so far.
Verdict CheckEditList(std::vector<std::string>& lines, const LineList& stock,
                      EditListUse use = EditListUse::Check);

// Check; unless it found errors, merge the lines naming one kind into the
// first of them and check again with the use in mind.
Verdict AnalyseEditList(std::vector<std::string>& lines, const LineList& stock,
                        EditListUse use = EditListUse::Check);

// Applies an analysed list without errors line by line; an applied line leaves
// the list and its kind's line is rebuilt in place. Add applies every line;
// take leaves the lines holding "<B>". On take, a kind whose used count does
// not read throws ConversionError at its line, and so does, on either, a kind
// whose hand-edited line holds markers inside its values (RebuiltKindLine):
// earlier lines stay applied. The error names the kind (ThrowInKind).
// The rebuilt kind lines go to replace, so that a holder of data derived from
// the stock can follow each change; the plain forms replace them in stock.
using ReplaceLine = std::function<void(size_t index, std::string line)>;
void AddEditList(std::vector<std::string>& lines, const LineList& stock,
                 const ReplaceLine& replace);
void TakeEditList(std::vector<std::string>& lines, const LineList& stock,
                  const ReplaceLine& replace);
void AddEditList(std::vector<std::string>& lines, LineList& stock);
void TakeEditList(std::vector<std::string>& lines, LineList& stock);

} // namespace wm
