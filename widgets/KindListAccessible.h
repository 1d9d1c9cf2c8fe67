#pragma once
#include <QAccessible>

namespace wm {

class KindListBox;

// Registers, once, how assistive technology reads the kind list: a list whose
// children are its entries, each with the text its row shows and its
// selected and focused states. Qt gives such an interface to its own list
// view alone; a view of its own gets a plain box with no items.
void InstallKindListAccessibility();

// Tells assistive technology that the entry of this row became the current or
// a selected one, stopped being selected, was made or went away; nothing
// while none listens.
void AnnounceEntry(KindListBox& list, QAccessible::Event event, int row);

} // namespace wm
