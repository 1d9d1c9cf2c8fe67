/*
 * Works out name lookups, kind matches and the edit-list analysis by walking whole lists of tagged
 * text lines, in which a count, for example, stands between <i| and |i>. AnalyseEditListPlainly
 * checks the lines, merges those of one kind and checks them again, changing the caller's vector
 * in place. Which kinds a line names comes from the kindsOf callback, so the analysis does not
 * depend on how the matching is done. Tag reading, number reading and the name comparison itself
 * come from the store and stock code.
 */
#include "support/Oracles.h"

#include "search/filter.h"
#include "stock/editlist_match.h"
#include "store/codepage.h"
#include "store/numbers.h"
#include "store/tagged.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace wm::test {
namespace {

bool InRange(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() &&
           value <= std::numeric_limits<int32_t>::max();
}

// Takes off the codes of an earlier pass, puts new ones in front and returns the verdict for the
// whole list. With exactly one kind named, the count is compared with the stock: 7 wanted of 5 on
// hand gives <B>.
Verdict CheckPlainly(std::vector<std::string>& lines, const LineList& stock, EditListUse use,
                     const KindsNamed& kindsOf) {
    Verdict verdict = VerdictOk;
    for (size_t p = 0; p < lines.size();) {
        std::string& line = lines[p];
        for (const char* code : {"<L>", "<N>", "<B>", "<I>"})
            if (const size_t at = line.find(code); at != std::string::npos) line.erase(at, 3);
        const KindMatches kinds = kindsOf(line);
        if (kinds.count == 0) line = "<L>" + line;
        if (kinds.count > 1) line = "<N>" + line;
        std::optional<int32_t> q = TryReadWhole(TagValue(line, 'i'));
        bool shortage = false;
        if (q && kinds.count == 1) {
            const std::string_view kind = stock[static_cast<size_t>(kinds.last)];
            const int32_t onHand = ReadWhole(TagValue(kind, 'i'));
            shortage = *q > onHand;
            // The sums are made in 64 bits, so they cannot overflow before the range test. Adding
            // 1 to 2147483647 on hand gives 2147483648, which does not fit; the count is then
            // dropped and the line gets <I> instead of <B>.
            bool fits = true;
            if (use == EditListUse::Add) fits = InRange(int64_t(onHand) + *q);
            if (use == EditListUse::Take && !shortage) {
                const auto used = TryReadWhole(TagValue(kind, 'u'));
                fits = InRange(int64_t(onHand) - *q) && (!used || InRange(int64_t(*used) + *q));
            }
            if (!fits) q.reset();
        }
        if (!q) {
            line = "<I>" + line;
        } else if (shortage) {
            line = "<B>" + line;
            verdict = std::max(verdict, VerdictShortage);
        }
        if (kinds.count != 1 || !q) verdict = VerdictErrors;
        // A line with an empty name or count is removed only after it has counted towards the
        // verdict. Then p stays, as the next line has moved into its place.
        if (Trim(TagValue(line, 'n')).empty() || Trim(TagValue(line, 'i')).empty())
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(p));
        else
            ++p;
    }
    return verdict;
}

void MergePlainly(std::vector<std::string>& lines, const KindsNamed& kindsOf) {
    for (size_t p = 0; p < lines.size(); ++p) {
        const int k = kindsOf(lines[p]).first;
        // Stays empty until a second line of the kind turns up, so a line without duplicates keeps
        // its text. The sum is carried in 64 bits here and not read back from the rewritten line.
        std::optional<int64_t> total;
        for (size_t q = p + 1; q < lines.size();) {
            if (kindsOf(lines[q]).first != k) {
                ++q;
                continue;
            }
            if (!total) total = ReadWhole(TagValue(lines[p], 'i'));
            *total += ReadWhole(TagValue(lines[q], 'i'));
            // The merged line is built anew from the sum and the name alone, so codes and other
            // text in it are gone: counts 3 and 4 leave one line with 7.
            lines[p] = "<i|" + std::to_string(*total) + "|i> <n|" +
                       std::string(TagValue(lines[p], 'n')) + "|n>";
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(q));
        }
    }
}

} // namespace

int ScanForKindIndex(const LineList& lines, std::string_view name) {
    // Only the wanted name is trimmed; the stock's name is compared as its tag holds it. Among
    // equal names the earliest line wins.
    const std::string wanted = Lower(Trim(name));
    for (size_t i = 0; i < lines.size(); ++i)
        if (LowersTo(TagValue(lines[i], 'n'), wanted)) return static_cast<int>(i);
    return -1;
}

bool EditLineMatchesKind(std::string_view editLine, std::string_view kindLine) {
    return NameMatchesKey(EditLineName(editLine), MatchKeyOf(kindLine));
}

std::vector<KindMatches> MatchEveryKind(const std::vector<std::string>& editLines,
                                        const LineList& stock) {
    std::vector<std::string> names;
    for (const std::string& line : editLines)
        names.push_back(EditLineName(line));
    std::vector<KindMatches> kinds(editLines.size());
    // Going through the stock in the outer loop also hands CountMatch the kinds in rising order,
    // which it needs.
    for (size_t k = 0; k < stock.size(); ++k) {
        const KindMatchKey key = MatchKeyOf(stock[k]);
        for (size_t i = 0; i < names.size(); ++i)
            if (NameMatchesKey(names[i], key)) CountMatch(kinds[i], k);
    }
    return kinds;
}

// Kinds 3 and 7 give count 2, first 3, last 7. With a single match first and last are equal, so
// CheckPlainly may read either.
void CountMatch(KindMatches& kinds, size_t kind) {
    if (kinds.count++ == 0) kinds.first = static_cast<int>(kind);
    kinds.last = static_cast<int>(kind);
}

Verdict AnalyseEditListPlainly(std::vector<std::string>& lines, const LineList& stock,
                               EditListUse use, const KindsNamed& kindsOf) {
    // Only errors stop here. A shortage goes on, because merging can change it: with 5 on hand,
    // lines of 3 and 4 pass one by one, but their sum of 7 is short.
    if (CheckPlainly(lines, stock, EditListUse::Check, kindsOf) == VerdictErrors)
        return VerdictErrors;
    MergePlainly(lines, kindsOf);
    return CheckPlainly(lines, stock, use, kindsOf);
}

std::vector<std::string> FilterKindNames(Catalogue& catalogue, const QString& typed) {
    std::vector<std::string> names;
    for (const uint32_t row : FilterKindRows(catalogue, typed))
        names.emplace_back(catalogue.Name(row));
    return names;
}

} // namespace wm::test
