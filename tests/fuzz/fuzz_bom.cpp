// Reading a parts list (BOM) file. Input: the file's bytes. Every line made
// is one edit line in the program's form, on one line, its name not empty; a
// list that does not read gives no lines; a file whose first line reads as a
// header fails, if at all, only past the header; reading is repeatable; a
// references text without dashes counts its items; and fitting a name's signs
// to the code page leaves no Greek mu, no ohm sign right after a digit, and
// nothing to fit again.
#include "FuzzCheck.h"
#include "stock/bom.h"
#include "stock/editlist_text.h"
#include "store/stockfile.h"

#include <string>

using namespace wm;

namespace {

// A break of any kind would split the memo's line.
bool OnOneLine(QStringView text) {
    for (const QChar c : text)
        if (c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f' ||
            c == QChar(char16_t(0x85)) || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return false;
    return true;
}

// Items between commas, semicolons and blanks, written apart from the reader.
qint64 OracleItems(QStringView text) {
    qint64 items = 0;
    bool inItem = false;
    for (const QChar c : text) {
        const bool between = c == ',' || c == ';' || c.unicode() <= 32;
        if (!between && !inItem) ++items;
        inItem = !between;
    }
    return items;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const QStringList fileLines = DecodeEditListFile(SplitStockText(bytes));
    const BomList bom = ReadBom(fileLines);

    if (bom.problem != BomProblem::None) {
        FUZZ_REQUIRE(bom.lines.isEmpty() && bom.notFitted == 0 && bom.unnamed == 0);
        FUZZ_REQUIRE((bom.problem == BomProblem::UnclosedQuote) == (bom.problemLine > 0));
        FUZZ_REQUIRE(bom.problemLine <= fileLines.size());
    }
    if (StartsWithBomHeader(fileLines))
        FUZZ_REQUIRE(bom.problem != BomProblem::NoNameColumn &&
                     bom.problem != BomProblem::NoCountColumn);
    for (const QString& line : bom.lines) {
        FUZZ_REQUIRE(line.startsWith(u"<i|") && line.endsWith(u"|n>") &&
                     line.contains(u"|i> <n|") && OnOneLine(line));
        // The name is not empty and ends in no blank.
        FUZZ_REQUIRE(line.size() > 13 && line.at(line.size() - 4).unicode() > 32);
    }
    const BomList again = ReadBom(fileLines);
    FUZZ_REQUIRE(again.lines == bom.lines && again.problem == bom.problem &&
                 again.notFitted == bom.notFitted && again.unnamed == bom.unnamed);

    const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const QString fitted = CodePageSigns(text);
    FUZZ_REQUIRE(fitted.size() <= text.size() && !fitted.contains(QChar(char16_t(0x03BC))));
    FUZZ_REQUIRE(CodePageSigns(fitted) == fitted);
    for (qsizetype k = 1; k < fitted.size(); ++k)
        if (fitted.at(k) == QChar(char16_t(0x03A9)) || fitted.at(k) == QChar(char16_t(0x2126)))
            FUZZ_REQUIRE(fitted.at(k - 1) < '0' || fitted.at(k - 1) > '9');

    const qint64 references = CountReferences(text);
    FUZZ_REQUIRE(references >= 0 && references <= qint64(1) << 31);
    if (!text.contains('-') && !text.contains(QChar(char16_t(0x2013))))
        FUZZ_REQUIRE(references == OracleItems(text));
    return 0;
}
