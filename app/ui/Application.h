#pragma once
#include <QString>

class QApplication;

namespace wm {

// Loads Qt's Polish translation so the standard buttons read "Tak", "Nie".
void InstallPolishTranslation(QApplication& app);

} // namespace wm
