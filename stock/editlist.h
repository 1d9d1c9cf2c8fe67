#pragma once
#include "catalogue/stockchanges.h"
#include "stock/editlist_match.h"
#include "store/settings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Edit lists: lines "<i|QUANTITY|i> <n|NAME|n>" that change the quantities of
// many kinds at once. The list is checked against the stock (problem lines get
// codes, lines of bad syntax go), lines naming one kind are merged, and then
// the list is added to stock or taken out of it. Lines are Windows-1250.
namespace wm {

class Catalogue;

enum Verdict { VerdictOk = 0, VerdictShortage = 1, VerdictErrors = 2 };

// What the checked list is for. Adding and taking also refuse a line whose
// kind would end with a count outside the signed 32-bit range: such a
// quantity is marked "<I>" like one that is no number, so nothing wraps.
enum class EditListUse { Check, Add, Take };

// The codes a check puts in front of a problem line.
inline constexpr std::array<std::string_view, 4> OldCodes = {"<L>", "<N>", "<B>", "<I>"};
// Deletes the first occurrence of each code, wherever it stands.
void RemoveOldCodes(std::string& line);

// One line of an edit list with its name as the matcher reads it
// (EditLineName), kept in step with the text by every step that changes it.
struct EditLine {
    std::string text;
    std::string name;
};

class EditList;

// Removes old codes, marks each line "<L>", "<N>", "<I>" or "<B>", drops lines
// with an empty name or quantity, and gives the verdict. A matching kind whose
// own on-hand count does not read throws ConversionError naming the kind and
// its line of the file (ThrowInKind); the lines keep the codes written so far.
Verdict CheckEditList(EditList& list, const Catalogue& stock, EditListUse use = EditListUse::Check);

// Check; unless it found errors, merge the lines naming one kind into the
// first of them and check again with the use in mind. Every quantity counts
// boards times (the lines keep the quantities of one board); one that would
// leave the 32-bit range so is marked "<I>".
Verdict AnalyseEditList(EditList& list, const Catalogue& stock,
                        EditListUse use = EditListUse::Check, int32_t boards = 1);

// Applies an analysed list without errors line by line; an applied line leaves
// the list and its kind's line is rebuilt in place through the step, so that
// what the catalogue derives from the stock follows each change and the whole
// list is undone as one. Add applies every
// line; take leaves the lines holding "<B>". On take, a kind whose used count
// does not read throws ConversionError at its line, and so does, on either, a
// kind whose hand-edited line holds markers inside its values
// (RebuiltKindLine): earlier lines stay applied. The error names the kind
// (ThrowInKind).
// Each line's quantity counts boards times, as the analysis counted it.
// An add also sets the price of each kind whose line brings one from an order
// (tag "c", złoty without VAT) and adds pieces: Last takes it (KindPriceOf,
// with VAT when gross), Weighted averages it with the kind's own by the pieces
// on hand before and those added; the kind's line changes once, in the step.
void AddEditList(EditList& list, ChangeStep& step, int32_t boards = 1,
                 PriceUpdate prices = PriceUpdate::Keep, bool gross = false);
void TakeEditList(EditList& list, ChangeStep& step, int32_t boards = 1);

// The most boards the stock allows by an analysed list: the least, over its
// lines, of the pieces on hand divided by the line's quantity; 0 when a line
// names no kind or several. Lines of no positive quantity allow any number:
// a list of only such lines gives nullopt.
std::optional<int64_t> BoardsAllowed(EditList& list, const Catalogue& stock);

// Raises through the step the minimum stock (field "m") of every kind that
// an analysed list finds short for the boards to the pieces they need, so
// that the shopping list covers the build. A minimum already as high stays.
// Returns how many kinds were raised.
size_t RaiseMinimums(EditList& list, ChangeStep& step, int32_t boards);

// An edit list between the steps of one handler: its lines with their names,
// and the matcher that the last step found their kinds with. The steps change
// it in place, so one stopped by an error leaves the lines as far as it got.
// A take or an add after the analysis goes on with the analysis's matcher: a
// stock unchanged since is not read again.
class EditList {
public:
    EditList() = default;
    explicit EditList(const std::vector<std::string>& lines);

    // The lines' texts as the last step left them.
    std::vector<std::string> Lines() const;

private:
    friend Verdict CheckEditList(EditList& list, const Catalogue& stock, EditListUse use);
    friend Verdict AnalyseEditList(EditList& list, const Catalogue& stock, EditListUse use,
                                   int32_t boards);
    friend void AddEditList(EditList& list, ChangeStep& step, int32_t boards, PriceUpdate prices,
                            bool gross);
    friend void TakeEditList(EditList& list, ChangeStep& step, int32_t boards);

    // For each line, the one kind it names (-1 for none or several) and its
    // quantity for one board, when it reads.
    struct LineKind {
        int kind = -1;
        std::optional<int32_t> quantity;
    };
    std::vector<LineKind> Kinds(const Catalogue& stock);
    friend std::optional<int64_t> BoardsAllowed(EditList& list, const Catalogue& stock);
    friend size_t RaiseMinimums(EditList& list, ChangeStep& step, int32_t boards);

    std::vector<EditLine> lines_;
    KindMatcher matcher_;
};

} // namespace wm
