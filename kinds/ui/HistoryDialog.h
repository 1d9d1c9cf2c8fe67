#pragma once
#include "store/journal.h"

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QToolButton;
class QTreeWidget;

namespace wm {

// The history of the selected kind, newest first: when, what, how many
// pieces, what for, and what a modification changed. A text typed into the
// search field lists instead the entries of every kind whose note holds it,
// so that "zegar" shows what a project used.
class THistoriaF : public QDialog {
    Q_OBJECT
public:
    // The entries oldest first, as the journal and the unsaved changes give
    // them; kindName is the selected kind's, Windows-1250, empty for none.
    THistoriaF(std::vector<HistoryEntry> entries, std::string kindName, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceControls();
    void ShowEntries();

    const std::vector<HistoryEntry> entries_;
    const std::string kindName_;

    QLabel* HistoriaL = nullptr;
    QTreeWidget* HistoriaLV = nullptr;
    QLabel* SzukajNotatkiL = nullptr;
    QLineEdit* SzukajNotatkiE = nullptr;
    QToolButton* HistoriaOK = nullptr;
};

// What a modification changed, as the history view shows it: "cena: 0,1 →
// 0,2; nazwa: „NE555” → „NE556”".
QString ChangesText(const HistoryEntry& entry);

} // namespace wm
