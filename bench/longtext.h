#pragma once

namespace wm::bench {

// Registers the operations on a kind with a long description (longtext.cpp).
void RegisterLongText();

} // namespace wm::bench
