#include "kinds/stockcsv.h"

#include "store/codepage.h"
#include "store/errors.h"
#include "store/tagged.h"
#include "support/ChangingStock.h"
#include "support/FailCall.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wm {
namespace {

using test::Cp;
using test::FailCall;

const std::string Header = "\xEF\xBB\xBF"
                           "Nazwa;Synonimy;Cena;Dostępne;Użyte;Opis;Lokalizacja;Minimum;Karta "
                           "katalogowa\r\n";

std::string Kind(const char* name, const char* onHand = "0", const char* price = "0",
                 const char* synonyms = "", const char* description = "",
                 const KindExtras& extras = {}) {
    return KindLine(Cp(name), onHand, "0", Cp(synonyms), Cp(description), price, extras);
}

std::vector<std::string> LinesOf(const Catalogue& stock) {
    return {stock.packed().begin(), stock.packed().end()};
}

using Stock = test::ChangingStock;

ImportPreview Preview(const std::string& csv, const LineList& stock) {
    const CsvTable table = ReadCsvTable(csv);
    return PreviewImport(table, table.columns, stock);
}

// Each value as a spreadsheet must read it back: quoted where it holds what
// would split it or where a blank at an end would be trimmed away.
TEST(StockCsvExport, QuotesWhatASpreadsheetWouldSplitOrTrim) {
    struct Case {
        const char* what;
        std::string line;
        const char* row;
    };
    const std::vector<Case> cases = {
        {"plain values", Kind("NE555", "10", "1,5", "555 timer"), "NE555;555 timer;1,5;10;0;;;;"},
        {"Polish letters in UTF-8", Kind("Żarówka", "2", "0,03", "", "Ćma łąka "),
         "Żarówka;;0,03;2;0;\"Ćma łąka \";;;"},
        {"a semicolon", Kind("R 1k", "0", "0", "a;b"), "R 1k;\"a;b\";0;0;0;;;;"},
        {"a quote doubled", Kind("LED", "0", "0", "", "5\" duża "),
         "LED;;0;0;0;\"5\"\" duża \";;;"},
        {"the extras", Kind("BC547", "3", "0,2", "", "", {Cp("szuflada 3"), "5", "bc547.pdf"}),
         "BC547;;0,2;3;0;;szuflada 3;5;bc547.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stock s({c.line});
        EXPECT_EQ(StockCsv(s.stock).toStdString(), Header + c.row + "\r\n");
    }
}

TEST(StockCsvExport, RowsComeInTheKindListsOrder) {
    Stock s({Kind("żarówka"), Kind("b"), Kind("Z"), Kind("A")});
    EXPECT_EQ(StockCsv(s.stock).toStdString(),
              Header + "A;;0;0;0;;;;\r\nb;;0;0;0;;;;\r\nZ;;0;0;0;;;;\r\nżarówka;;0;"
                       "0;0;;;;\r\n");
}

// What the export writes, the import makes again, byte for byte.
TEST(StockCsvImport, AnExportIntoAnEmptyStockGivesTheSameLines) {
    const std::vector<std::string> lines = {
        KindLine(Cp("Kondensator 100nF"), "120", "7", Cp("C100n; 0805 \"X7R\""),
                 Cp("Pierwsza linia  druga linia "), "0,012",
                 {Cp("Pudełko ż 2"), "50", "https://example.com/c.pdf"}),
        Kind("Rezystor 1k", "0", "0,03"),
        Kind("Żarówka 12 V", "-3", "2,5", "lampka", "Świeci "),
    };
    Stock source(lines);
    const std::string csv = StockCsv(source.stock).toStdString();
    Stock target({});
    const ImportPreview preview = Preview(csv, target.stock.lineList());
    EXPECT_TRUE(preview.refused.empty()) << preview.refused[0].reason.toStdString();
    EXPECT_EQ(ApplyImport(preview, false, target.changes, "magazyn.csv"), lines.size());
    EXPECT_EQ(LinesOf(target.stock), lines);
}

// Each kind of row the import cannot take, refused with its reason while the
// good rows around it are taken.
TEST(StockCsvImport, RefusesEachRowItCannotTakeAndSaysWhy) {
    struct Case {
        const char* what;
        const char* row;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"an empty name", ";syn;1", "Pusta nazwa."},
        {"a blank name", "  ;syn;1", "Pusta nazwa."},
        {"a price that does not read", "Dioda;;1,2,3", "Cena „1,2,3” nie jest liczbą."},
        {"a count with a fraction", "Dioda;;1;2,5", "Dostępne „2,5” nie jest liczbą."},
        {"a count beyond the range", "Dioda;;1;99999999999", "Dostępne „99999999999” nie jest"},
        {"a minimum below 0", "Dioda;;1;2;0;;;-1", "Minimum „-1” nie jest liczbą."},
        {"a name twice", "dobry;;1", "Nazwa powtórzona (pierwszy raz w wierszu 2)."},
        {"a marker", "Dioda;a <n|b", "Pole Synonimy nie może zawierać znacznika „<n|”!"},
        {"a closing marker", "Dioda|n>", "Pole Nazwa nie może zawierać znacznika „|n>”!"},
        {"a character the code page lacks", "Dioda;;;;;中",
         "Pole Opis zawiera znaki, których nie można zapisać w pliku magazynu: 中"},
        {"a line break in a name", "\"Dio\nda\"",
         "Pole Nazwa nie może zawierać znaku końca linii!"},
        // Kept, a lone CR would split the kind line once the stock is saved.
        {"a lone carriage return in a location", "Dioda;;;;;;\"Pud\rB\"",
         "Pole Lokalizacja nie może zawierać znaku końca linii!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string csv = std::string("Nazwa;Synonimy;Cena;Dostępne;Użyte;Opis;"
                                            "Lokalizacja;Minimum\nDobry;;1\n") +
                                c.row + "\nOstatni;;2\n";
        const LineList empty;
        const ImportPreview preview = Preview(csv, empty);
        ASSERT_EQ(preview.refused.size(), 1u);
        EXPECT_EQ(preview.refused[0].row, 3);
        EXPECT_TRUE(preview.refused[0].reason.startsWith(QString::fromUtf8(c.reason)))
            << preview.refused[0].reason.toStdString();
        ASSERT_EQ(preview.added.size(), 2u);
        EXPECT_EQ(preview.added[1].row,
                  4 + static_cast<int>(QString(c.row).count('\n') + QString(c.row).count('\r')));
    }
}

// The forms a spreadsheet writes: another separator, English names, the
// code page instead of UTF-8, a point for the decimal comma.
// A file large enough to be read in parts reads as one pass reads it: the
// line ends, the letters, a mark opening a line where a part may begin, and
// a byte that is not UTF-8 far on, which makes the whole file the code page.
TEST(StockCsvImport, ALargeFileReadsAsOnePassReadsIt) {
    std::string utf8 = "\xEF\xBB\xBFNazwa;Opis\r\n";
    for (int row = 0; utf8.size() < (size_t{12} << 20); ++row)
        utf8 += "\xEF\xBB\xBFR\xC3\xB3\xC5\xBC" + std::to_string(row) +
                (row % 3 == 0   ? ";\"a\r\nb\"\r\n"
                 : row % 3 == 1 ? ";x\rz\n"
                                : ";\xC5\x82\r\n");
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "not UTF-8" : "UTF-8");
        std::string bytes = utf8;
        if (broken) bytes[bytes.size() - 100] = '\xFF';
        QString whole = broken ? ToUnicode(bytes) : QString::fromUtf8(bytes);
        whole.replace("\r\n", "\n");
        whole.replace('\r', '\n');
        if (whole.startsWith(QChar(0xFEFF))) whole.remove(0, 1);
        const CsvTable table = ReadCsvTable(bytes);
        EXPECT_TRUE(table.text == whole);
        if (!broken) {
            EXPECT_EQ(table.header, QStringList({"Nazwa", "Opis"}));
        }
    }
}

TEST(StockCsvImport, ReadsTheFormsSpreadsheetsWrite) {
    struct Case {
        const char* what;
        std::string csv;
    };
    const std::string expected = Kind("Żarówka", "4", "1,25", "", "", {Cp("półka"), "", ""});
    const std::vector<Case> cases = {
        {"the export's own",
         "\xEF\xBB\xBFNazwa;Cena;Dostępne;Lokalizacja\r\nŻarówka;1,25;4;półka\r\n"},
        {"English, commas", "Name,Price,Qty,Location\n\"Żarówka\",1.25,4,półka\n"},
        {"tabs, Quantity", "name\tprice\tquantity\tlocation\nŻarówka\t1,25\t4\tpółka\n"},
        {"Windows-1250", Cp("Name;Price;Qty;Location\r\nŻarówka;1,25;4;półka\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LineList empty;
        const ImportPreview preview = Preview(c.csv, empty);
        ASSERT_EQ(preview.added.size(), 1u);
        EXPECT_EQ(preview.added[0].line, expected);
    }
}

// The line holds one line of description: a cell of several lines is
// joined as the editor joins its memo's lines, each followed by a blank, as
// is a cell of one line that has no blank at its end.
TEST(StockCsvImport, DescriptionsAreStoredAsTheEditorStoresThem) {
    const LineList empty;
    const ImportPreview preview = Preview("Nazwa;Opis\r\nA;\"linia 1\r\nlinia 2\"\r\nB;jedna\r\n"
                                          "C;\"z blankiem \"\r\nD;\r\n",
                                          empty);
    ASSERT_EQ(preview.added.size(), 4u);
    EXPECT_EQ(preview.added[0].line, Kind("A", "0", "0", "", "linia 1 linia 2 "));
    EXPECT_EQ(preview.added[1].line, Kind("B", "0", "0", "", "jedna "));
    EXPECT_EQ(preview.added[2].line, Kind("C", "0", "0", "", "z blankiem "));
    EXPECT_EQ(preview.added[3].line, Kind("D"));
    EXPECT_EQ(preview.added[1].row, 4);
}

TEST(StockCsvImport, AnUnknownHeaderReadsByTheColumnsTheUserMaps) {
    const CsvTable table = ReadCsvTable("Symbol;Ilość;Uwagi\nNE555;7;x\n");
    EXPECT_FALSE(table.HeaderKnown());
    EXPECT_EQ(table.header, QStringList({"Symbol", "Ilość", "Uwagi"}));
    const LineList empty;
    EXPECT_TRUE(PreviewImport(table, table.columns, empty).added.empty());
    const ImportPreview mapped =
        PreviewImport(table, {CsvField::Name, CsvField::OnHand, CsvField::Skip}, empty);
    ASSERT_EQ(mapped.added.size(), 1u);
    EXPECT_EQ(mapped.added[0].line, Kind("NE555", "7"));
}

// A kind the file names is changed in the fields the file gives and differ,
// each shown old beside new; the others stay as they are.
TEST(StockCsvImport, ChangedKindsShowOldAndNewOfEachField) {
    Stock s({Kind("NE555", "10", "1,5", "555", "", {"A1", "", ""}),
             Kind("BC547", "3", "0", "", "", {"A2", "", ""})});
    const ImportPreview preview =
        Preview("Name;Qty;Price;Location\nne555;12;1.5;B2\nbc547;3;;\n", s.stock.lineList());
    EXPECT_TRUE(preview.added.empty());
    EXPECT_EQ(preview.unchanged, 0);
    ASSERT_EQ(preview.changed.size(), 2u);
    const ChangedKind& timer = preview.changed[0];
    EXPECT_EQ(timer.index, 0u);
    ASSERT_EQ(timer.fields.size(), 2u);
    EXPECT_EQ(timer.fields[0].field, CsvField::OnHand);
    EXPECT_EQ(timer.fields[0].before, "10");
    EXPECT_EQ(timer.fields[0].after, "12");
    EXPECT_EQ(timer.fields[1].field, CsvField::Location);
    EXPECT_EQ(timer.fields[1].before, "A1");
    EXPECT_EQ(timer.fields[1].after, "B2");
    EXPECT_EQ(timer.line, Kind("NE555", "12", "1,5", "555", "", {"B2", "", ""}));
    // An empty location is the file's; an empty price keeps the kind's.
    ASSERT_EQ(preview.changed[1].fields.size(), 1u);
    EXPECT_EQ(preview.changed[1].fields[0].before, "A2");
    EXPECT_EQ(preview.changed[1].line, Kind("BC547", "3"));
}

TEST(StockCsvImport, AllOrOnlyNewIsOneStepThatOneUndoTakesBack) {
    for (const bool onlyNew : {false, true}) {
        SCOPED_TRACE(onlyNew ? "only new" : "all");
        const std::vector<std::string> before = {Kind("NE555", "10"), Kind("BC547", "3")};
        Stock s(before);
        const ImportPreview preview =
            Preview("Name;Qty\nNE555;12\nBC547;3\nLM317;5\nTL431;1\n", s.stock.lineList());
        ASSERT_EQ(preview.added.size(), 2u);
        ASSERT_EQ(preview.changed.size(), 1u);
        EXPECT_EQ(preview.unchanged, 1);
        EXPECT_EQ(ApplyImport(preview, onlyNew, s.changes, "m.csv"), onlyNew ? 2u : 3u);
        std::vector<std::string> after = {onlyNew ? Kind("NE555", "10") : Kind("NE555", "12"),
                                          Kind("BC547", "3"), Kind("LM317", "5"),
                                          Kind("TL431", "1")};
        EXPECT_EQ(LinesOf(s.stock), after);
        EXPECT_EQ(s.changes.UndoSteps().size(), 1u);
        s.changes.Undo();
        EXPECT_EQ(LinesOf(s.stock), before);
        EXPECT_FALSE(s.changes.CanUndo());
    }
}

// A write the disk fails leaves no file, half or whole, and names the file.
TEST(StockCsvExport, AWriteThatFailsLeavesNoFileAndSaysWhy) {
    ASSERT_TRUE(FailCall::Loaded());
    for (const char* family : {"open", "write", "sync", "rename"}) {
        SCOPED_TRACE(family);
        QTemporaryDir dir;
        const QString path = dir.filePath("magazyn.csv");
        FailCall fail(dir.path());
        fail.Arm(family, 1, "ENOSPC");
        std::optional<QString> message;
        try {
            WriteCsvFile(path, Header + "NE555;;0;0;0;;;;\r\n");
        } catch (const FileError& error) {
            message = QString::fromUtf8(error.what());
        }
        fail.Disarm();
        ASSERT_TRUE(message);
        EXPECT_TRUE(message->contains(QDir::toNativeSeparators(path))) << message->toStdString();
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

} // namespace
} // namespace wm
