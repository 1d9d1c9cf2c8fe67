#include "widgets/KindListAccessible.h"

#include "widgets/KindListBox.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <unordered_map>
#include <vector>

namespace wm {
namespace {

// An entry of the list, known by its row alone: its text and states are read
// from the list at each question, so an entry asked for costs this object
// and nothing is kept for the others.
class KindRowInterface : public QAccessibleInterface {
public:
    KindRowInterface(KindListBox* list, int row) : list_(list), row_(row) {}
    const KindListBox* List() const { return list_; }
    int Row() const { return row_; }

    bool isValid() const override { return list_ && row_ < list_->Count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        const QAccessibleInterface* list = parent();
        return list ? list->window() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return list_ ? QAccessible::queryAccessibleInterface(list_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString&) override {}

    // The text the row shows, as the list paints it, its mark included; the
    // description says what the mark means.
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        if (t == QAccessible::Name) return Index().data(Qt::DisplayRole).toString();
        if (t == QAccessible::Description)
            return Index().data(Qt::AccessibleDescriptionRole).toString();
        return {};
    }

    QRect rect() const override {
        if (!isValid()) return {};
        const QRect row = list_->visualRect(Index());
        return {list_->viewport()->mapToGlobal(row.topLeft()), row.size()};
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QModelIndex index = Index();
        state.selectable = true;
        state.focusable = true;
        state.selected = list_->selectionModel()->isSelected(index);
        state.focused = list_->hasFocus() && list_->currentIndex() == index;
        state.disabled = !list_->isEnabled();
        state.invisible = !list_->isVisible();
        state.offscreen = !list_->viewport()->rect().intersects(list_->visualRect(index));
        return state;
    }

private:
    QModelIndex Index() const { return list_->model()->index(row_, 0); }

    QPointer<KindListBox> list_;
    const int row_;
};

// The list with its entries as children, made when asked for and kept until
// the entries are replaced, so that a reader may hold on to one meanwhile.
// Every answer costs the same for ten entries as for a million.
class KindListInterface : public QAccessibleWidget {
public:
    explicit KindListInterface(KindListBox* list) : QAccessibleWidget(list, QAccessible::List) {
        // The entries made for the old rows go before the rows change, so
        // that no reader is handed one afterwards.
        QObject::connect(list->model(), &QAbstractItemModel::modelAboutToBeReset, &watch_,
                         [this] { DropRows(true); });
        QObject::connect(list->model(), &QAbstractItemModel::modelReset, &watch_,
                         [this] { AnnounceNewRows(); });
    }
    ~KindListInterface() override { DropRows(false); }
    KindListInterface(const KindListInterface&) = delete;
    KindListInterface& operator=(const KindListInterface&) = delete;

    int childCount() const override { return List()->Count(); }

    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        if (const auto kept = rows_.find(index); kept != rows_.end()) {
            if (QAccessibleInterface* row = QAccessible::accessibleInterface(kept->second))
                return row;
            rows_.erase(kept);
        }
        auto* row = new KindRowInterface(List(), index);
        rows_.emplace(index, QAccessible::registerAccessibleInterface(row));
        return row;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* row = dynamic_cast<const KindRowInterface*>(child);
        return row && row->List() == List() && row->isValid() ? row->Row() : -1;
    }

    // Qt's own answer asks every child for its place.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QWidget* viewport = List()->viewport();
        const QPoint point = viewport->mapFromGlobal(QPoint(x, y));
        if (!viewport->rect().contains(point)) return nullptr;
        const QModelIndex index = List()->indexAt(point);
        return index.isValid() ? child(index.row()) : nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        const QModelIndex current = List()->currentIndex();
        if (List()->hasFocus() && current.isValid()) return child(current.row());
        return QAccessibleWidget::focusChild();
    }

private:
    KindListBox* List() const { return static_cast<KindListBox*>(widget()); }

    // Qt's bridge to the accessibility bus passes on the view's own event
    // for new rows to nobody; what reaches a reader is the end of each entry
    // made and the arrival of a first new one, which tells it to read the
    // list again. Each costs the same for ten rows as for a million.
    void DropRows(bool announce) const {
        if (announce) {
            // Announcing asks for each entry again, which may make one anew.
            std::vector<int> made;
            made.reserve(rows_.size());
            for (const auto& kept : rows_)
                made.push_back(kept.first);
            for (const int row : made)
                AnnounceEntry(*List(), QAccessible::ObjectDestroyed, row);
        }
        for (const auto& [row, id] : rows_)
            QAccessible::deleteAccessibleInterface(id);
        rows_.clear();
    }
    void AnnounceNewRows() const {
        if (childCount() > 0) AnnounceEntry(*List(), QAccessible::ObjectCreated, 0);
    }

    mutable std::unordered_map<int, QAccessible::Id> rows_;
    QObject watch_;
};

QAccessibleInterface* KindListFactory(const QString& className, QObject* object) {
    if (className != QLatin1String(KindListBox::staticMetaObject.className())) return nullptr;
    auto* list = qobject_cast<KindListBox*>(object);
    return list ? new KindListInterface(list) : nullptr;
}

} // namespace

void InstallKindListAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(KindListFactory);
        return true;
    }();
    (void)installed;
}

void AnnounceEntry(KindListBox& list, QAccessible::Event event, int row) {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent announced(&list, event);
    announced.setChild(row);
    QAccessible::updateAccessibility(&announced);
}

} // namespace wm
