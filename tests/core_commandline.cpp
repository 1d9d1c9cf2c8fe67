/*
 * Runs the command line parser over a table of argument lists and compares the exit status, stock
 * file and two texts it returns, then checks which path is chosen for the stock file. The parser
 * tests share one QCoreApplication per suite, while a new temporary folder is filled before each
 * test. Placeholders in the rows become real paths just before use, since the folder's name is
 * known only at run time. An empty stock file in the parser's result means the usual one, and the
 * second fixture passes the same empty text to ChooseStockFile to see where that file goes.
 */
#include "app/commandline.h"
#include "app/stocklocation.h"
#include "support/TableRows.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace wm;

namespace {

// In each argument {dir} stands for a temporary folder that holds the file
// sklep.wlx and the folder magazyny/.
struct CommandLineRow {
    const char* what;
    std::vector<const char*> arguments;
    // No value means the program goes on to run, which differs from a value of 0, where it ends at
    // once with success.
    std::optional<int> exitStatus;
    // The stock file the run uses ({dir} and {cwd} replaced), or "" for none.
    const char* stockFile;
    // Found in standard output, or in standard error; "" checks it is empty.
    const char* output;
    const char* errors;
};
using test::ByWhat;
using test::operator<<;

// Googletest builds a new fixture object for every test, so files made in one row are not there in
// the next; the application alone is shared, through a static member.
class CommandLineTest : public ::testing::TestWithParam<CommandLineRow> {
protected:
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so both
    // are static here. As plain locals they would be gone once this function returned.
    static void SetUpTestSuite() {
        // The parser's help names the program from the application's arguments.
        static int argc = 1;
        static char name[] = "warmelio";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Qt allows one application object at a time. The table rows and the plain test below count as
    // two suites, so this one must be gone before the next suite makes its own.
    static void TearDownTestSuite() { app.reset(); }
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        test::WriteBytes(dir.filePath("sklep.wlx"), "<o|opcje|o>\r\n");
        ASSERT_TRUE(QDir(dir.path()).mkdir("magazyny"));
    }
    // Turns a row's text into what the parser should see or say: with the temporary folder at
    // /tmp/x, "{dir}/brak" becomes "/tmp/x/brak". Text without placeholders, such as "--help",
    // comes back unchanged, so arguments and expected texts can all go through it.
    QString Fill(const char* text) const {
        return QString::fromUtf8(text)
            .replace("{dir}", dir.path())
            .replace("{cwd}", QDir::currentPath());
    }
    static inline std::unique_ptr<QCoreApplication> app;
    QTemporaryDir dir;
};

TEST_P(CommandLineTest, StatusStockFileAndTexts) {
    const CommandLineRow& row = GetParam();
    // The list begins with the program's own path, as argv does; the rows give just what follows
    // it.
    QStringList arguments{"/opt/cokolwiek/warmelio"};
    for (const char* argument : row.arguments)
        arguments << Fill(argument);
    const CommandLine result = ParseCommandLine(arguments);
    EXPECT_EQ(result.exitStatus, row.exitStatus);
    EXPECT_EQ(result.stockFile, Fill(row.stockFile));
    // An empty expectation needs its own branch: every string contains the empty one, so
    // contains() would pass whatever was printed.
    const auto expectText = [&](const QString& actual, const char* expected) {
        if (*expected == '\0')
            EXPECT_EQ(actual, "");
        else
            EXPECT_TRUE(actual.contains(Fill(expected))) << actual.toStdString();
    };
    expectText(result.output, row.output);
    expectText(result.errors, row.errors);
    // Every mistake shows the help's usage line as it stands in the help.
    if (result.exitStatus == CommandLineMistake) {
        // The usage line is taken from a second parse that asks for help, so rewording the help
        // needs no change here. section() cuts out its first line, and the split makes the match
        // cover a whole line of the errors, not a part of one.
        const QString help = ParseCommandLine({arguments[0], "--help"}).output;
        EXPECT_TRUE(result.errors.split('\n').contains(help.section('\n', 0, 0)))
            << result.errors.toStdString();
    }
}

const std::optional<int> Runs;
const std::optional<int> Ends = 0;
const std::optional<int> Mistake = CommandLineMistake;

// A row holds one expected text per stream, so some argument lists appear twice under different
// names, each looking for another part of the same message. Googletest needs the names unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, CommandLineTest,
    ::testing::Values(
        CommandLineRow{"NothingGivenRunsWithTheUsualFile", {}, Runs, "", "", ""},
        CommandLineRow{"HelpLong", {"--help"}, Ends, "", "Wyświetla tę pomoc", ""},
        CommandLineRow{"HelpShortListsBothOptions", {"-h"}, Ends, "", "-v, --version", ""},
        CommandLineRow{"HelpWinsOverAFile", {"{dir}/sklep.wlx", "-h"}, Ends, "", "PLIK", ""},
        CommandLineRow{"VersionLong", {"--version"}, Ends, "", "Warmelio 0.76\n", ""},
        CommandLineRow{"VersionShort", {"-v"}, Ends, "", "Warmelio 0.76\n", ""},
        CommandLineRow{
            "UnknownLongOptionShowsTheHelpOnErrors", {"--bogus"}, Mistake, "", "", "-h, --help"},
        CommandLineRow{
            "UnknownLongOptionAsTyped", {"--bogus"}, Mistake, "", "", "Nieznana opcja „--bogus”."},
        CommandLineRow{"UnknownOptionWithAValueShownWithoutIt",
                       {"--bogus=1"},
                       Mistake,
                       "",
                       "",
                       "Nieznana opcja „--bogus”."},
        CommandLineRow{"UnknownShortOptionWithAFile",
                       {"-x", "{dir}/sklep.wlx"},
                       Mistake,
                       "",
                       "",
                       "-v, --version"},
        CommandLineRow{"UnknownShortOptionAsTyped",
                       {"-x", "{dir}/sklep.wlx"},
                       Mistake,
                       "",
                       "",
                       "Nieznana opcja „-x”."},
        CommandLineRow{"TwoUnknownOptionsAsTyped",
                       {"-x", "--yy"},
                       Mistake,
                       "",
                       "",
                       "Nieznane opcje: „-x”, „--yy”."},
        CommandLineRow{"QtStyleWithItsValuePasses",
                       {"-style", "fusion", "{dir}/sklep.wlx"},
                       Runs,
                       "{dir}/sklep.wlx",
                       "",
                       ""},
        CommandLineRow{"QtFlagPasses", {"-reverse"}, Runs, "", "", ""},
        CommandLineRow{"QtOptionWithoutItsValue", {"-platform"}, Mistake, "", "", "„-platform”"},
        CommandLineRow{"ExistingFile", {"{dir}/sklep.wlx"}, Runs, "{dir}/sklep.wlx", "", ""},
        CommandLineRow{
            "MissingFileIsCreatedLater", {"{dir}/nowy.wlx"}, Runs, "{dir}/nowy.wlx", "", ""},
        CommandLineRow{"MissingFileInAMissingFolder",
                       {"{dir}/brak/nowy.wlx"},
                       Mistake,
                       "",
                       "",
                       "Nie ma folderu „{dir}/brak”, w którym ma leżeć plik magazynu "
                       "„{dir}/brak/nowy.wlx”."},
        CommandLineRow{"RelativeFileInAMissingFolder",
                       {"brak/folderu/x.wlx"},
                       Mistake,
                       "",
                       "",
                       "Nie ma folderu „{cwd}/brak/folderu”"},
        CommandLineRow{"FileUnderAFileHasNoFolder",
                       {"{dir}/sklep.wlx/nowy.wlx"},
                       Mistake,
                       "",
                       "",
                       "Nie ma folderu „{dir}/sklep.wlx”"},
        CommandLineRow{"DashIsTheStandardInputNotAFile",
                       {"-"},
                       Mistake,
                       "",
                       "",
                       "nie czyta magazynu ze standardowego wejścia"},
        CommandLineRow{
            "DashAfterDoubleDashToo", {"--", "-"}, Mistake, "", "", "standardowego wejścia"},
        CommandLineRow{"FileNamedDashInAFolder", {"./-"}, Runs, "{cwd}/-", "", ""},
        CommandLineRow{"RelativeFileIsTakenFromTheWorkingFolder",
                       {"nowy.wlx"},
                       Runs,
                       "{cwd}/nowy.wlx",
                       "",
                       ""},
        CommandLineRow{"FileNamedLikeAnOptionAfterDoubleDash",
                       {"--", "-dziwny.wlx"},
                       Runs,
                       "{cwd}/-dziwny.wlx",
                       "",
                       ""},
        CommandLineRow{"FolderIsNoStockFile",
                       {"{dir}/magazyny"},
                       Mistake,
                       "",
                       "",
                       "„{dir}/magazyny” jest folderem"},
        CommandLineRow{"FolderSuggestsAFileInIt",
                       {"{dir}/magazyny"},
                       Mistake,
                       "",
                       "",
                       "„{dir}/magazyny/Warmelio.wlx”"},
        CommandLineRow{"TwoFilesNameBoth",
                       {"{dir}/sklep.wlx", "{dir}/nowy.wlx"},
                       Mistake,
                       "",
                       "",
                       "„{dir}/sklep.wlx”, „{dir}/nowy.wlx”"},
        CommandLineRow{"EmptyFileName", {""}, Mistake, "", "", "pustą nazwę"}),
    ByWhat);

// A TEST_F on the parameterized fixture has no row, so GetParam() must not be called here; the
// fixture lends its folder, its files and Fill().
TEST_F(CommandLineTest, ShoppingListOfTheFileNamedOrOfTheUsualOne) {
    const QString program = "/opt/cokolwiek/warmelio";
    const CommandLine usual = ParseCommandLine({program, "--do-kupienia"});
    // This asks whether the optional is empty, not whether the status is 0: a status of 0 would
    // count as true and fail.
    EXPECT_FALSE(usual.exitStatus);
    EXPECT_TRUE(usual.shoppingList);
    EXPECT_EQ(usual.stockFile, "");
    const CommandLine named = ParseCommandLine({program, Fill("{dir}/sklep.wlx"), "--do-kupienia"});
    EXPECT_FALSE(named.exitStatus);
    EXPECT_TRUE(named.shoppingList);
    EXPECT_EQ(named.stockFile, Fill("{dir}/sklep.wlx"));
    EXPECT_FALSE(ParseCommandLine({program, Fill("{dir}/sklep.wlx")}).shoppingList);
    // The file is checked as for a window.
    const CommandLine folder = ParseCommandLine({program, "--do-kupienia", Fill("{dir}/magazyny")});
    EXPECT_EQ(folder.exitStatus, CommandLineMistake);
    EXPECT_TRUE(folder.errors.contains("jest folderem")) << folder.errors.toStdString();
    EXPECT_TRUE(ParseCommandLine({program, "--help"}).output.contains("--do-kupienia"));
}

// ---- Where the stock file lives --------------------------------------------

class StockLocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.isValid());
        // An unset variable reads as empty and is put back as empty; the XDG rules treat the two
        // alike.
        savedDataHome = qgetenv("XDG_DATA_HOME");
        // Points the user data folder into the temporary one, so that the tests leave the real
        // user's data alone.
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", savedDataHome); }
    QTemporaryDir data;
    QByteArray savedDataHome;
};

TEST_F(StockLocationTest, ProgramFolderKeepsItBesideTheExecutable) {
    // The paths are compared as text, so the doubled slash is part of the expected result.
    EXPECT_EQ(ChooseStockFile(StockHome::ProgramFolder, "/opt/w", ""), "/opt/w//Warmelio.wlx");
    EXPECT_FALSE(QDir(data.filePath("warmelio")).exists());
}

TEST_F(StockLocationTest, UserDataFolderIsMadeOnFirstUse) {
    const QString folder = data.filePath("warmelio");
    // Without this check, the one after the call could pass on a folder that was there before.
    ASSERT_FALSE(QDir(folder).exists());
    EXPECT_EQ(ChooseStockFile(StockHome::UserDataFolder, "/usr/bin", ""), folder + "/Warmelio.wlx");
    EXPECT_TRUE(QDir(folder).exists());
    // Made already, it is simply used.
    EXPECT_EQ(ChooseStockFile(StockHome::UserDataFolder, "/usr/bin", ""), folder + "/Warmelio.wlx");
}

TEST_F(StockLocationTest, AGivenFileWinsInEitherHome) {
    for (const StockHome home : {StockHome::ProgramFolder, StockHome::UserDataFolder})
        EXPECT_EQ(ChooseStockFile(home, "/usr/bin", "/home/a/warsztat.wlx"),
                  "/home/a/warsztat.wlx");
    // Checked after both homes have been tried: with a file given, even the user data home makes
    // no folder.
    EXPECT_FALSE(QDir(data.filePath("warmelio")).exists());
}

} // namespace
