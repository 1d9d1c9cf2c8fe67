#include "app/ui/MainForm.h"

#include "app/stocklocation.h"
#include "app/version.h"
#include "kinds/ui/DetailsPanel.h"
#include "kinds/ui/KindEditorPanel.h"
#include "layout/layout.h"
#include "store/codepage.h"
#include "store/numbers.h"
#include "store/settings.h"
#include "store/tagged.h"
#include "widgets/KindListBox.h"
#include "widgets/Platform.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSessionManager>
#include <QStyle>

namespace wm {
namespace {

// The document's boxes, over the window.
DocumentPrompts WindowPrompts(QWidget* window) {
    return {
        [window](const QString& text, const QString& title) {
            // At start-up the window is not shown yet, so the box stands alone.
            CurrentPlatform().InfoBox(window->isVisible() ? window : nullptr, text, title);
        },
        [window](const QString& text, const QString& title) {
            return CurrentPlatform().QuestionBox(window, text, title) == Answer::Yes;
        },
        [window](const std::exception& error) { ReportUncaught(window, error); },
        [window](const QString& text, const QString& title) {
            switch (CurrentPlatform().QuestionCancelBox(window, text, title)) {
            case Answer::Yes:
                return Choice::Yes;
            case Answer::No:
                return Choice::No;
            default:
                return Choice::Cancel;
            }
        },
    };
}

} // namespace

TMainF::TMainF(Catalogue& stockLines, const QString& programDir, const QString& stockFile,
               QWidget* parent)
    : QWidget(parent),
      document_(stockLines, ChooseStockFile(StockHome::ProgramFolder, programDir, stockFile),
                WindowPrompts(this)) {
    setObjectName("MainF");
    setWindowTitle("Warmelio");
    BuildControls();
    ConnectHandlers();
    // Whatever start-up manages to read is what the user starts from: the
    // document counts it as saved.
    Run([&] { FormCreate(); });
#ifndef QT_NO_SESSIONMANAGER
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        bool mayAsk = false;
        const bool goOn = SessionEnding([&] { return mayAsk = manager.allowsInteraction(); });
        if (mayAsk) manager.release();
        if (!goOn) manager.cancel();
    });
#endif
}

TMainF::~TMainF() = default;

void TMainF::FormCreate() {
    QString version = QString::fromStdString(WriteFrac(document_.ProgramVersion()));
    version.replace(',', '.');
    setWindowTitle("Warmelio v" + version);
    // Qt widgets paint through an off-screen image already.
    LoadOrCreateStockFile();
    ApplyHints();
    ApplyStoredSize();
    FormResize();
    ApplyLayout();
    RefreshKindList();
    ShowKindInfo();
}

Bounds TMainF::ScreenArea() const {
    const QScreen* shownOn = screen();
    if (!shownOn) shownOn = QGuiApplication::primaryScreen();
    if (!shownOn) return {};
    const QRect area = shownOn->availableGeometry();
    return {area.x(), area.y(), area.width(), area.height()};
}

Extent TMainF::FrameExtent() const {
    if (isVisible()) {
        const QSize frame = frameGeometry().size() - size();
        return {frame.width(), frame.height()};
    }
    // Before the window is shown its frame is not known; the style's title
    // bar and borders stand for what the window manager will draw.
    const int border = 2 * style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    return {border, border + style()->pixelMetric(QStyle::PM_TitleBarHeight)};
}

void TMainF::ApplyStoredSize() {
    const Bounds area = ScreenArea();
    const Extent frame = FrameExtent();
    const Settings& settings = document_.Options();
    // The fields keep what the file holds; only what is shown is fitted, so
    // an untouched file is saved back as it was but for the size shown.
    const Extent fitted =
        area.width > 0 ? FitClientSize({settings.WindowWidth, settings.WindowHeight},
                                       {area.width - frame.width, area.height - frame.height})
                       : Extent{settings.WindowWidth, settings.WindowHeight};
    resize(fitted.width, height());
    resize(width(), fitted.height);
    if (!isVisible() || area.width <= 0) return;
    // Grown at a reload, the window is brought back inside the screen.
    const QRect outer = frameGeometry();
    const Bounds inside = KeepInside({outer.x(), outer.y(), outer.width(), outer.height()}, area);
    if (inside.left != outer.x() || inside.top != outer.y()) move(inside.left, inside.top);
}

void TMainF::ShowCentred() {
    const Bounds area = ScreenArea();
    if (area.width > 0) {
        const Extent frame = FrameExtent();
        const Bounds outer = CentreIn({width() + frame.width, height() + frame.height}, area);
        move(outer.left, outer.top);
    }
    show();
    CzesciLB->setFocus();
    document_.StockShown();
}

void TMainF::LoadOrCreateStockFile() {
    document_.Load();
}

void TMainF::ApplyHints() {
    // Qt has no per-window switch for tooltips; the hints are kept in a
    // property and copied in or out.
    const auto widgets = findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        const QVariant hint = w->property("hint");
        if (hint.isValid())
            w->setToolTip(document_.Options().ShowHints ? hint.toString() : QString());
    }
}

void TMainF::RefreshKindList() {
    Catalogue& stock = document_.Stock();
    CzesciLB->Clear();
    std::vector<std::string_view> names;
    // The order first: its sort's buffers are freed before the totals' values
    // are made, so a large stock's start-up never holds both.
    stock.Order();
    try {
        stock.Refresh(names);
    } catch (...) {
        // The entries read so far stay, in their sorted places, with no selection.
        CzesciLB->SetEntries(std::vector<std::string>(names.begin(), names.end()));
        throw;
    }
    CzesciLB->SetSortedRows(stock, stock.Order());
    CzesciLB->SetItemIndex(0);
}

void TMainF::ShowKindInfo() {
    Catalogue& stock = document_.Stock();
    OpisP->Clear();
    const std::optional<SelectedKind> selected = FindSelectedKind(*CzesciLB, stock);
    if (!selected) return;
    const std::string_view line = stock[selected->index];
    const QString description = ToUnicode(TagValue(line, 'o'));
    ReadingKind(line, selected->index, [&] {
        OpisP->ShowKind(line, description,
                        document_.Options().ShowStats ? &stock.Totals() : nullptr);
    });
    RodzajP->ShowKind(line, description);
}

void TMainF::FormClose() {
    document_.Close();
}

bool TMainF::MayClose() {
    if (!document_.UnsavedChanges() || document_.ChangesDiscarded()) return true;
    // The settings live in the stock file too: a save writes both.
    const QString question = document_.StockChanged()
                                 ? "Zapisać zmiany w magazynie przed zamknięciem programu?"
                                 : "Zapisać zmienione ustawienia przed zamknięciem programu?";
    switch (CurrentPlatform().QuestionCancelBox(this, question, "Zamykanie")) {
    case Answer::Yes: {
        // A failed save has shown its error; the window stays with the changes.
        bool saved = false;
        Run([&] { saved = SaveChanges(); });
        return saved;
    }
    case Answer::No:
        return true;
    default:
        return false;
    }
}

bool TMainF::SessionEnding(const std::function<bool()>& mayAsk) {
    if (!document_.UnsavedChanges() || !mayAsk()) return true;
    const StockDocument::Moment now = document_.Now();
    if (!MayClose()) return false;
    if (document_.UnsavedChanges()) document_.Discard(now);
    return true;
}

void TMainF::closeEvent(QCloseEvent* event) {
    if (!MayClose()) {
        event->ignore();
        return;
    }
    Run([&] { FormClose(); });
    event->accept();
}

void TMainF::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Run([&] { FormResize(); });
}

} // namespace wm
