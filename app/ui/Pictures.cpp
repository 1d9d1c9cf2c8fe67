/*
 * Hands back an empty icon whatever button name is asked for.
 */
#include "app/ui/Pictures.h"

namespace wm {

QIcon ButtonPicture(const char*) {
    return {};
}

} // namespace wm
