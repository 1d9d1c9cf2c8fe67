/*
 * Reads and writes the tests' files as raw bytes, and builds stock files from settings and kind
 * lines. The setters of a TestStock only gather values; Write turns them into lines, which pass
 * through WriteLines and WriteBytes to the disk. A file that cannot be opened throws.
 */
#include "support/TestFiles.h"

#include "store/codepage.h"
#include "store/settings.h"
#include "store/stockfile.h"

#include <QFile>
#include <stdexcept>
#include <unistd.h>
#include <utility>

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
    // The kinds "a" and "b" become six bytes, a CR LF b CR LF; an empty list gives an empty file.
    for (const auto& line : lines)
        text += line + "\r\n";
    WriteBytes(path, text);
}

TestStock::TestStock(std::vector<std::string> kinds) : kinds_(std::move(kinds)) {
    settings_.WindowWidth = 680;
    settings_.WindowHeight = 430;
}

TestStock TestStock::NewFile(std::vector<std::string> kinds) {
    TestStock stock(std::move(kinds));
    stock.ShowHints(true).Boxes(true).DynamicSearch(true);
    return stock;
}

void TestStock::Write(const QString& path) const {
    std::vector<std::string> lines{BuildSettingsLine(settings_)};
    lines.insert(lines.end(), kinds_.begin(), kinds_.end());
    WriteLines(path, lines);
}

void WriteUnreadableStock(const QString& folder) {
    const QString path = StockFilePath(folder);
    // A link cannot be created where a file already exists, and a file left without permissions
    // could not be opened for writing again.
    QFile::remove(path);
    // /proc/self/mem can be opened, but reading it from offset 0 fails because nothing is mapped
    // at that address.
    if (geteuid() == 0) {
        if (!QFile::link("/proc/self/mem", path))
            throw std::runtime_error("cannot link " + path.toStdString());
        return;
    }
    WriteBytes(path, std::string(DefaultSettingsLine) + "\r\n");
    // Comes after the write, which needs the permission taken away here.
    if (!QFile::setPermissions(path, QFileDevice::Permissions()))
        throw std::runtime_error("cannot take the permissions of " + path.toStdString());
}

std::string Cp(const char* utf8) {
    return FromUnicode(QString::fromUtf8(utf8));
}

} // namespace wm::test
