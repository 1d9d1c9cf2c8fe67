#include "app/commandline.h"

#include "app/version.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace wm {

namespace {

// The options that QGuiApplication and QApplication take out of the arguments
// themselves, with whether they take a value. They reach the parser first, so
// it must know them, but the help does not list them.
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr QtOption QtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"display", true},
    {"geometry", true},        {"style", true},
    {"stylesheet", true},      {"session", true},
    {"reverse", false},        {"widgetcount", false},
    {"nograb", false},         {"dograb", false},
    {"sync", false},
};

CommandLine Stop(int status, QString output, QString errors) {
    CommandLine result;
    result.exitStatus = status;
    result.output = std::move(output);
    result.errors = std::move(errors);
    return result;
}

QString Quoted(const QString& text) {
    return "„" + text + "”";
}

// The options the parser did not know, as the user typed them: the parser
// names them without their dashes and values (--bogus=1 is "bogus").
QStringList TypedUnknownOptions(const QStringList& arguments, const QStringList& names) {
    QStringList typed;
    for (const QString& name : names) {
        QString shown = "--" + name;
        for (const QString& argument : arguments.mid(1)) {
            if (argument == "--") break;
            const QString option = argument.section('=', 0, 0);
            if (option.startsWith('-') && option.mid(option.startsWith("--") ? 2 : 1) == name) {
                shown = option;
                break;
            }
        }
        typed.push_back(Quoted(shown));
    }
    return typed;
}

// What the parser found wrong, quoted as the program's own messages quote.
QString ParseMistake(const QCommandLineParser& parser, const QStringList& arguments) {
    const QStringList unknown = parser.unknownOptionNames();
    if (unknown.size() == 1)
        return "Nieznana opcja " + TypedUnknownOptions(arguments, unknown).first() + ".";
    if (!unknown.isEmpty())
        return "Nieznane opcje: " + TypedUnknownOptions(arguments, unknown).join(", ") + ".";
    // A missing or unexpected value: Qt's text names the option as typed, in
    // straight quotes, single ones untranslated.
    static const QRegularExpression straightQuotes("[\"']([^\"']*)[\"']");
    return parser.errorText().replace(straightQuotes, "„\\1”");
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's own options are single words after one dash, like -style.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription("Warmelio: magazyn elementów elektronicznych.");
    const QCommandLineOption helpOption({"h", "help"}, "Wyświetla tę pomoc i kończy działanie.");
    const QCommandLineOption versionOption({"v", "version"}, "Wyświetla wersję programu i kończy "
                                                             "działanie.");
    const QCommandLineOption shoppingOption(
        "do-kupienia", "Wypisuje listę zakupów (elementy poniżej swojego minimum) jako CSV na "
                       "standardowe wyjście i kończy działanie, bez okna.");
    parser.addOption(helpOption);
    parser.addOption(versionOption);
    const QCommandLineOption csvOption(
        "eksport-csv", "Wypisuje cały magazyn jako CSV (średniki, przecinek dziesiętny, UTF-8) na "
                       "standardowe wyjście, a z --eksport-csv=CEL zapisuje go do pliku CEL, i "
                       "kończy działanie, bez okna.");
    parser.addOption(shoppingOption);
    parser.addOption(csvOption);
    for (const QtOption& qt : QtOptions) {
        QCommandLineOption option(qt.name);
        if (qt.takesValue) option.setValueName("wartość");
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(
        "PLIK",
        "Plik magazynu (.wlx) na ten raz; brakujący zostanie utworzony. Bez niego program "
        "używa swojego stałego pliku Warmelio.wlx.",
        "[PLIK]");

    // Every mistake ends with the help's own usage line.
    const QString help = parser.helpText();
    const QString usage = help.section('\n', 0, 0) + "\n";
    const auto mistake = [&](const QString& what) {
        return Stop(CommandLineMistake, {}, what + "\n" + usage);
    };
    // The parser knows no option whose value may be left out: the export's
    // target is taken off before it reads the rest.
    QStringList parsed = arguments;
    QString csvTarget;
    for (qsizetype k = 1; k < parsed.size() && parsed[k] != "--"; ++k)
        if (parsed[k].startsWith("--eksport-csv=")) {
            csvTarget = parsed[k].mid(QString("--eksport-csv=").size());
            if (csvTarget.isEmpty()) return mistake("Podano pustą nazwę pliku CSV.");
            parsed[k] = "--eksport-csv";
        }
    if (!parser.parse(parsed))
        return Stop(CommandLineMistake, {}, ParseMistake(parser, parsed) + "\n\n" + help);
    if (parser.isSet(helpOption)) return Stop(0, help, {});
    if (parser.isSet(versionOption)) return Stop(0, QString("Warmelio %1\n").arg(VersionText), {});

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        QStringList quoted;
        for (const QString& file : files)
            quoted.push_back(Quoted(file));
        return mistake(QString("Podano więcej niż jeden plik: %1. Warmelio otwiera naraz jeden "
                               "plik magazynu.")
                           .arg(quoted.join(", ")));
    }
    CommandLine result;
    result.shoppingList = parser.isSet(shoppingOption);
    result.stockCsv = parser.isSet(csvOption);
    if (result.shoppingList && result.stockCsv)
        return mistake("Opcji --do-kupienia i --eksport-csv nie można podać razem.");
    if (!csvTarget.isEmpty()) {
        const QFileInfo target(csvTarget);
        if (target.isDir())
            return mistake(QString("%1 jest folderem, a nie plikiem CSV.").arg(Quoted(csvTarget)));
        result.stockCsvTarget = target.absoluteFilePath();
    }
    if (files.isEmpty()) return result;
    const QString& name = files[0];
    if (name.isEmpty()) return mistake("Podano pustą nazwę pliku magazynu.");
    // Elsewhere "-" stands for the standard input; the stock is a file the
    // program reads and writes again, so it cannot come from there.
    if (name == "-")
        return mistake("Warmelio nie czyta magazynu ze standardowego wejścia („-”). Podaj plik "
                       "magazynu; plik o nazwie „-” jako „./-”.");
    const QFileInfo file(name);
    if (file.isDir())
        return mistake(
            QString("%1 jest folderem, a nie plikiem magazynu. Podaj plik, na "
                    "przykład %2.")
                .arg(Quoted(name), Quoted(QDir(file.absoluteFilePath()).filePath("Warmelio.wlx"))));
    // A missing file is made where it is named; a missing folder is not, so
    // the file could be neither made nor saved.
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return mistake(QString("Nie ma folderu %1, w którym ma leżeć plik magazynu %2. Utwórz go "
                               "albo podaj plik w istniejącym folderze.")
                           .arg(Quoted(QDir::toNativeSeparators(folder.filePath())), Quoted(name)));
    result.stockFile = file.absoluteFilePath();
    return result;
}

} // namespace wm
