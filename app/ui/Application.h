#pragma once
#include <QString>
#include <functional>

class QCoreApplication;

namespace wm {

// Loads Qt's Polish translation so the standard buttons read "Tak", "Nie".
void InstallPolishTranslation(QCoreApplication& app);

// Runs the program and gives its exit code. An error that escapes it is
// reported in the standard error box, and the code is then 1: the program
// could not go on.
int RunReportingFatalErrors(const std::function<int()>& program);

} // namespace wm
