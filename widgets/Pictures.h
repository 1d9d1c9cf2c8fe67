#pragma once
#include <QIcon>

namespace wm {

// The picture of a flat button, window icon or logo, by its name (a button's
// object name, or Logo, MainIcon, OpcjeIcon, OProgramieIcon). Compiled into
// the executable in every size it comes in, or as a drawing rendered at any
// size asked for (the program's own icon); a null icon for an unknown name.
QIcon ButtonPicture(const char* name);

} // namespace wm
