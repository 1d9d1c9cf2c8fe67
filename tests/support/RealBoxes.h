#pragma once
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

namespace wm::test {

// What a real message box showed.
struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The buttons' texts, left to right as laid out, without mnemonics.
    QStringList buttons;
    bool modal = false;
};

// Answers the real message boxes as they come up, in order: each step sees
// the box shown and answers it (a key, a click). What each box showed is kept.
// A box that comes up with no step left is closed and counted.
class RealBoxes {
public:
    using Step = std::function<void(QMessageBox& box)>;
    explicit RealBoxes(std::vector<Step> steps);

    std::vector<ShownBox> shown;
    int unexpected = 0;

    // Steps that answer by a key or by the button with the given text.
    static Step Key(Qt::Key key);
    static Step Click(const QString& text);

private:
    void Poll();

    std::vector<Step> steps_;
    size_t next_ = 0;
    QPointer<QMessageBox> last_;
    QTimer timer_;
};

} // namespace wm::test
