# Two instances of the program on one stock file, each changing kinds through
# its single-kind panel. The second's save over the first's merges without a
# question when they changed different kinds, and keeps the first's file as
# Warmelio.wlx.bak. When both changed one kind differently, the save asks
# about that kind only: Anuluj leaves the file, Tak writes this window's
# version. A window closes without a question after its save.
source "$(dirname "$0")/e2e_lib.sh.inc"
APP2_PID=
BUS_PIDS=()
stop_all() {
  [ -n "$APP2_PID" ] && kill "$APP2_PID" 2>/dev/null || true
  local pid
  for pid in "${BUS_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  cleanup
}
trap stop_all EXIT
STOCK=$WORK/Warmelio.wlx
# Written in UTF-8 here, stored as the program keeps it: Windows-1250, CR LF.
# Sorted as the list shows them: rows 0 to 3.
sed 's/$/\r/' <<'STOCK' | iconv -f UTF-8 -t WINDOWS-1250 >"$STOCK"
<o|opcje|o><h|1|h><i|1|i><b|1|b><q|1|q><s|0|s><t|0|t><p|0|p><x|680|x><y|430|y>
<n|Dioda 1N4148|n> <i|45|i> <u|5|u> <s||s> <o||o> <c|0,12|c>
<n|Kondensator 100 nF|n> <i|200|i> <u|64|u> <s||s> <o||o> <c|0,04|c>
<n|Łącznik kołkowy|n> <i|40|i> <u|12|u> <s||s> <o||o> <c|0,3|c>
<n|Żarówka 12 V|n> <i|4|i> <u|0|u> <s||s> <o||o> <c|2,5|c>
STOCK
windows() { xdotool search --name '^Warmelio v0\.76$' 2>/dev/null | sort; }
# The file's kind lines as UTF-8 text.
kinds_of() { iconv -f WINDOWS-1250 -t UTF-8 "$1" | tr -d '\r' | grep -v '^<o|opcje|o>'; }
# The count a file holds for a kind.
count_of() { # file name
  kinds_of "$1" | grep -F "<n|$2|n>" | sed 's/.*<i|\([^|]*\)|i>.*/\1/'
}
bytes() { od -An -tx1 "$1"; }
no_question() { ! xdotool search --name '^Zapisywanie$' >/dev/null 2>&1; }

# The text of the question box, read through the accessibility bus: its
# label with the listed kinds.
question_text() {
  /usr/bin/python3 - <<'PY'
import sys
import time

import pyatspi


def labels(acc):
    if acc is None:
        return
    if acc.getRole() == pyatspi.ROLE_LABEL and acc.name:
        yield acc.name
    for child in acc:
        yield from labels(child)


deadline = time.time() + 20
while time.time() < deadline:
    for app in pyatspi.Registry.getDesktop(0):
        for window in app or []:
            if window is not None and window.name == "Zapisywanie":
                found = [t for t in labels(window) if "•" in t]
                if found:
                    print(found[0])
                    sys.exit(0)
    time.sleep(0.2)
sys.exit(1)
PY
}

start_xvfb
# A session bus of the test's own with the accessibility bus on it, through
# which the question's text is read.
eval "$(dbus-launch --sh-syntax)"
BUS_PIDS+=("$DBUS_SESSION_BUS_PID")
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
BUS_PIDS+=("$!")
start_app
first=$(wait_window "Warmelio v0.76") || fail "no first window"
[ -n "$first" ] || fail "no first window"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$WORK/warmelio" &
APP2_PID=$!
second=
for _ in $(seq 100); do
  second=$(windows | grep -v -x "$first" | head -1 || true)
  [ -n "$second" ] && break
  sleep 0.1
done
[ -n "$second" ] || fail "no second window"
xdotool windowmove "$first" 0 0
xdotool windowmove "$second" 344 338

# Client 680 x 430, proportion 0: the list at (5, 5) with rows of 16 pixels
# inside its frame; the single-kind panel at (342, 250) once shown.
click_at() { # window x y
  xdotool windowraise "$1"
  sleep 0.3
  xdotool mousemove --window "$1" "$2" "$3" click 1
}
# Adds (PojStanDodajSB) or takes (PojStanZabierzSB) pieces of the kind in a
# row of the list; the panel stays open after.
change_kind() { # window row quantity add|take
  local at=365
  [ "$4" = take ] && at=405
  click_at "$1" 100 $((5 + 2 + 16 * $2 + 8))
  click_at "$1" 538 302
  # Select-all is a control character, which the field refuses.
  keys_to "$1" End BackSpace BackSpace BackSpace BackSpace
  xdotool type "$3"
  xdotool mousemove --window "$1" "$at" 343 click 1
}
# Waits until the file holds the count for the kind, failing at once should
# the save ask instead.
wait_count() { # name count what
  for _ in $(seq 200); do
    [ "$(count_of "$STOCK" "$1")" = "$2" ] && return 0
    no_question || fail "$3: a question box appeared"
    sleep 0.1
  done
  fail "$3: $1 is not $2 in the file but $(count_of "$STOCK" "$1")"
}
# Keys go where the X focus is, which the program moves on its own only once
# it has handled a click or shown a box.
keys_to() { # window key...
  xdotool windowfocus --sync "$1"
  shift
  xdotool key "$@"
}
open_panel() { click_button "$1" 680 430 201; }

# The first window adds 3 of row 0 and saves.
open_panel "$first"
change_kind "$first" 0 3 add
click_button "$first" 680 430 81
wait_count "Dioda 1N4148" 48 "the first save"
firsts=$(bytes "$STOCK")

# The second takes 4 of row 1 and saves: merged without a question.
open_panel "$second"
change_kind "$second" 1 4 take
click_button "$second" 680 430 81
wait_count "Kondensator 100 nF" 196 "the merging save"
no_question || fail "the merging save asked"
[ "$(count_of "$STOCK" "Dioda 1N4148")" = 48 ] || fail "the merge lost the first window's change"
[ "$(bytes "$STOCK.bak")" = "$firsts" ] || fail ".bak is not the first window's file"
[ "$(count_of "$STOCK" "Łącznik kołkowy")" = 40 ] || fail "an unchanged kind changed"

# Both change row 2 differently; the first saves, merging the second's
# change of row 1 without a question.
change_kind "$first" 2 1 add
change_kind "$second" 2 10 take
click_button "$first" 680 430 81
wait_count "Łącznik kołkowy" 41 "the first window's second save"
[ "$(count_of "$STOCK" "Kondensator 100 nF")" = 196 ] || fail "the first window lost the merged change"
firsts=$(bytes "$STOCK")

# The second's save asks about that kind only; Anuluj (Escape) writes nothing.
click_button "$second" 680 430 81
box=$(wait_window "Zapisywanie") || fail "the conflicting save did not ask"
[ -n "$box" ] || fail "the conflicting save did not ask"
text=$(question_text) || fail "the question's text could not be read"
echo "$text"
[ "$(grep '^• ' <<<"$text")" = "• Łącznik kołkowy — w tym oknie: stan 30, użyte 22; w pliku: stan 41, użyte 12" ] ||
  fail "the question does not list that kind alone with both sides' values"
bak=$(bytes "$STOCK.bak")
keys_to "$box" Escape
for _ in $(seq 100); do
  no_question && break
  sleep 0.1
done
no_question || fail "Anuluj did not close the question"
sleep 0.5
[ "$(bytes "$STOCK")" = "$firsts" ] || fail "Anuluj changed the file"
[ "$(bytes "$STOCK.bak")" = "$bak" ] || fail "Anuluj changed the .bak"

# Asked again, as the file is still not the one it read; Tak (Return, the
# default button) writes this window's version.
click_button "$second" 680 430 81
box=$(wait_window "Zapisywanie") || fail "the save after Anuluj did not ask"
[ -n "$box" ] || fail "the save after Anuluj did not ask"
keys_to "$box" Return
for _ in $(seq 200); do
  [ "$(count_of "$STOCK" "Łącznik kołkowy")" = 30 ] && break
  sleep 0.1
done
[ "$(count_of "$STOCK" "Łącznik kołkowy")" = 30 ] || fail "Tak did not write this window's version"
[ "$(count_of "$STOCK" "Dioda 1N4148")" = 48 ] || fail "Tak lost the first window's change"
[ "$(count_of "$STOCK" "Kondensator 100 nF")" = 196 ] || fail "Tak lost its own earlier change"
[ "$(bytes "$STOCK.bak")" = "$firsts" ] || fail ".bak is not the file before Tak's save"

# Saved: ZamknijSB closes each window without a question.
close_window() { # window pid what
  click_button "$1" 680 430 41
  for _ in $(seq 200); do
    kill -0 "$2" 2>/dev/null || return 0
    sleep 0.1
  done
  xdotool search --name '^Zamykanie$' >/dev/null 2>&1 && fail "closing $3 asked"
  fail "$3 did not close"
}
close_window "$second" "$APP2_PID" "the second window"
APP2_PID=
close_window "$first" "$APP_PID" "the first window"
APP_PID=
echo "two instances: different kinds merged unasked, .bak the first's file; a kind both" \
  "changed asked about alone, Anuluj kept the file, Tak wrote this window's version"
