#include "support/TestFiles.h"

#include "store/codepage.h"
#include "store/settings.h"
#include "store/stockfile.h"

#include <QFile>
#include <stdexcept>
#include <unistd.h>

namespace wm::test {

std::string ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void WriteBytes(const QString& path, const std::string& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void WriteLines(const QString& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    WriteBytes(path, text);
}

void WriteStock(const QString& folder, const std::vector<std::string>& kinds, bool boxes) {
    Settings settings;
    settings.ShowErrors = settings.AskConfirm = settings.ShowInfo = boxes;
    settings.WindowWidth = 680;
    settings.WindowHeight = 430;
    std::vector<std::string> lines{BuildSettingsLine(settings)};
    lines.insert(lines.end(), kinds.begin(), kinds.end());
    WriteLines(StockFilePath(folder), lines);
}

void WriteUnreadableStock(const QString& folder) {
    const QString path = StockFilePath(folder);
    QFile::remove(path);
    if (geteuid() == 0) {
        if (!QFile::link("/proc/self/mem", path))
            throw std::runtime_error("cannot link " + path.toStdString());
        return;
    }
    WriteBytes(path, std::string(DefaultSettingsLine) + "\r\n");
    if (!QFile::setPermissions(path, QFileDevice::Permissions()))
        throw std::runtime_error("cannot take the permissions of " + path.toStdString());
}

std::string Cp(const char* utf8) {
    return FromUnicode(QString::fromUtf8(utf8));
}

} // namespace wm::test
