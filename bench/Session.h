#pragma once
#include "SilentPlatform.h"
#include "app/ui/MainForm.h"
#include "store/stocklines.h"

#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace wm::bench {

// Where run.sh put the stocks: DIR/stock-N/Warmelio.wlx and the edit list
// DIR/editlist-N.txt for each size N.
QString DataDir();
QString StockDir(int kinds);
QString EditListPath(int kinds);

// The main window on a private copy of one stock, so saving leaves the
// generated file alone. One session lives at a time.
class Session {
public:
    explicit Session(int kinds);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The full list with its first kind shown, no search text, the panels'
    // memo empty: the state after start-up.
    void Reset();
    // Puts back the stock lines as loaded, rewriting only the lines that
    // differ, as the user's own edits would; false when none differed.
    bool Restore();
    // The middle entry of the full list.
    int Middle() const;

    int kinds;
    QTemporaryDir dir;
    Catalogue lines;
    std::unique_ptr<TMainF> form;
    PackedLines loaded;
    QString editList;
};

Session& SessionFor(int kinds);
void EndSession();
SilentPlatform& Silent();

// Lets the window handle what the operation left pending (the repaint).
void Repaint();

// Seconds taken by the call and the repaint after it: what the user waits for.
template <class F> double Timed(F&& operation) {
    const auto start = std::chrono::steady_clock::now();
    operation();
    Repaint();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace wm::bench
