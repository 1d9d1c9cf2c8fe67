/*
 * Shows stock names in a single-selection list and reports the user's choices through Clicked and
 * DoubleClicked. Entries are kept as encoded byte strings in the model and turned into Unicode
 * only when a row is drawn. Changes made by code run with fromCode_ set, so that they don't come
 * back as clicks.
 */
#include "app/ui/KindListBox.h"

#include "app/collation.h"
#include "store/codepage.h"

#include <QMouseEvent>

namespace wm {

int KindListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant KindListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    return ToUnicode(entries_[static_cast<size_t>(index.row())]);
}

void KindListModel::SetSorted(std::vector<std::string> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

KindListBox::KindListBox(QWidget* parent) : QListView(parent), model_(new KindListModel(this)) {
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    // Must follow setModel, which gives the view a new selection model. Arrow keys move the
    // current row too, so they also emit Clicked.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!fromCode_) emit Clicked();
    });
}

void KindListBox::SetEntries(std::vector<std::string> entries) {
    SortKindNames(entries);
    SetSortedEntries(std::move(entries));
}

// The entries must already be in order; nothing here checks or sorts them.
void KindListBox::SetSortedEntries(std::vector<std::string> entries) {
    fromCode_ = true;
    model_->SetSorted(std::move(entries));
    fromCode_ = false;
}

void KindListBox::Clear() {
    SetSortedEntries({});
}

int KindListBox::Count() const {
    return model_->rowCount();
}

int KindListBox::ItemIndex() const {
    const QModelIndex current = selectionModel()->currentIndex();
    // A current row that isn't selected counts as no choice.
    if (!current.isValid() || !selectionModel()->isSelected(current)) return -1;
    return current.row();
}

void KindListBox::SetItemIndex(int index) {
    fromCode_ = true;
    // Any index out of range removes the selection: with 3 entries, both -1 and 3 do.
    if (index < 0 || index >= Count()) {
        selectionModel()->clear();
    } else {
        selectionModel()->setCurrentIndex(model_->index(index),
                                          QItemSelectionModel::ClearAndSelect);
    }
    fromCode_ = false;
}

const std::string& KindListBox::Item(int index) const {
    return model_->Entries().at(static_cast<size_t>(index));
}

void KindListBox::mousePressEvent(QMouseEvent* event) {
    // Read before the base class moves the selection. With row 3 selected, a press on row 5 gives
    // 3 and 5, and currentChanged alone reports it.
    const int before = ItemIndex();
    QListView::mousePressEvent(event);
    // A click on the entry already selected selects it again.
    const int after = ItemIndex();
    if (after >= 0 && after == before && event->button() == Qt::LeftButton) emit Clicked();
}

void KindListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) emit DoubleClicked();
}

void SortKindNames(std::vector<std::string>& names) {
    const KindCollation& collation = KindCollation::Instance();
    // Names that compare equal keep their incoming order.
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return collation.Compare(a, b) < 0;
    });
}

} // namespace wm
