#pragma once
#include "layout/layout.h"
#include "widgets/Boxes.h"
#include "widgets/Platform.h"

#include <QFrame>
#include <functional>

class QToolButton;

namespace wm {

class Catalogue;
class KindListBox;
class StockChanges;

// What the panels ask of the window that holds them, called directly so that
// an error passes back to the handler that asked, as from any other call.
class KindView {
public:
    // The kind list anew from the stock, the first entry selected.
    virtual void RefreshKindList() = 0;
    // The selected kind in the details and the kind editor's fields.
    virtual void ShowKindInfo() = 0;

protected:
    ~KindView() = default;
};

// What a panel of the main window works on: the stock, the one path its
// changes take, the settings, the window's gated boxes, the kind list whose
// selection its handlers read, and the window's view of the kinds. A panel
// reads the stock and changes it only through the path, so that every change
// can be undone and is in the history.
struct PanelContext {
    Catalogue& stock;
    StockChanges& changes;
    Settings& settings;
    const Boxes& boxes;
    KindListBox& list;
    KindView& view;
};

// A panel of the main window: its children are placed from its own size at
// every resize, by the rules of its kind of panel.
class Panel : public QFrame {
    Q_OBJECT
public:
    Panel(QWidget* parent, const char* name, int height, bool bevelled, PanelId id);

    // Raises the panel to its minimums and places its children.
    void LayOut();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Runs a handler of this panel; an error escaping it is reported.
    template <class F> void Run(F&& handler) { Guarded(window(), std::forward<F>(handler)); }
    // Runs the handler on every click of the button.
    void OnClick(QToolButton* button, std::function<void()> handler);

private:
    PanelId id_;
};

// Key-press handlers see each typed character and may discard it by setting
// it to zero; keys that type nothing (Delete, Tab, arrows) do not reach them.
// An error escaping the handler is reported and the key passes.
void OnTypedKey(QWidget* target, std::function<void(QChar&)> handler);

} // namespace wm
