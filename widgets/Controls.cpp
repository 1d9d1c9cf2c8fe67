#include "widgets/Controls.h"

#include "widgets/Pictures.h"

#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <limits>
#include <type_traits>

namespace wm {

QFont MainFont(bool bold, int pixels) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setFamilies({"Liberation Sans", "Arial"});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void MakePanel(QFrame* panel, const char* name, int height, bool bevelled) {
    panel->setObjectName(name);
    panel->setGeometry(0, 0, 310, height);
    if (bevelled) {
        // A raised outer and a lowered inner bevel: a ridge.
        panel->setFrameShape(QFrame::Box);
        panel->setFrameShadow(QFrame::Raised);
        panel->setLineWidth(1);
        panel->setMidLineWidth(0);
    }
}

QFrame* Bevel(QWidget* parent, const char* name) {
    QFrame* bevel = Make<QFrame>(parent, name, 5, 8, 300, 25);
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    return bevel;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h,
              bool centred) {
    QLabel* label = Make<QLabel>(parent, name, x, y, w, h);
    label->setText(text);
    if (centred) label->setAlignment(Qt::AlignCenter);
    return label;
}

QToolButton* Button(QWidget* parent, const char* name, const QString& hint, int x, int y) {
    QToolButton* button = Make<QToolButton>(parent, name, x, y, 36, 36);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setProperty("hint", hint);
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setIconSize(QSize(24, 24));
    button->setIcon(ButtonPicture(name));
    return button;
}

template <class E> E* Edit(QWidget* parent, const char* name, int x, int y, int w, int h) {
    E* edit = Make<E>(parent, name, x, y, w, h);
    edit->setFont(MainFont(false));
    if constexpr (std::is_same_v<E, QLineEdit>) {
        // Qt cuts a text longer than 32,767 characters; a value of a hand-edited
        // file may be longer and must come back from the field whole.
        edit->setMaxLength(std::numeric_limits<int>::max());
    } else {
        // Tab moves the focus, as in a memo of a desktop form; typed into
        // the text it would end up in the saved description.
        edit->setTabChangesFocus(true);
    }
    return edit;
}
template QLineEdit* Edit<QLineEdit>(QWidget*, const char*, int, int, int, int);
template QPlainTextEdit* Edit<QPlainTextEdit>(QWidget*, const char*, int, int, int, int);

QString AccessibleCaption(const QString& caption) {
    QString name = caption.trimmed();
    if (name.endsWith(':')) name.chop(1);
    return name.trimmed();
}

void NameByLabel(QWidget* control, QLabel* label) {
    label->setBuddy(control);
    control->setAccessibleName(AccessibleCaption(label->text()));
}

QChar TypedCharacter(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return {};
    default:
        return event->text().size() == 1 ? event->text().at(0) : QChar();
    }
}

} // namespace wm
