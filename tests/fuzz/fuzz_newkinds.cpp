// New kinds made from the edit list's lines marked "<L>". Input: the memo's
// text as UTF-8, its lines cut at line feeds; the first byte also chooses
// whether the stock keeps prices with VAT. Every line marked unknown, and
// only those, proposes a kind; the rows as proposed become kind lines or
// refusals, never both; a line made is a stock's kind line with 0 pieces,
// each value free of markers, its name no other kind's; and a row made under
// another name proposes that name when the memo is read again.
#include "FuzzCheck.h"
#include "kinds/newkinds.h"
#include "stock/editlist_text.h"
#include "store/codepage.h"
#include "store/numbers.h"
#include "store/stockfile.h"
#include "store/stocklines.h"
#include "store/tagged.h"

#include <set>
#include <string>
#include <vector>

using namespace wm;

namespace {

LineList FixedStock() {
    LineList stock;
    for (const std::string& line :
         {KindLine("NE555", "3", "0", "LCSC:C7593", "", "1,2"),
          KindLine("Dioda \xAF"
                   "enera",
                   "0", "0", "", "", "0,3"),
          KindLine("Rezystor 10k", "100", "4", "", "Opis ", "0,01", {"A1", "", ""})})
        stock.append(line);
    return stock;
}

// Whether the analysis's codes in front of the line include "<L>".
bool MarkedUnknown(QStringView line) {
    while (line.size() >= 3) {
        const QStringView code = line.left(3);
        if (code == u"<L>") return true;
        if (code != u"<N>" && code != u"<B>" && code != u"<I>") return false;
        line = line.mid(3);
    }
    return false;
}

void CheckKindLine(const std::string& line, const LineList& stock) {
    FUZZ_REQUIRE(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
    const PackedLines read = SplitStockText(line);
    FUZZ_REQUIRE(read.size() == 1 && read[0] == line);
    for (const char key : KindKeys)
        FUZZ_REQUIRE(FindMarker(TagValue(line, key)).empty());
    const std::string_view name = TagValue(line, 'n');
    FUZZ_REQUIRE(!Trim(name).empty() && FindKindIndex(stock, name) < 0);
    FUZZ_REQUIRE(TagValue(line, 'i') == "0" && TagValue(line, 'u') == "0");
    FUZZ_REQUIRE(TryReadFrac(TagValue(line, 'c')));
}

// The rows as the dialog shows them, the description also as the location.
std::vector<NewKindRow> RowsOf(const std::vector<NewKindProposal>& proposals, bool gross) {
    std::vector<NewKindRow> rows;
    rows.reserve(proposals.size());
    for (const NewKindProposal& p : proposals)
        rows.push_back({true, p.name, p.synonyms, ProposedPrice(p, gross), p.description,
                        p.description.left(20)});
    return rows;
}

void CheckMade(const std::vector<NewKindRow>& rows, const LineList& stock) {
    const NewKindLines made = NewKindLinesOf(stock, rows);
    size_t creating = 0;
    for (const NewKindRow& row : rows)
        creating += row.create ? 1 : 0;
    if (!made.refusals.empty()) {
        FUZZ_REQUIRE(made.lines.empty());
        std::set<size_t> refused;
        for (const NewKindRefusal& refusal : made.refusals)
            FUZZ_REQUIRE(refusal.row < rows.size() && rows[refusal.row].create &&
                         !refusal.reason.isEmpty() && refused.insert(refusal.row).second);
        FUZZ_REQUIRE(!RefusalsText(rows, made.refusals).isEmpty());
        return;
    }
    FUZZ_REQUIRE(made.lines.size() == creating);
    std::set<std::string> names;
    LineList after = stock;
    for (const std::string& line : made.lines) {
        CheckKindLine(line, after);
        FUZZ_REQUIRE(names.insert(Lower(Trim(TagValue(line, 'n')))).second);
        after.append(line);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bool gross = size > 0 && (data[0] & 1) != 0;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList memo = SplitMemoText(text);
    static const LineList stock = FixedStock();

    const std::vector<NewKindProposal> proposals = NewKindProposals(memo);
    size_t marked = 0;
    for (const QString& line : memo)
        marked += MarkedUnknown(line) ? 1 : 0;
    FUZZ_REQUIRE(proposals.size() == marked);
    for (size_t k = 0; k < proposals.size(); ++k) {
        const NewKindProposal& p = proposals[k];
        FUZZ_REQUIRE(p.line < static_cast<size_t>(memo.size()) &&
                     MarkedUnknown(memo[static_cast<qsizetype>(p.line)]));
        FUZZ_REQUIRE(k == 0 || proposals[k - 1].line < p.line);
        for (const QString* value : {&p.name, &p.synonyms, &p.description})
            FUZZ_REQUIRE(*value == value->trimmed());
        const QString price = ProposedPrice(p, gross);
        FUZZ_REQUIRE(price.isEmpty() == !p.netto);
    }

    std::vector<NewKindRow> rows = RowsOf(proposals, gross);
    CheckMade(rows, stock);
    // Every other row left out, the others under names of their own.
    for (size_t k = 0; k < rows.size(); ++k) {
        rows[k].create = k % 2 == 0;
        rows[k].name = QString("Nowy %1").arg(k);
    }
    CheckMade(rows, stock);
    const QStringList renamed = NamedAfterNewKinds(memo, proposals, rows);
    FUZZ_REQUIRE(renamed.size() == memo.size());
    const std::vector<NewKindProposal> again = NewKindProposals(renamed);
    FUZZ_REQUIRE(again.size() == proposals.size());
    for (size_t k = 0; k < again.size(); ++k) {
        FUZZ_REQUIRE(again[k].line == proposals[k].line);
        if (rows[k].create)
            FUZZ_REQUIRE(again[k].name == rows[k].name || again[k].name == proposals[k].name);
        else
            FUZZ_REQUIRE(renamed[static_cast<qsizetype>(proposals[k].line)] ==
                         memo[static_cast<qsizetype>(proposals[k].line)]);
    }
    return 0;
}
