#include "app/ui/KindListBox.h"
#include "app/ui/MainForm.h"
#include "kinds/kindinfo.h"
#include "store/codepage.h"
#include "store/tagged.h"
#include "widgets/Memo.h"

#include <QLineEdit>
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

std::optional<TMainF::SelectedKind> TMainF::FindSelectedKind() const {
    const int selected = CzesciLB->ItemIndex();
    if (selected < 0) return std::nullopt;
    std::string entry = CzesciLB->Item(selected);
    // A hand-edited name with blanks at its ends finds no line.
    const int index = FindKindIndex(StockLines, entry);
    if (index < 0) return std::nullopt;
    return SelectedKind{std::move(entry), static_cast<size_t>(index)};
}

void TMainF::ShowKindInfo() {
    InfoM->clear();
    const std::optional<SelectedKind> selected = FindSelectedKind();
    if (!selected) return;
    const std::string& line = StockLines[selected->index];
    const QString decoded = ToUnicode(TagValue(line, 'o'));
    std::vector<std::string> memo;
    size_t descriptionLine = 0;
    try {
        AppendKindInfo(line, ShowStats ? &StockLines.Totals() : nullptr, memo, &descriptionLine);
    } catch (...) {
        SetMemoLines(InfoM, InfoLines(memo, descriptionLine, decoded));
        throw;
    }
    SetMemoLines(InfoM, InfoLines(memo, descriptionLine, decoded));
    NazwaRodzajE->setText(ToUnicode(TagValue(line, 'n')));
    SynonimyRodzajE->setText(ToUnicode(TagValue(line, 's')));
    CenaJE->setText(ToUnicode(TagValue(line, 'c')));
    OpisRodzajM->clear();
    // The value followed by one line break: one line, also when it is empty.
    SetMemoLinesWhenShown(OpisRodzajM, {decoded, QString()});
}

void TMainF::CzesciLBClick() {
    ShowKindInfo();
}

void TMainF::InfoMClick() {
    CzesciLB->setFocus();
}

} // namespace wm
