#pragma once
#include "store/stocklines.h"

#include <QString>
#include <optional>
#include <string>
#include <string_view>

// The kind editor's rules for turning typed texts into the values of a kind
// line. The line format has no escaping, so whatever would read back
// differently is refused rather than stored.
namespace wm {

// A typed text as the kind line would hold it, or why it cannot be held.
struct EditorValue {
    std::string stored;
    // Empty when the value can be stored; otherwise the error box's text.
    QString refusal;
};

// The name or the synonyms: trimmed. fieldName is the field's label as the
// panel shows it, without the colon, for the refusal.
EditorValue EditorText(const QString& fieldName, const QString& typed);

// The description memo's text: its lines (split at line feeds, an empty last
// line dropped), each followed by one blank.
EditorValue EditorDescription(const QString& memoText);
std::string JoinDescription(std::string_view memoText);

// Whether a typed name is already another kind's: FindKindIndex finds a line
// for it, and that line is not `own`, the kind being modified (none when a
// kind is added). A kind may so take its own name in another letter case. A
// name the code page cannot hold is no stored kind's: its characters would
// become 0x1A, which trimming might take away.
bool NameOfAnotherKind(const LineList& stock, const QString& typed,
                       std::optional<size_t> own = std::nullopt);

// The price field's text after the price check's write-back: trimmed, every
// period made a comma, "0" when nothing is left.
QString NormalisePrice(const QString& typed);
// The price in the written number form, or nothing when the normalised text is
// no fractional number.
std::optional<std::string> StoredPrice(const QString& normalised);

// The price field's key filter: digits, period, comma and backspace pass.
bool PriceKeyPasses(QChar key);

// The minimum field's text in the written whole-number form, the empty text
// when only blanks were typed, nothing when it is no whole number of 0 or
// more (a pasted text passes by the key filter).
std::optional<std::string> StoredMinimum(const QString& typed);

// What the datasheet button hands to the desktop: an http or https address
// as it stands, or a file's address, a relative path taken from the stock
// file's folder. missingFile names the file when it is not there, and
// nothing is to be opened.
struct DatasheetTarget {
    QString url;
    QString missingFile;
};
DatasheetTarget DatasheetTargetOf(const QString& datasheet, const QString& stockFolder);

} // namespace wm
