/*
 * Shows a kind's details in a read-only memo. ShowKind has AppendKindInfo build the lines in the
 * code page, and InfoLines decodes them and puts the ready description into the line left empty
 * for it. Mouse presses on the memo pass through eventFilter and leave the panel as the Clicked
 * signal.
 */
#include "kinds/ui/DetailsPanel.h"

#include "kinds/kindinfo.h"
#include "store/codepage.h"
#include "widgets/Controls.h"
#include "widgets/Memo.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>

namespace wm {
namespace {

// The details' lines, the description decoded once for both memos and
// shared, not copied, in its line.
QStringList InfoLines(const std::vector<std::string>& lines, size_t descriptionLine,
                      const QString& decoded) {
    QStringList text;
    text.reserve(static_cast<qsizetype>(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i)
        text.push_back(i == descriptionLine ? decoded : ToUnicode(lines[i]));
    return text;
}

} // namespace

DetailsPanel::DetailsPanel(QWidget* parent)
    : Panel(parent, "OpisP", 305, false, PanelId::Details), Bevel1(Bevel(this, "Bevel1")),
      Label6(Label(this, "Label6", "Opis Elementu:", 15, 12, 278, 16, true)),
      InfoM(Edit<QPlainTextEdit>(this, "InfoM", 5, 40, 300, 259)) {
    NameByLabel(InfoM, Label6);
    InfoM->setReadOnly(true);
    InfoM->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    InfoM->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A QPlainTextEdit gets its mouse events on the viewport, so a filter on InfoM itself would
    // miss the clicks.
    InfoM->viewport()->installEventFilter(this);
}

void DetailsPanel::Clear() {
    InfoM->clear();
}

void DetailsPanel::ShowKind(std::string_view line, const QString& description,
                            const KindTotals* totals) {
    std::vector<std::string> memo;
    size_t descriptionLine = 0;
    try {
        AppendKindInfo(line, totals, memo, &descriptionLine);
    } catch (...) {
        // If the throw came before the description, descriptionLine is npos and every line is
        // decoded as it stands.
        SetMemoLines(InfoM, InfoLines(memo, descriptionLine, description));
        throw;
    }
    SetMemoLines(InfoM, InfoLines(memo, descriptionLine, description));
}

bool DetailsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && watched == InfoM->viewport()) emit Clicked();
    // The press is reported but not consumed here; the base class decides whether it goes on to
    // the memo.
    return Panel::eventFilter(watched, event);
}

} // namespace wm
