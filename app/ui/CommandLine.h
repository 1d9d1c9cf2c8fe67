#pragma once
#include "app/commandline.h"
#include "app/stocklocation.h"

namespace wm {

// Reads the command line before the application exists, so that the help, the
// version and mistakes need no display; prints what the command line has to
// say to standard output or standard error. With --do-kupienia it prints the
// shopping list, with --eksport-csv the whole stock as CSV, of the stock file
// of this run (the one named, else the one in the home) and ends, also
// without a display.
CommandLine ReadCommandLine(int& argc, char* argv[], StockHome home);

} // namespace wm
