#include "app/commandline.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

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

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's own options are single words after one dash, like -style.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription("Warmelio: magazyn elementów elektronicznych.");
    const QCommandLineOption help({"h", "help"}, "Wyświetla tę pomoc i kończy działanie.");
    const QCommandLineOption version({"v", "version"}, "Wyświetla wersję programu i kończy "
                                                       "działanie.");
    parser.addOption(help);
    parser.addOption(version);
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

    if (!parser.parse(arguments))
        return Stop(CommandLineMistake, {}, parser.errorText() + "\n\n" + parser.helpText());
    if (parser.isSet(help)) return Stop(0, parser.helpText(), {});
    if (parser.isSet(version))
        return Stop(0, QString("Warmelio %1\n").arg(WARMELIO_VERSION_TEXT), {});

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return Stop(CommandLineMistake, {},
                    QString("Podano więcej niż jeden plik: „%1”. Warmelio otwiera naraz jeden "
                            "plik magazynu.\nSposób użycia: warmelio [PLIK]\n")
                        .arg(files.join("”, „")));
    CommandLine result;
    if (files.isEmpty()) return result;
    if (files[0].isEmpty())
        return Stop(CommandLineMistake, {}, "Podano pustą nazwę pliku magazynu.\n");
    const QFileInfo file(files[0]);
    if (file.isDir())
        return Stop(CommandLineMistake, {},
                    QString("„%1” jest folderem, a nie plikiem magazynu. Podaj plik, na "
                            "przykład „%2”.\n")
                        .arg(files[0], QDir(file.absoluteFilePath()).filePath("Warmelio.wlx")));
    result.stockFile = file.absoluteFilePath();
    return result;
}

} // namespace wm
