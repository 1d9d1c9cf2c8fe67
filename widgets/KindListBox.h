#pragma once
#include "catalogue/catalogue.h"
#include "store/packedtexts.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wm {

// The entries of the kind list: Windows-1250 names in sorted order, either
// kept here or shown through the catalogue's lines by their indices, so that
// a list of a million kinds copies no name. A kind shown through its line
// that has fewer pieces than its minimum shows a mark after its name, which
// Entry, the name, does not hold.
class KindListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Replaces the entries with the names in this order.
    void SetSorted(const std::vector<std::string_view>& names);
    // Replaces the entries with the names of these lines, in this order.
    void SetRows(const Catalogue& catalogue, std::vector<uint32_t> rows);
    size_t Count() const { return catalogue_ ? rows_.size() : entries_.Count(); }
    std::string_view Entry(size_t index) const;

private:
    PackedTexts entries_;
    const Catalogue* catalogue_ = nullptr;
    std::vector<uint32_t> rows_;
};

// The sorted kind list. Entries are handed over whole and sorted once by the
// collation of the user's language; selection set from code raises no click.
// It looks and moves as a one-column list view of rows of a fixed height, but
// lays out nothing per row: a list of a million kinds is filled again at
// every keystroke of a search, and only the rows in sight cost anything.
class KindListBox : public QAbstractItemView {
    Q_OBJECT
public:
    explicit KindListBox(QWidget* parent = nullptr);

    // Replaces all entries; none is selected afterwards.
    void SetEntries(std::vector<std::string> entries);
    // Replaces all entries with ones already in sorted order.
    void SetSortedEntries(std::vector<std::string> entries);
    // The same from views, which the list copies.
    void SetSortedNames(const std::vector<std::string_view>& names);
    // The same from the lines of the catalogue in this order, shown through
    // it: the catalogue is filled again before its names change.
    void SetSortedRows(const Catalogue& catalogue, std::vector<uint32_t> rows);
    void Clear();
    int Count() const;
    // The selected entry, -1 when none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // Throws WarmelioError for an index that is no entry's.
    std::string Item(int index) const;

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

signals:
    // The user selected an entry, with the mouse or the keyboard.
    void Clicked();
    void DoubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void initViewItemOption(QStyleOptionViewItem* option) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

protected slots:
    void reset() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

private:
    // Runs the view's own handling of a user's event; a change of the entry
    // that it makes raises Clicked once the selection has followed.
    template <class F> bool ByUser(F&& handle);
    // Tells assistive technology which entry has the focus, if the list has it.
    void AnnounceCurrent();

    bool PerItem() const { return verticalScrollMode() == ScrollPerItem; }
    // The rows that fit wholly in the viewport, at least one.
    int RowsInSight() const;
    // The rows whose pixels, counted from the top of the list, meet [top, bottom].
    std::pair<int, int> RowsBetween(int top, int bottom) const;

    KindListModel* model_;
    int hoverRow_ = -1;
    bool fromCode_ = false;
    bool inUserEvent_ = false;
    bool changedByUser_ = false;
};

// The selected entry and its kind line's index.
struct SelectedKind {
    std::string entry;
    size_t index;
};
// Nothing when no entry is selected or (only with a hand-edited name) its
// line cannot be found.
std::optional<SelectedKind> FindSelectedKind(const KindListBox& list, const Catalogue& stock);

} // namespace wm
