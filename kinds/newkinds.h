#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

// New kinds made from the lines of an edit list that name no kind (marked
// "<L>" by the analysis): what each line proposes, the rows as the user edited
// them checked by the kind editor's rules, and the kind lines they become.
namespace wm {

class ChangeStep;
class LineList;

// What one line marked "<L>" proposes, from its tags: n the name, s the
// synonyms, o the description, c the unit price in PLN without VAT.
struct NewKindProposal {
    size_t line = 0; // among the memo's lines
    QString name;
    QString synonyms;
    QString description;
    std::optional<double> netto;
};

// Every line whose analysis codes include "<L>", in the memo's order.
std::vector<NewKindProposal> NewKindProposals(const QStringList& memoLines);

// The price a proposal shows: its netto price as a kind keeps it (gross or
// not), in the written number form; empty when the line gave none.
QString ProposedPrice(const NewKindProposal& proposal, bool gross);

// A row of the dialog as edited.
struct NewKindRow {
    bool create = true;
    QString name;
    QString synonyms;
    QString price;
    QString description;
    QString location;
};

// Why a row cannot become a kind; row counts from 0.
struct NewKindRefusal {
    size_t row = 0;
    QString reason;
};

// The kind lines of the rows to create, 0 on hand and 0 used, or every
// refusal; nothing is made while any row is refused.
struct NewKindLines {
    std::vector<std::string> lines;
    std::vector<NewKindRefusal> refusals;
};
NewKindLines NewKindLinesOf(const LineList& stock, const std::vector<NewKindRow>& rows);

// The refusals as one error box's text, a line for each: "Wiersz 2 („X”): ...".
QString RefusalsText(const std::vector<NewKindRow>& rows,
                     const std::vector<NewKindRefusal>& refusals);

// The memo's lines once the rows were made, rows standing for the proposals:
// a line whose row was made under another name names that kind, so that the
// next analysis finds it. The other lines are as they were.
QStringList NamedAfterNewKinds(QStringList memoLines, const std::vector<NewKindProposal>& proposals,
                               const std::vector<NewKindRow>& rows);

// Appends the lines to the stock in the step, so one undo takes them all.
void AddNewKinds(ChangeStep& step, const std::vector<std::string>& lines);

} // namespace wm
