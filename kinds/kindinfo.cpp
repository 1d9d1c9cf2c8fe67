/*
 * Lays out one kind line as text for the details memo: its tags are read first, then appended in
 * blocks set off by empty lines. The name and the counts are there for every kind, the other
 * blocks only where the line has something for them, and the stock's statistics come last. The
 * line's values are in the code page already and are copied as they stand.
 */
#include "kinds/kindinfo.h"

#include "store/codepage.h"
#include "store/numbers.h"
#include "store/tagged.h"

namespace wm {
namespace {

// Memo texts are typed here in UTF-8 and kept in the code page.
std::string T(const char* utf8) {
    // Labels with Polish letters need this conversion; plain ASCII ones such as "Opis:" have the
    // same bytes in both encodings and go in directly.
    return FromUnicode(QString::fromUtf8(utf8));
}

} // namespace

void AppendKindInfo(std::string_view line, const KindTotals* stats, std::vector<std::string>& memo,
                    size_t* descriptionLine) {
    // Set before anything is read, so the caller finds npos even when a bad number throws further
    // down.
    if (descriptionLine) *descriptionLine = std::string::npos;
    const std::string_view name = TagValue(line, 'n');
    const std::string_view onHand = TagValue(line, 'i');
    const std::string_view used = TagValue(line, 'u');
    const std::string_view synonyms = TagValue(line, 's');
    const std::string_view description = TagValue(line, 'o');
    const std::string_view priceText = TagValue(line, 'c');

    memo.emplace_back(name);
    memo.emplace_back();
    memo.push_back(T("Dostępne (szt.): ") + std::string(onHand));
    memo.push_back(T("Użyte (ogólnie): ") + std::string(used));
    if (!synonyms.empty()) {
        memo.emplace_back();
        memo.push_back("Synonimy: " + std::string(synonyms));
    }
    // A block of its own, only for what is set: a kind without them shows as
    // before.
    const KindExtras extras = KindExtrasOf(line);
    if (!extras.location.empty() || !extras.minimum.empty()) memo.emplace_back();
    if (!extras.location.empty()) memo.push_back("Lokalizacja: " + std::string(extras.location));
    if (!extras.minimum.empty()) memo.push_back("Minimum (szt.): " + std::string(extras.minimum));
    const double price = ReadFrac(priceText);
    if (price != 0) {
        // The counts are read as numbers only for a kind with a price; without one, a count that
        // does not read is shown above and throws nothing.
        const double valueOnHand = price * ReadFrac(onHand);
        const double valueUsed = price * ReadFrac(used);
        memo.emplace_back();
        memo.push_back("Cena jednostkowa: " + std::string(priceText) + " PLN");
        memo.push_back("Cena za wszystkie: " + WriteFrac(valueOnHand) + " PLN");
        memo.push_back(T("Cena za użyte: ") + WriteFrac(valueUsed) + " PLN");
    }
    if (!description.empty()) {
        memo.emplace_back();
        memo.emplace_back("Opis:");
        // The size before the push is the index of the line pushed next, counted from the memo's
        // start and not from this kind's first line. In an empty memo, a kind with only counts and
        // a description gets 6.
        if (descriptionLine) *descriptionLine = memo.size();
        memo.emplace_back(descriptionLine ? std::string_view() : description);
    }
    if (stats != nullptr) {
        memo.emplace_back();
        memo.push_back(T("Satystyka Ogólna:"));
        memo.push_back(T("Rodzaje elementów: ") + WriteWhole(stats->KindCount));
        memo.push_back(T("Elementów ogółem: ") + WriteWhole(stats->TotalAvailable));
        memo.push_back(T("Użytych ogółem: ") + WriteWhole(stats->TotalUsed));
        memo.push_back("Cena Wszystkich: " + WriteFrac(stats->ValueAvailable) + " PLN");
        memo.push_back(T("Cena Użytych: ") + WriteFrac(stats->ValueUsed) + " PLN");
        // Shown once some kind has a minimum, even if none is below it.
        if (stats->withMinimum > 0)
            memo.push_back(T("Do uzupełnienia: ") + WriteWhole(stats->belowMinimum) +
                           T(" rodzajów"));
    }
}

} // namespace wm
