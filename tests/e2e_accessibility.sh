# The real program read through the accessibility bus as a screen reader reads
# it: the kind list is a list of its entries with the selected one marked,
# following a real click and a real key with the events that announce them;
# a search replaces its rows; every button and edit has a name. Prints the
# part of the tree that is on the screen (the list's first rows only).
source "$(dirname "$0")/e2e_lib.sh.inc"
BUS_PIDS=()
trap 'for pid in "${BUS_PIDS[@]}"; do kill "$pid" 2>/dev/null; done; cleanup' EXIT
# Written in UTF-8 here, stored as the program keeps it: Windows-1250, CR LF.
sed 's/$/\r/' <<'STOCK' | iconv -f UTF-8 -t WINDOWS-1250 >"$WORK/Warmelio.wlx"
<o|opcje|o><h|1|h><i|1|i><b|1|b><q|1|q><s|0|s><t|0|t><p|0|p><x|800|x><y|520|y>
<n|Rezystor 1k|n> <i|120|i> <u|30|u> <s|R1k|s> <o||o> <c|0,05|c>
<n|dioda 1N4148|n> <i|45|i> <u|5|u> <s||s> <o||o> <c|0,12|c>
<n|Żarówka 12 V|n> <i|4|i> <u|0|u> <s||s> <o||o> <c|2,5|c>
<n|Ćwiczenie z lutowania|n> <i|1|i> <u|0|u> <s||s> <o||o> <c|0|c>
<n|Bezpiecznik 2 A|n> <i|10|i> <u|2|u> <s||s> <o||o> <c|0,8|c>
<n|Tranzystor BC547|n> <i|2|i> <u|1|u> <s||s> <o||o> <c|15|c>
<n|Łącznik kołkowy|n> <i|40|i> <u|12|u> <s||s> <o||o> <c|0,3|c>
<n|kondensator 100 nF|n> <i|200|i> <u|64|u> <s||s> <o||o> <c|0,04|c>
STOCK
start_xvfb
# A session bus of the test's own with the accessibility bus on it.
eval "$(dbus-launch --sh-syntax)"
BUS_PIDS+=("$DBUS_SESSION_BUS_PID")
/usr/libexec/at-spi-bus-launcher --launch-immediately &
BUS_PIDS+=("$!")
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_app
main=$(wait_window "Warmelio v0.76") || fail "no main window"
[ -n "$main" ] || fail "no main window"
# Debian's own Python, which python3-pyatspi is for, whatever else is on PATH.
/usr/bin/python3 - <<'PY' || fail "the accessibility tree differs"
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

EXPECTED = ["Bezpiecznik 2 A", "Ćwiczenie z lutowania", "dioda 1N4148", "kondensator 100 nF",
            "Łącznik kołkowy", "Rezystor 1k", "Tranzystor BC547", "Żarówka 12 V"]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


def pump(seconds):
    loop = GLib.MainLoop()
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    loop.run()


def until(condition, seconds=10):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if condition():
            return True
        pump(0.1)
    return condition()


def find_window():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        for window in app or []:
            if window is not None and window.name == "Warmelio v0.76":
                return window
    return None


def descendants(acc):
    yield acc
    if acc.getRole() == pyatspi.ROLE_LIST:
        return
    for child in acc:
        if child is not None:
            yield from descendants(child)


def states(acc):
    s = acc.getState()
    return [name for state, name in ((pyatspi.STATE_SELECTED, "selected"),
                                     (pyatspi.STATE_FOCUSED, "focused")) if s.contains(state)]


def show(acc, depth=0):
    """The tree a screen reader walks: what is on the screen, roles and names."""
    if not acc.getState().contains(pyatspi.STATE_SHOWING):
        return
    marks = "".join(f" [{m}]" for m in states(acc))
    print(f"{'  ' * depth}{acc.getRoleName()} \"{acc.name}\"{marks}")
    if acc.getRole() == pyatspi.ROLE_LIST:
        rows = sorted(set(range(min(3, acc.childCount))) | set(marked(acc, pyatspi.STATE_SELECTED)))
        for i, row in enumerate(rows):
            if i > 0 and row > rows[i - 1] + 1:
                print(f"{'  ' * (depth + 1)}...")
            show(acc.getChildAtIndex(row), depth + 1)
        print(f"{'  ' * (depth + 1)}({acc.childCount} rows in all)")
        return
    for child in acc:
        if child is not None:
            show(child, depth + 1)


def marked(acc, state):
    return [i for i in range(acc.childCount)
            if acc.getChildAtIndex(i).getState().contains(state)]


def click(acc):
    x, y, w, h = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"],
                   check=True)


events = []


def heard(event):
    events.append((event.type, event.source.name if event.source else None, event.detail1))


pyatspi.Registry.registerEventListener(heard, "object:state-changed:selected", "focus:",
                                       "object:children-changed")
window = None
until(lambda: find_window() is not None, 20)
window = find_window()
if window is None:
    sys.exit("the window is not on the accessibility bus")
lists = [a for a in descendants(window) if a.getRole() == pyatspi.ROLE_LIST]
check(len(lists) == 1, f"one list in the window, not {len(lists)}")
kinds = lists[0]
check(kinds.name == "Lista elementów", f"the list's name: {kinds.name!r}")
check(kinds.childCount == len(EXPECTED), f"{kinds.childCount} rows")
names = [kinds.getChildAtIndex(i).name for i in range(kinds.childCount)]
check(names == EXPECTED, f"rows: {names}")
check(all(kinds.getChildAtIndex(i).getRoleName() == "list item" for i in range(kinds.childCount)),
      "rows are list items")
check(marked(kinds, pyatspi.STATE_SELECTED) == [0], "the first row is selected at the start")

# A real click on the third row selects it and moves the focus there.
pump(0.5)
click(kinds.getChildAtIndex(2))
check(until(lambda: marked(kinds, pyatspi.STATE_SELECTED) == [2]), "the clicked row is selected")
check(marked(kinds, pyatspi.STATE_FOCUSED) == [2], "the clicked row has the focus")
pump(0.5)
check(("object:state-changed:selected", EXPECTED[2], 1) in events, "the click's selection heard")
check(("object:state-changed:selected", EXPECTED[0], 0) in events, "the old selection's end heard")
check(any(t.startswith("focus:") and n == EXPECTED[2] for t, n, _ in events),
      "the focus on the clicked row heard")

# A real key moves both one row down.
events.clear()
subprocess.run(["xdotool", "key", "Down"], check=True)
check(until(lambda: marked(kinds, pyatspi.STATE_SELECTED) == [3]), "Down selects the next row")
check(marked(kinds, pyatspi.STATE_FOCUSED) == [3], "Down moves the focus to the next row")
pump(0.5)
check(("object:state-changed:selected", EXPECTED[3], 1) in events, "the key's selection heard")
check(any(t.startswith("focus:") and n == EXPECTED[3] for t, n, _ in events),
      "the focus on the next row heard")

print("The window as a screen reader reads it:")
show(window)

# Every button and edit has a name, also those of the panels not shown.
nameless = [f"{a.getRoleName()} at {a.getIndexInParent()} in {a.parent.getRoleName()}"
            for a in descendants(window)
            if a.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_LIST)
            and not a.name]
buttons = [a for a in descendants(window) if a.getRole() == pyatspi.ROLE_PUSH_BUTTON]
# The window's 24, the datasheet's, undo, redo, the history, the shopping list,
# the edit list's matching and its new kinds, the CSV export and import.
check(len(buttons) == 33, f"{len(buttons)} buttons")
check(not nameless, f"controls without a name: {nameless}")

# A search replaces the rows, and says so.
search = [a for a in descendants(window)
          if a.getRole() == pyatspi.ROLE_TEXT and a.name == "Szuka elementów w magazynie"]
check(len(search) == 1, "the search edit by its name")
events.clear()
click(search[0])
subprocess.run(["xdotool", "type", "dioda"], check=True)
subprocess.run(["xdotool", "key", "Return"], check=True)
check(until(lambda: kinds.childCount == 1), f"the search leaves one row, not {kinds.childCount}")
check(kinds.getChildAtIndex(0).name == "dioda 1N4148", "the row found")
pump(0.5)
print("Heard after the search:", sorted({t for t, _, _ in events}))
check(any(t.startswith("object:children-changed") and n == "Lista elementów"
          for t, n, _ in events), "the new rows heard")
sys.exit(1 if failures else 0)
PY
echo "the accessibility tree as expected"
