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

// The details joined by line feeds. The description is decoded once for both
// memos: a line that holds its bytes takes the decoded text. Each byte of
// the code page is one character, which sizes the text in advance.
QString InfoText(const std::vector<std::string>& lines, std::string_view description,
                 const QString& decoded) {
    qsizetype size = 0;
    for (const auto& line : lines)
        size += static_cast<qsizetype>(line.size()) + 1;
    QString text;
    text.reserve(size);
    for (const auto& line : lines) {
        if (&line != &lines.front()) text += '\n';
        text += line == description ? decoded : ToUnicode(line);
    }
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
    const std::string line = StockLines[selected->index];
    const std::string_view description = TagValue(line, 'o');
    const QString decoded = ToUnicode(description);
    std::vector<std::string> memo;
    try {
        AppendKindInfo(line, ShowStats ? static_cast<const KindTotals*>(this) : nullptr, memo);
    } catch (...) {
        SetMemoText(InfoM, InfoText(memo, description, decoded));
        throw;
    }
    SetMemoText(InfoM, InfoText(memo, description, decoded));
    NazwaRodzajE->setText(ToUnicode(TagValue(line, 'n')));
    SynonimyRodzajE->setText(ToUnicode(TagValue(line, 's')));
    CenaJE->setText(ToUnicode(TagValue(line, 'c')));
    OpisRodzajM->clear();
    // The value followed by one line break: one line, also when it is empty.
    SetMemoTextWhenShown(OpisRodzajM, decoded + '\n');
}

void TMainF::CzesciLBClick() {
    ShowKindInfo();
}

void TMainF::InfoMClick() {
    CzesciLB->setFocus();
}

} // namespace wm
