/*
 * Keeps one main window open on a temporary copy of a generated stock and hands it out by stock
 * size. Opening a session copies the stock file, builds the window on it and keeps the packed
 * lines as a snapshot. Reset puts that snapshot back through Restore before it refreshes the
 * window, so one run's edits do not reach the next.
 */
#include "Session.h"

#include "stock/editlist_text.h"
#include "store/stockfile.h"
#include "support/WindowControls.h"
#include "widgets/KindListBox.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <stdexcept>

namespace wm::bench {
using test::Ui;

QString DataDir() {
    const QString dir = qEnvironmentVariable("WARMELIO_BENCH_DATA");
    if (dir.isEmpty()) throw std::runtime_error("WARMELIO_BENCH_DATA names no folder");
    return dir;
}

QString StockDir(int kinds) {
    return DataDir() + "/stock-" + QString::number(kinds);
}

QString EditListPath(int kinds) {
    return DataDir() + "/editlist-" + QString::number(kinds) + ".txt";
}

SilentPlatform& Silent() {
    static SilentPlatform platform;
    return platform;
}

void Repaint() {
    QCoreApplication::processEvents();
}

Session::Session(int kinds) : kinds(kinds) {
    if (!QFile::copy(StockFilePath(StockDir(kinds)), StockFilePath(dir.path())))
        throw std::runtime_error("no stock of " + std::to_string(kinds) + " kinds");
    // The first call installs the platform, so it comes before the window, whose construction may
    // already ask something.
    Silent();
    form = std::make_unique<TMainF>(lines, dir.path());
    form->ShowCentred();
    Repaint();
    loaded = lines.packed();
    editList = JoinMemoText(DecodeEditListFile(ReadStockFile(EditListPath(kinds))));
}

Session::~Session() = default;

int Session::Middle() const {
    // Counts the entries shown now: 5 give index 2, an empty list gives 0.
    return Ui(*form).CzesciLB->Count() / 2;
}

bool Session::Restore() {
    // Lines are compared by index, which needs equal counts; after an insert or removal the whole
    // snapshot goes back.
    if (lines.size() != loaded.size()) {
        lines.assign(loaded);
        return true;
    }
    bool differed = false;
    for (size_t i = 0; i < loaded.size(); ++i) {
        if (lines[i] == loaded[i]) continue;
        lines.replace(i, loaded[i]);
        differed = true;
    }
    return differed;
}

void Session::Reset() {
    Restore();
    // Keeps textChanged from reaching its slots; the list is refreshed once, below.
    Ui(*form).SzukajE->blockSignals(true);
    Ui(*form).SzukajE->clear();
    Ui(*form).SzukajE->blockSignals(false);
    Ui(*form).StanIloscM->clear();
    form->RefreshKindList();
    form->ShowKindInfo();
    Repaint();
    // What the window builds beside the shown list is ready, as it is by the
    // time a user acts.
    lines.Search();
}

namespace {
std::unique_ptr<Session>& Current() {
    static std::unique_ptr<Session> session;
    return session;
}
} // namespace

Session& SessionFor(int kinds) {
    std::unique_ptr<Session>& session = Current();
    if (!session || session->kinds != kinds) {
        // Ends the old session first, or both windows would exist while the new one is built.
        session.reset();
        session = std::make_unique<Session>(kinds);
    }
    return *session;
}

void EndSession() {
    Current().reset();
}

} // namespace wm::bench
