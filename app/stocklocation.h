#pragma once
#include <QString>

namespace wm {

// Where a copy of the program keeps its stock when no file is named on its
// command line. A copy run from its build folder or unpacked anywhere keeps it
// beside its executable; an installed copy cannot write there (/usr/bin) and
// keeps it in the user's data folder instead.
enum class StockHome { ProgramFolder, UserDataFolder };

// The application name that picks the user's data folder (~/.local/share/
// warmelio on Linux), whatever the executable is called.
inline constexpr char DataFolderName[] = "warmelio";

// The stock file of this run: the file named on the command line when there is
// one, else Warmelio.wlx in the home given. The user's data folder is created
// when it is missing, so that the first run can write the new file there.
QString ChooseStockFile(StockHome home, const QString& programDir, const QString& givenFile);

} // namespace wm
