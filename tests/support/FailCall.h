#pragma once
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>

// Defined by the library tests/faultinject/failcall.c, linked into the test.
extern "C" int failcall_loaded();

namespace wm::test {

// Fails one system call of this process on the files of a folder, through the
// failcall library: the Nth call of a family ("open", "write", "hint",
// "sync", "link", "rename", "chmod", "close") fails with an error ("ENOSPC",
// "EIO", "EACCES", "EPERM"). Counting starts at each Arm().
class FailCall {
public:
    explicit FailCall(const QString& folder) {
        qputenv("FAILCALL_DIR", QFile::encodeName(folder));
        qputenv("FAILCALL_RULE", QFile::encodeName(own_.filePath("rule")));
        qputenv("FAILCALL_LOG", QFile::encodeName(own_.filePath("log")));
    }
    ~FailCall() {
        qunsetenv("FAILCALL_DIR");
        qunsetenv("FAILCALL_RULE");
        qunsetenv("FAILCALL_LOG");
    }
    FailCall(const FailCall&) = delete;
    FailCall& operator=(const FailCall&) = delete;

    static bool Loaded() { return failcall_loaded() == 1; }

    void Arm(const QString& family, int n, const QString& error) {
        id_ = QString("case%1").arg(++cases_);
        Write(QString("%1 %2 %3 %4").arg(id_, family).arg(n).arg(error));
    }
    void Disarm() {
        id_ = QString("case%1").arg(++cases_);
        Write(id_);
    }
    // The file the armed call was failed on; empty while it has not been.
    QString StruckAt() const {
        QFile log(own_.filePath("log"));
        if (!log.open(QIODevice::ReadOnly)) return {};
        const QStringList lines = QString::fromLocal8Bit(log.readAll()).split('\n');
        for (const QString& line : lines) {
            const QStringList words = line.split(' ');
            if (words.size() >= 5 && words[0] == id_ && words[3] != "-")
                return words.mid(4).join(' ');
        }
        return {};
    }

private:
    void Write(const QString& text) {
        QFile rule(own_.filePath("rule"));
        if (rule.open(QIODevice::WriteOnly | QIODevice::Truncate)) rule.write(text.toLocal8Bit());
    }

    QTemporaryDir own_;
    QString id_;
    int cases_ = 0;
};

} // namespace wm::test
