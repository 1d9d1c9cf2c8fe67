#include "widgets/KindListBox.h"

#include "catalogue/kindorder.h"
#include "store/codepage.h"
#include "store/errors.h"

#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace wm {
namespace {

[[noreturn]] void NoEntry(qsizetype index) {
    throw WarmelioError("Lista elementów nie ma pozycji o numerze " + std::to_string(index));
}

// Rows of a fixed 16 pixels, whatever the font.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 16};
    }
};

} // namespace

int KindListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Count());
}

QVariant KindListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    // A row shows far fewer characters than this, and cuts the rest with an
    // ellipsis; Qt would measure a name of megabytes whole at every paint.
    constexpr size_t Shown = 1024;
    const std::string_view entry = Entry(static_cast<size_t>(index.row()));
    return ToUnicode(entry.substr(0, Shown));
}

std::string_view KindListModel::Entry(size_t index) const {
    if (index >= Count()) NoEntry(static_cast<qsizetype>(index));
    return catalogue_ ? catalogue_->Name(rows_[index]) : entries_.At(index);
}

void KindListModel::SetRows(const Catalogue& catalogue, std::vector<uint32_t> rows) {
    beginResetModel();
    entries_.Clear(0);
    catalogue_ = &catalogue;
    rows_ = std::move(rows);
    endResetModel();
}

void KindListModel::SetSorted(const std::vector<std::string_view>& names) {
    beginResetModel();
    catalogue_ = nullptr;
    rows_ = {};
    size_t total = 0;
    for (const std::string_view name : names)
        total += name.size();
    entries_.Clear(names.size());
    entries_.Bytes().reserve(total);
    for (const std::string_view name : names)
        entries_.Add(name);
    endResetModel();
}

KindListBox::KindListBox(QWidget* parent) : QListView(parent), model_(new KindListModel(this)) {
    setModel(model_);
    setItemDelegate(new RowDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (fromCode_) return;
        // A mouse press moves the current entry before it selects it.
        if (inUserEvent_)
            changedByUser_ = true;
        else
            emit Clicked();
    });
}

void KindListBox::SetEntries(std::vector<std::string> entries) {
    SortKindNames(entries);
    SetSortedEntries(std::move(entries));
}

void KindListBox::SetSortedEntries(std::vector<std::string> entries) {
    SetSortedNames(std::vector<std::string_view>(entries.begin(), entries.end()));
}

void KindListBox::SetSortedNames(const std::vector<std::string_view>& names) {
    fromCode_ = true;
    model_->SetSorted(names);
    fromCode_ = false;
}

void KindListBox::SetSortedRows(const Catalogue& catalogue, std::vector<uint32_t> rows) {
    fromCode_ = true;
    model_->SetRows(catalogue, std::move(rows));
    fromCode_ = false;
}

void KindListBox::Clear() {
    SetSortedNames({});
}

int KindListBox::Count() const {
    return model_->rowCount();
}

int KindListBox::ItemIndex() const {
    const QModelIndex current = selectionModel()->currentIndex();
    if (!current.isValid() || !selectionModel()->isSelected(current)) return -1;
    return current.row();
}

void KindListBox::SetItemIndex(int index) {
    fromCode_ = true;
    if (index < 0 || index >= Count()) {
        selectionModel()->clear();
    } else {
        selectionModel()->setCurrentIndex(model_->index(index),
                                          QItemSelectionModel::ClearAndSelect);
    }
    fromCode_ = false;
}

std::string KindListBox::Item(int index) const {
    if (index < 0) NoEntry(index);
    return std::string(model_->Entry(static_cast<size_t>(index)));
}

template <class F> bool KindListBox::ByUser(F&& handle) {
    inUserEvent_ = true;
    changedByUser_ = false;
    handle();
    inUserEvent_ = false;
    const bool changed = changedByUser_;
    changedByUser_ = false;
    if (changed && ItemIndex() >= 0) emit Clicked();
    return changed;
}

void KindListBox::mousePressEvent(QMouseEvent* event) {
    const bool changed = ByUser([&] { QListView::mousePressEvent(event); });
    // A press on the entry that is current already selects it again, and
    // that is a selection by the user too.
    if (!changed && event->button() == Qt::LeftButton &&
        indexAt(event->position().toPoint()).isValid() && ItemIndex() >= 0)
        emit Clicked();
}

void KindListBox::mouseMoveEvent(QMouseEvent* event) {
    ByUser([&] { QListView::mouseMoveEvent(event); });
}

void KindListBox::mouseReleaseEvent(QMouseEvent* event) {
    ByUser([&] { QListView::mouseReleaseEvent(event); });
}

void KindListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    ByUser([&] { QListView::mouseDoubleClickEvent(event); });
    if (event->button() == Qt::LeftButton) emit DoubleClicked();
}

void KindListBox::keyPressEvent(QKeyEvent* event) {
    ByUser([&] { QListView::keyPressEvent(event); });
}

QItemSelectionModel::SelectionFlags KindListBox::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const {
    // Ctrl with a click or a key would deselect the entry; a list box of one
    // selection keeps it.
    const auto flags = QListView::selectionCommand(index, event);
    return flags.testFlag(QItemSelectionModel::Deselect) ? QItemSelectionModel::NoUpdate : flags;
}

std::optional<SelectedKind> FindSelectedKind(const KindListBox& list, const Catalogue& stock) {
    const int selected = list.ItemIndex();
    if (selected < 0) return std::nullopt;
    std::string entry = list.Item(selected);
    // A hand-edited name with blanks at its ends finds no line.
    const int index = FindKindIndex(stock, entry);
    if (index < 0) return std::nullopt;
    return SelectedKind{std::move(entry), static_cast<size_t>(index)};
}

} // namespace wm
