#pragma once
#include "store/settings.h"

#include <QString>
#include <cstdint>

class QWidget;

namespace wm {

// The boxes of the window's handlers, gated by the settings of the window;
// Confirm writes its answer to the window's LastAnswer.
class Boxes {
public:
    Boxes(QWidget* owner, const Settings& settings, int32_t& lastAnswer)
        : owner_(owner), settings_(settings), lastAnswer_(lastAnswer) {}

    void ErrorMsg(const QString& text, const QString& title = QStringLiteral("Błąd")) const;
    void InfoMsg(const QString& text, const QString& title) const;
    // Sets LastAnswer to 0, asks while AskConfirm is set, and tells whether to go on.
    bool Confirm(const QString& text, const QString& title) const;

private:
    QWidget* owner_;
    const Settings& settings_;
    int32_t& lastAnswer_;
};

} // namespace wm
