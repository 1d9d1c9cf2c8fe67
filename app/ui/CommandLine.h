#pragma once
#include "app/commandline.h"

namespace wm {

// Reads the command line before the application exists, so that the help, the
// version and mistakes need no display; prints what the command line has to
// say to standard output or standard error.
CommandLine ReadCommandLine(int& argc, char* argv[]);

} // namespace wm
