#pragma once
#include <QString>
#include <string>
#include <string_view>

// Adding pieces of one kind to stock or taking them out.
namespace wm {

enum class ChangeResult {
    Done,
    // The quantity typed is no whole number.
    NotANumber,
    // Take: fewer pieces on hand than asked for.
    Shortage,
    // A new count would leave the signed 32-bit range.
    OutOfRange,
};

struct SingleChange {
    ChangeResult result;
    // The rebuilt line (fields n, i, u, s, o, c) when the change is done.
    std::string line;
};

// The quantity is the edit's text as typed. The line's own pieces on hand (and
// for take its pieces used) are read without a check of their own: a value
// that does not read throws ConversionError, as does a line holding markers
// inside its values (RebuiltKindLine).
SingleChange AddPieces(std::string_view kindLine, const QString& quantity);
SingleChange TakePieces(std::string_view kindLine, const QString& quantity);

// The quantity edit's key filter: digits and backspace pass.
bool QuantityKeyPasses(QChar key);

} // namespace wm
