#pragma once
#include <QString>

class QCoreApplication;

namespace wm {

// Loads Qt's Polish translation so the standard buttons read "Tak", "Nie".
void InstallPolishTranslation(QCoreApplication& app);

} // namespace wm
