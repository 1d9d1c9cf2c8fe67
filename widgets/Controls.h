#pragma once
#include <QString>

class QFont;
class QFrame;
class QKeyEvent;
class QLabel;
class QToolButton;
class QWidget;

namespace wm {

// The program's face, 13 pixels unless told otherwise: bold for the windows'
// captions, regular for the list, the edits and the memos. Liberation Sans,
// or Arial where it is missing: the controls' places were drawn for Arial's
// widths, and a wider face cuts their captions. Without either, the
// platform's sans-serif.
QFont MainFont(bool bold, int pixels = 13);

// A widget with its object name and initial bounds.
template <class W> W* Make(QWidget* parent, const char* name, int x, int y, int w, int h) {
    W* widget = new W(parent);
    widget->setObjectName(name);
    widget->setGeometry(x, y, w, h);
    return widget;
}

// Sets up a panel at its minimum width; the window's layout places it.
void MakePanel(QFrame* panel, const char* name, int height, bool bevelled);
QFrame* Bevel(QWidget* parent, const char* name);
QLabel* Label(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h,
              bool centred = false);
// A flat button with its picture and hint; the hint is also its accessible
// name, which stays when the hints are switched off.
QToolButton* Button(QWidget* parent, const char* name, const QString& hint, int x, int y);
// A line edit (QLineEdit) or memo (QPlainTextEdit) in the regular face.
template <class E> E* Edit(QWidget* parent, const char* name, int x, int y, int w, int h);
// Ties a label to the control it names: the label becomes the control's
// buddy, and its text, without blanks at its ends and a closing colon, the
// control's accessible name, read by a screen reader as the control's own.
void NameByLabel(QWidget* control, QLabel* label);
// A caption as such a name.
QString AccessibleCaption(const QString& caption);

// The character a key types, as the key-press handlers see it; null for the
// keys that edit or move the focus rather than type, though on X11 Delete and
// Tab carry a text.
QChar TypedCharacter(const QKeyEvent* event);

} // namespace wm
