#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace wm {

// What the command line asks of this run.
struct CommandLine {
    // The stock file named, as an absolute path; empty when none is named.
    QString stockFile;
    // Set when the program ends here, without a window: 0 after the help or
    // the version, 2 after a mistake.
    std::optional<int> exitStatus;
    // For standard output and standard error.
    QString output;
    QString errors;
    // --do-kupienia: the shopping list of the stock file is wanted on
    // standard output instead of a window.
    bool shoppingList = false;
    // --eksport-csv: the whole stock as CSV, on standard output or, with
    // --eksport-csv=CEL, into the file CEL (an absolute path here).
    bool stockCsv = false;
    QString stockCsvTarget;
};

// The exit status of a command line the program cannot run with.
inline constexpr int CommandLineMistake = 2;

// Reads `warmelio [PLIK]` with -h/--help, -v/--version, --do-kupienia and
// --eksport-csv[=CEL]; the first argument
// is the program. The options that Qt's GUI application takes for itself
// (-style, -platform, ...) pass. A file is refused when it is a folder, when
// its folder does not exist, or when it is "-" (the standard input); every
// mistake shows the help's usage line. Needs a QCoreApplication, whose
// translators give Qt's part of the help ("Sposób użycia:", "Opcje:") in Polish.
CommandLine ParseCommandLine(const QStringList& arguments);

} // namespace wm
