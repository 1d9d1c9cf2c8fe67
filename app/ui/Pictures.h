#pragma once
#include <QIcon>

namespace wm {

// The picture of a flat button, by the button's name; compiled into the executable.
QIcon ButtonPicture(const char* buttonName);

} // namespace wm
