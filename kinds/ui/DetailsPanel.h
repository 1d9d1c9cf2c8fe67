#pragma once
#include "widgets/Panel.h"

#include <QStringList>
#include <string>
#include <string_view>

class QLabel;
class QPlainTextEdit;

namespace wm {

struct KindTotals;

// The details of the selected kind (OpisP): its name, counts, price,
// description and, when asked for, the stock's totals.
class DetailsPanel : public Panel {
    Q_OBJECT
public:
    explicit DetailsPanel(QWidget* parent);

    void Clear();
    // Shows the kind's line; its description comes decoded, once for both
    // memos. With an unreadable value the lines read so far stay shown.
    void ShowKind(std::string_view line, const QString& description, const KindTotals* totals);

signals:
    // The user clicked the memo, which only shows text.
    void Clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFrame* Bevel1;
    QLabel* Label6;
    QPlainTextEdit* InfoM;
};

} // namespace wm
