#include "app/stocklocation.h"

#include "store/stockfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace wm {

QString ChooseStockFile(StockHome home, const QString& programDir, const QString& givenFile) {
    if (!givenFile.isEmpty()) return givenFile;
    if (home == StockHome::ProgramFolder) return StockFilePath(programDir);
    // The folder is named after the program, not after its executable's name.
    QCoreApplication::setApplicationName(DataFolderName);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // A folder that cannot be made shows as the error of the first write,
    // which names the file.
    QDir().mkpath(folder);
    return QDir(folder).filePath("Warmelio.wlx");
}

} // namespace wm
