// Starts the main window offscreen on the stock in the folder given and prints
// the process's resident memory and its peak, in kB, as "VmRSS VmHWM kinds".
// run.sh runs it once on an empty stock and once per size: the difference is
// what the program holds for the stock.
#include "SilentPlatform.h"
#include "app/ui/MainForm.h"

#include <QApplication>
#include <QFile>
#include <cstdio>

namespace {

long StatusKb(const QByteArray& status, const char* field) {
    for (const QByteArray& line : status.split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ')[0].toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s STOCK_FOLDER\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    wm::bench::SilentPlatform platform;
    wm::Catalogue lines;
    wm::TMainF form(lines, QString::fromLocal8Bit(argv[1]));
    form.ShowCentred();
    QApplication::processEvents();
    // The search text built beside the shown list is held as well.
    lines.Search();
    if (platform.uncaught > 0) {
        std::fprintf(stderr, "%s\n", qPrintable(platform.lastUncaught));
        return 1;
    }
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 1;
    const QByteArray text = status.readAll();
    std::printf("%ld %ld %zu\n", StatusKb(text, "VmRSS:"), StatusKb(text, "VmHWM:"), lines.size());
    return 0;
}
