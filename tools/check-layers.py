#!/usr/bin/env python3
"""Fails when an include of the program's sources points upward in its layers,
or when a logic folder includes a widget folder or a Qt Gui or Widgets header.

    check-layers.py [ROOT]      ROOT defaults to the project folder

A folder may include itself and any folder of a lower layer; folders of one
layer stay out of each other. app/ is the logic under the main window, over
every subsystem's logic; being logic, it reaches none of the widgets below it.
main/, the entry point, is the top.
"""
import os
import re
import sys

# Lowest first.
LAYERS = [
    ["store"],
    ["catalogue"],
    ["kinds", "stock", "search", "settings", "about", "layout"],
    ["widgets"],
    ["store/ui", "catalogue/ui", "kinds/ui", "stock/ui", "search/ui", "settings/ui", "about/ui"],
    ["app"],
    ["app/ui"],
    ["main"],
]
# Built into the libraries that link Qt Core only.
LOGIC = set(LAYERS[0] + LAYERS[1] + LAYERS[2]) | {"app"}

QT_HEADERS = os.environ.get("QT_HEADERS", "/usr/include/x86_64-linux-gnu/qt6")
GUI_MODULES = ["QtGui", "QtWidgets"]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(folder):
    for rank, folders in enumerate(LAYERS):
        if folder in folders:
            return rank
    return None


def gui_headers():
    names = set()
    core = set(os.listdir(os.path.join(QT_HEADERS, "QtCore")))
    for module in GUI_MODULES:
        names |= set(os.listdir(os.path.join(QT_HEADERS, module))) - core
    return names


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    gui = gui_headers()
    faults = []
    for rank, folders in enumerate(LAYERS):
        for folder in folders:
            path = os.path.join(root, folder)
            if not os.path.isdir(path):
                continue
            for name in sorted(os.listdir(path)):
                if not name.endswith((".cpp", ".h")):
                    continue
                source = f"{folder}/{name}"
                with open(os.path.join(path, name), encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        where = f"{source}:{number}"
                        kind, header = m.groups()
                        if kind == "<":
                            module = header.split("/")[0]
                            if folder in LOGIC and (module in GUI_MODULES or header in gui):
                                faults.append(f"{where}: logic includes the Qt GUI header <{header}>")
                            continue
                        target = os.path.dirname(header)
                        target_rank = layer_of(target)
                        if target_rank is None:
                            continue
                        if folder in LOGIC and target not in LOGIC:
                            faults.append(f'{where}: logic includes the widgets of "{header}"')
                            continue
                        if target == folder or target_rank < rank:
                            continue
                        side = "sideways" if target_rank == rank else "upward"
                        faults.append(f'{where}: {folder}/ includes "{header}" {side}')
    for fault in faults:
        print(fault)
    if faults:
        print(f"layers: {len(faults)} include(s) break the layers", file=sys.stderr)
        return 1
    print("layers: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
