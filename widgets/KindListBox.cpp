/*
 * Shows a single-selection list of names in rows of 16 pixels and tells the program what the user
 * picked in it. The model reads its names either from a catalogue by line number or from a store
 * of its own, and each setter switches wholly to one of the two inside a model reset. The view
 * finds every position by arithmetic on the row height and the scroll offset, so it paints and
 * hits rows without measuring the others. User events run through ByUser, which raises Clicked
 * once the selection has settled, while changes made by the setters stay silent. Selection and
 * focus changes are also passed on to assistive technology.
 */
#include "widgets/KindListBox.h"

#include "catalogue/kindorder.h"
#include "store/codepage.h"
#include "store/errors.h"
#include "widgets/KindListAccessible.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace wm {
namespace {

// Takes a signed number so that the message can name a negative index as the caller gave it.
[[noreturn]] void NoEntry(qsizetype index) {
    throw WarmelioError("Lista elementów nie ma pozycji o numerze " + std::to_string(index));
}

// Rows of a fixed 16 pixels, whatever the font.
constexpr int RowHeight = 16;

// The view places its rows by RowHeight without asking the delegate; the delegate reports the same
// height so that code which asks for a size hint gets an answer that agrees with the painting.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), RowHeight};
    }
};

} // namespace

// An entry has no children, so a valid parent has no rows; only the root holds the list.
int KindListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Count());
}

// What a row shows is not always its name: the name is cut and may carry a mark. Code that needs
// the name itself takes it from Entry or Item, which give it whole. With names that came without a
// catalogue there is no minimum to read, so those rows are never marked.
QVariant KindListModel::data(const QModelIndex& index, int role) const {
    if ((role != Qt::DisplayRole && role != Qt::AccessibleDescriptionRole) || !index.isValid() ||
        index.row() >= rowCount())
        return {};
    const auto row = static_cast<size_t>(index.row());
    // Read for the rows in sight only, so it costs nothing for the rest.
    const bool below = catalogue_ && MinimumOfLine((*catalogue_)[rows_[row]]).below;
    if (role == Qt::AccessibleDescriptionRole)
        return below ? QStringLiteral("Poniżej minimum: do uzupełnienia") : QString();
    // A row shows far fewer characters than this, and cuts the rest with an
    // ellipsis; Qt would measure a name of megabytes whole at every paint.
    constexpr size_t shown = 1024;
    // The cut comes before the conversion, so that a huge name is not converted whole either.
    const QString name = ToUnicode(Entry(row).substr(0, shown));
    // A mark seen without colour, after the name so that the name still
    // begins the row.
    return below ? name + QStringLiteral(" \u25BC") : name;
}

// The view returned points into the catalogue or into the model's own store, so it must not be
// kept past the next change of the rows; Item makes a copy for that reason.
std::string_view KindListModel::Entry(size_t index) const {
    if (index >= Count()) NoEntry(static_cast<qsizetype>(index));
    return catalogue_ ? catalogue_->Name(rows_[index]) : entries_.At(index);
}

// Keeps a pointer to the catalogue, not a copy: the catalogue must outlive these rows, and each
// number in rows must stay a valid line of it. After lines are added, removed or moved, the rows
// have to be set again.
void KindListModel::SetRows(const Catalogue& catalogue, std::vector<uint32_t> rows) {
    // Announces the reset while the old rows can still be read, since the accessible entries are
    // ended at this signal and may be asked for once more.
    beginResetModel();
    entries_.Clear(0);
    catalogue_ = &catalogue;
    rows_ = std::move(rows);
    endResetModel();
}

// Copies the names, so the views need to last only for this call. They must not point into this
// model's own entries, which are cleared before the copying.
void KindListModel::SetSorted(const std::vector<std::string_view>& names) {
    beginResetModel();
    catalogue_ = nullptr;
    rows_ = {};
    // Adds up the lengths first, so that the bytes of all names are reserved at once rather than
    // grown name by name.
    size_t total = 0;
    for (const std::string_view name : names)
        total += name.size();
    entries_.Clear(names.size());
    entries_.Bytes().reserve(total);
    for (const std::string_view name : names)
        entries_.Add(name);
    endResetModel();
}

KindListBox::KindListBox(QWidget* parent)
    : QAbstractItemView(parent), model_(new KindListModel(this)) {
    // The factory has to be in place before anything asks for this list's accessible interface, or
    // Qt would answer with its general one.
    InstallKindListAccessibility();
    setModel(model_);
    setItemDelegate(new RowDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Connected after setModel, which gives the view a new selection model; a later setModel would
    // leave this connection on the old one.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (fromCode_) return;
        // A mouse press moves the current entry before it selects it.
        if (inUserEvent_)
            changedByUser_ = true;
        else
            emit Clicked();
    });
}

// The one setter that sorts; the others show the names or rows in the order given.
void KindListBox::SetEntries(std::vector<std::string> entries) {
    SortKindNames(entries);
    SetSortedEntries(std::move(entries));
}

void KindListBox::SetSortedEntries(std::vector<std::string> entries) {
    SetSortedNames(std::vector<std::string_view>(entries.begin(), entries.end()));
}

// The reset drops the selection and the current entry, and fromCode_ keeps that from being taken
// for a choice by the user.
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

// The current entry counts only while it is selected too; otherwise the answer is -1, as for an
// empty list.
int KindListBox::ItemIndex() const {
    const QModelIndex current = selectionModel()->currentIndex();
    if (!current.isValid() || !selectionModel()->isSelected(current)) return -1;
    return current.row();
}

// An index outside the list, such as -1, clears both the selection and the current entry. Either
// way Clicked is not raised, so a caller that needs its effects has to bring them about itself.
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
    // Checked before the cast, which would turn -1 into a huge number and put that in the message.
    if (index < 0) NoEntry(index);
    return std::string(model_->Entry(static_cast<size_t>(index)));
}

// Runs Qt's handling of one event and holds Clicked back until it is done, so that a handler finds
// the new entry through ItemIndex. However often the current entry moves within the event, Clicked
// comes once, and not at all if nothing is selected at the end. The result tells whether the
// current entry moved, which lets mousePressEvent avoid a second Clicked.
template <class F> bool KindListBox::ByUser(F&& handle) {
    inUserEvent_ = true;
    changedByUser_ = false;
    handle();
    inUserEvent_ = false;
    // Both flags are settled before the signal, so that a handler which changes the list starts
    // from a clear state.
    const bool changed = changedByUser_;
    changedByUser_ = false;
    if (changed && ItemIndex() >= 0) emit Clicked();
    return changed;
}

void KindListBox::mousePressEvent(QMouseEvent* event) {
    const bool changed = ByUser([&] { QAbstractItemView::mousePressEvent(event); });
    // A press on the entry that is current already selects it again, and
    // that is a selection by the user too.
    if (!changed && event->button() == Qt::LeftButton &&
        indexAt(event->position().toPoint()).isValid() && ItemIndex() >= 0)
        emit Clicked();
}

void KindListBox::mouseMoveEvent(QMouseEvent* event) {
    ByUser([&] { QAbstractItemView::mouseMoveEvent(event); });
}

void KindListBox::mouseReleaseEvent(QMouseEvent* event) {
    ByUser([&] { QAbstractItemView::mouseReleaseEvent(event); });
}

void KindListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    ByUser([&] { QAbstractItemView::mouseDoubleClickEvent(event); });
    // Raised wherever the left button double-clicks, on the space below the last entry too;
    // FindSelectedKind answers with nothing when no entry is selected.
    if (event->button() == Qt::LeftButton) emit DoubleClicked();
}

// A key that leaves the current entry where it is, such as Down on the last row, raises no
// Clicked.
void KindListBox::keyPressEvent(QKeyEvent* event) {
    ByUser([&] { QAbstractItemView::keyPressEvent(event); });
}

QItemSelectionModel::SelectionFlags KindListBox::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const {
    // Ctrl with a click or a key would deselect the entry; a list box of one
    // selection keeps it.
    const auto flags = QAbstractItemView::selectionCommand(index, event);
    return flags.testFlag(QItemSelectionModel::Deselect) ? QItemSelectionModel::NoUpdate : flags;
}

// What Qt's list view tells assistive technology, and the entry's focus when
// the list gains it. One entry at most is selected, so a change of the
// selection is one range of one row each way.
void KindListBox::AnnounceCurrent() {
    const QModelIndex current = currentIndex();
    if (current.isValid() && hasFocus()) AnnounceEntry(*this, QAccessible::Focus, current.row());
}

void KindListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QAbstractItemView::currentChanged(current, previous);
    AnnounceCurrent();
}

void KindListBox::focusInEvent(QFocusEvent* event) {
    QAbstractItemView::focusInEvent(event);
    // Qt announces the list itself once the focus has arrived, which would
    // leave a reader on the list rather than on its entry.
    if (QAccessible::isActive())
        QMetaObject::invokeMethod(
            this, [this] { AnnounceCurrent(); }, Qt::QueuedConnection);
}

void KindListBox::selectionChanged(const QItemSelection& selected,
                                   const QItemSelection& deselected) {
    QAbstractItemView::selectionChanged(selected, deselected);
    if (!deselected.isEmpty())
        AnnounceEntry(*this, QAccessible::SelectionRemove, deselected.first().top());
    if (!selected.isEmpty())
        AnnounceEntry(*this, QAccessible::SelectionAdd, selected.first().top());
}

// ---- The view: rows of one height, from the first entry down -------------------

void KindListBox::reset() {
    // The hovered row is kept as a number, which after a reset would light up whichever new entry
    // took that place.
    hoverRow_ = -1;
    QAbstractItemView::reset();
}

// Counts whole rows only: a height of 100 gives 6. It is at least 1, so that paging still moves in
// a very low window.
int KindListBox::RowsInSight() const {
    return std::max(1, viewport()->height() / RowHeight);
}

// The rows touched by a span of pixels counted from the top of the first entry, both ends
// included: 20 to 50 gives rows 1 to 3. When there are none, first is greater than last, and
// callers must test for that. A negative bottom is handled apart because -5 / 16 is 0 in C++ and
// would name the first row.
std::pair<int, int> KindListBox::RowsBetween(int top, int bottom) const {
    const int first = top < 0 ? 0 : top / RowHeight;
    const int last = bottom < 0 ? -1 : std::min(Count() - 1, bottom / RowHeight);
    return {first, last};
}

int KindListBox::horizontalOffset() const {
    return horizontalScrollBar()->value();
}

// In pixels in both scroll modes: per item the bar counts rows, so a value of 3 means 48.
int KindListBox::verticalOffset() const {
    const int value = verticalScrollBar()->value();
    return PerItem() ? value * RowHeight : value;
}

bool KindListBox::isIndexHidden(const QModelIndex&) const {
    return false;
}

// In viewport coordinates, so a row scrolled out of sight gets a place outside the viewport, not
// an empty rectangle: with an offset of 48, row 5 starts at 32 and row 1 at -32.
QRect KindListBox::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != model_ || index.row() >= Count()) return {};
    return {-horizontalOffset(), index.row() * RowHeight - verticalOffset(), viewport()->width(),
            RowHeight};
}

QModelIndex KindListBox::indexAt(const QPoint& point) const {
    const int y = point.y() + verticalOffset();
    // A negative y is refused before the division, which would round it towards row 0.
    if (y < 0 || y / RowHeight >= Count()) return {};
    const QModelIndex index = model_->index(y / RowHeight);
    return visualRect(index).contains(point) ? index : QModelIndex();
}

void KindListBox::scrollTo(const QModelIndex& index, ScrollHint hint) {
    const QRect rect = visualRect(index);
    if (!rect.isValid()) return;
    const QRect area = viewport()->rect();
    if (hint == EnsureVisible && area.contains(rect)) {
        viewport()->update(rect);
        return;
    }
    // Both are worked out before hint changes, since each tests for EnsureVisible. In a viewport
    // lower than a row both can hold, and the bottom then wins.
    const bool above = hint == EnsureVisible && rect.top() < area.top();
    const bool below = hint == EnsureVisible && rect.bottom() > area.bottom();
    if (above) hint = PositionAtTop;
    if (below) hint = PositionAtBottom;
    QScrollBar* bar = verticalScrollBar();
    const int row = index.row();
    const int top = row * RowHeight;
    switch (hint) {
    case PositionAtTop:
        bar->setValue(PerItem() ? row : top);
        break;
    case PositionAtBottom:
        // With a height of 100 and row 10, the bar goes to 10 - 6 + 1 = 5 per item, showing rows 5
        // to 10, or to 160 + 16 - 100 = 76 in pixels. The bar itself limits a value outside its
        // range.
        bar->setValue(PerItem() ? row - RowsInSight() + 1 : top + RowHeight - area.height());
        break;
    case PositionAtCenter:
        bar->setValue(PerItem() ? row - RowsInSight() / 2
                                : top + RowHeight / 2 - area.height() / 2);
        break;
    case EnsureVisible:
        break;
    }
}

QModelIndex KindListBox::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
    const int count = Count();
    if (count == 0) return {};
    const QModelIndex current = currentIndex();
    // With no current entry, any movement key starts at the first row.
    if (!current.isValid()) return model_->index(0);
    const int row = current.row();
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        return model_->index(std::max(row - 1, 0));
    case MoveDown:
    case MoveNext:
        return model_->index(std::min(row + 1, count - 1));
    // A page keeps the row it leaves in sight.
    case MovePageUp:
        // With 6 rows in sight a page moves by 5, so from row 10 to 5 or 15; the inner limit of 1
        // keeps the key working where a single row fits.
        return model_->index(std::max(row - std::max(RowsInSight() - 1, 1), 0));
    case MovePageDown:
        return model_->index(std::min(row + std::max(RowsInSight() - 1, 1), count - 1));
    case MoveHome:
        return model_->index(0);
    case MoveEnd:
        return model_->index(count - 1);
    case MoveLeft:
    case MoveRight:
        break;
    }
    return current;
}

// The rectangle is in viewport coordinates, hence the offset. If it touches no row, the empty
// selection is still passed on, so that a command that clears does so.
void KindListBox::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    const auto [first, last] =
        RowsBetween(rect.top() + verticalOffset(), rect.bottom() + verticalOffset());
    QItemSelection selection;
    if (first <= last) selection.select(model_->index(first), model_->index(last));
    selectionModel()->select(selection, command);
}

QRegion KindListBox::visualRegionForSelection(const QItemSelection& selection) const {
    // Only what is in sight needs painting again.
    const auto [first, last] =
        RowsBetween(verticalOffset(), verticalOffset() + viewport()->height() - 1);
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        const int top = std::max(range.top(), first);
        const int bottom = std::min(range.bottom(), last);
        // The rows of a range adjoin and are equally wide, so uniting the first with the last
        // covers those between.
        if (top <= bottom)
            region += visualRect(model_->index(top)).united(visualRect(model_->index(bottom)));
    }
    return region;
}

void KindListBox::initViewItemOption(QStyleOptionViewItem* option) const {
    QAbstractItemView::initViewItemOption(option);
    // Done after Qt's own setup, which fills in a decoration size that this one replaces.
    if (!iconSize().isValid()) {
        const int size = style()->pixelMetric(QStyle::PM_ListViewIconSize, nullptr, this);
        option->decorationSize = QSize(size, size);
    }
    option->decorationPosition = QStyleOptionViewItem::Left;
}

void KindListBox::updateGeometries() {
    const int count = Count();
    QScrollBar* vertical = verticalScrollBar();
    // Names wider than the list end in an ellipsis; it never scrolls aside.
    horizontalScrollBar()->setRange(0, 0);
    if (count == 0 || geometry().isEmpty()) {
        vertical->setRange(0, 0);
    } else {
        const int height = viewport()->height();
        // For 10 rows in a height of 100, 160 is over. Per item the page is 6 and the bar runs
        // from 0 to 4, where rows 4 to 9 fill the view; in pixels it runs from 0 to 60.
        const bool over = int64_t{count} * RowHeight > height;
        if (PerItem()) {
            // A list that fits has a page one longer than itself, as Qt's
            // list view gives it.
            const int page = over ? height / RowHeight : count + 1;
            vertical->setSingleStep(1);
            vertical->setPageStep(page);
            vertical->setRange(0, std::max(0, count - page));
        } else {
            vertical->setSingleStep(RowHeight);
            vertical->setPageStep(height);
            vertical->setRange(0, over ? count * RowHeight - height : 0);
        }
    }
    QAbstractItemView::updateGeometries();
}

// The bar's change comes in its own units, so per item a step of 1 is passed on as 16 pixels.
void KindListBox::scrollContentsBy(int dx, int dy) {
    QAbstractItemView::scrollContentsBy(dx, PerItem() ? dy * RowHeight : dy);
}

bool KindListBox::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // Over empty space indexAt gives an invalid index, whose row is -1, the same value as for
        // no hover. The row is set before Qt handles the event, so the repaint that follows sees
        // the new one.
        hoverRow_ = indexAt(static_cast<QHoverEvent*>(event)->position().toPoint()).row();
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        hoverRow_ = -1;
        break;
    default:
        break;
    }
    return QAbstractItemView::viewportEvent(event);
}

void KindListBox::paintEvent(QPaintEvent* event) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter painter(viewport());
    const QRect area = event->rect();
    const auto [first, last] =
        RowsBetween(area.top() + verticalOffset(), area.bottom() + verticalOffset());
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QStyle::State state = option.state;
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model_->index(row);
        option.rect = visualRect(index);
        // One option serves all rows, so its state starts afresh for each; otherwise the selected
        // or focused look would carry over to the rows below.
        option.state = state;
        if (selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
        if (state & QStyle::State_Enabled) option.palette.setCurrentColorGroup(QPalette::Normal);
        if (focus && index == current) option.state |= QStyle::State_HasFocus;
        option.state.setFlag(QStyle::State_MouseOver, row == hoverRow_);
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

// The row in the list is not the line in the stock, as the list may show only some lines or
// another order, so the line is looked up by the entry's whole name. Nothing is returned when no
// entry is selected or the name is not found, and both are tested before the cast to an unsigned
// index.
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
