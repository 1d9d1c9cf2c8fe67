/*
 * Works out what a kind's line becomes when pieces are added or taken, from a quantity as typed.
 * Both changes read the quantity first, then the line's counts, and return either a rebuilt line
 * or the reason for refusing, with no line.
 */
#include "stock/singlechange.h"

#include "store/codepage.h"
#include "store/numbers.h"
#include "store/tagged.h"

#include <optional>

namespace wm {
namespace {

std::optional<int32_t> ReadQuantity(const QString& typed) {
    bool lossy = false;
    const std::string bytes = FromUnicode(typed, &lossy);
    // A character the code page cannot hold is no digit; it must not be
    // trimmed away as the 0x1A it becomes.
    if (lossy) return std::nullopt;
    return TryReadWhole(Trim(bytes));
}

} // namespace

SingleChange AddPieces(std::string_view kindLine, const QString& quantity) {
    const std::optional<int32_t> q = ReadQuantity(quantity);
    if (!q) return {ChangeResult::NotANumber, {}};
    const auto onHand = CheckedAdd(ReadWhole(TagValue(kindLine, 'i')), *q);
    if (!onHand) return {ChangeResult::OutOfRange, {}};
    // Adding leaves the used count alone: its text is passed on as it stands.
    return {ChangeResult::Done,
            RebuiltKindLine(kindLine, WriteWhole(*onHand), TagValue(kindLine, 'u'))};
}

SingleChange TakePieces(std::string_view kindLine, const QString& quantity) {
    const std::optional<int32_t> q = ReadQuantity(quantity);
    if (!q) return {ChangeResult::NotANumber, {}};
    const int32_t onHand = ReadWhole(TagValue(kindLine, 'i'));
    // Tested before the arithmetic, so taking 7 from 5 is a shortage, not a negative count.
    if (onHand < *q) return {ChangeResult::Shortage, {}};
    const auto remaining = CheckedSub(onHand, *q);
    const auto used = CheckedAdd(ReadWhole(TagValue(kindLine, 'u')), *q);
    // Both counts must fit before either is written. With 10 on hand and 4 used, taking 2 gives 8
    // and 6.
    if (!remaining || !used) return {ChangeResult::OutOfRange, {}};
    return {ChangeResult::Done,
            RebuiltKindLine(kindLine, WriteWhole(*remaining), WriteWhole(*used))};
}

// Judges one character by itself; ReadQuantity decides whether the whole text is a number.
bool QuantityKeyPasses(QChar key) {
    return WholeKeyPasses(key.unicode());
}

} // namespace wm
