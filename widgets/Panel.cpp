/*
 * Places a panel's children by the rules for its PanelId and guards its handlers, so that a
 * std::exception is reported instead of unwinding into Qt. Each resize runs LayOut, which settles
 * the panel's own size before placing children from it. Typed keys come separately, through an
 * event filter on the target.
 */
#include "widgets/Panel.h"

#include "widgets/Controls.h"
#include "widgets/Platform.h"

#include <QKeyEvent>
#include <QToolButton>

namespace wm {
namespace {

QRect ToRect(const Bounds& b) {
    return {b.left, b.top, b.width, b.height};
}

Bounds ToBounds(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// Lives as a child of the widget it filters, so it goes with it.
class TypedKeyFilter : public QObject {
public:
    TypedKeyFilter(QWidget* target, std::function<void(QChar&)> handler)
        : QObject(target), target_(target), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const QChar typed = TypedCharacter(static_cast<QKeyEvent*>(event));
        if (typed.isNull()) return false;
        QChar key = typed;
        Guarded(target_->window(), [&] { handler_(key); });
        // Only a zeroed key is swallowed; any other change to it is lost, as the unchanged event
        // goes on to the target.
        return key.isNull();
    }

private:
    QWidget* target_;
    std::function<void(QChar&)> handler_;
};

} // namespace

Panel::Panel(QWidget* parent, const char* name, int height, bool bevelled, PanelId id)
    : QFrame(parent), id_(id) {
    MakePanel(this, name, height, bevelled);
}

void Panel::LayOut() {
    const Extent size = PanelSizeAfterMinimum(id_, {width(), height()});
    // On a visible panel this re-enters LayOut through resizeEvent; the comparison stops the
    // recursion once the minimums are met.
    if (size != Extent{width(), height()}) resize(size.width, size.height);
    for (const ChildRule& rule : PanelChildRules(id_)) {
        auto* child = findChild<QWidget*>(QLatin1StringView(rule.name), Qt::FindDirectChildrenOnly);
        if (child)
            child->setGeometry(ToRect(ApplyChildRule(rule, ToBounds(child->geometry()), size)));
    }
}

void Panel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    Run([&] { LayOut(); });
}

void Panel::OnClick(QToolButton* button, std::function<void()> handler) {
    connect(button, &QToolButton::clicked, this,
            [this, handler = std::move(handler)] { Run([&] { handler(); }); });
}

void OnTypedKey(QWidget* target, std::function<void(QChar&)> handler) {
    // With several filters on one target, the last installed sees the key first.
    target->installEventFilter(new TypedKeyFilter(target, std::move(handler)));
}

} // namespace wm
