# Two instances of the program on one stock file: the first saves, then the
# second's save asks before replacing it; Nie leaves the first one's bytes,
# Tak replaces them and keeps them as Warmelio.wlx.bak. Closing a window
# without stock changes asks nothing.
source "$(dirname "$0")/e2e_lib.sh.inc"
APP2_PID=
trap '[ -n "$APP2_PID" ] && kill "$APP2_PID" 2>/dev/null; cleanup' EXIT
STOCK=$WORK/Warmelio.wlx
printf '<o|opcje|o><h|1|h><i|1|i><b|1|b><q|1|q><s|0|s><t|0|t><p|0|p><x|680|x><y|430|y>\r\n<n|Rezystor 1k|n> <i|5|i> <u|0|u> <s||s> <o||o> <c|0,03|c>\r\n' >"$STOCK"
windows() { xdotool search --name '^Warmelio v0\.76$' 2>/dev/null | sort; }

start_xvfb
start_app
first=$(wait_window "Warmelio v0.76") || fail "no first window"
[ -n "$first" ] || fail "no first window"
QT_QPA_PLATFORM=xcb "$WORK/warmelio" &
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

# The first instance, made larger, saves: its size goes into the file.
xdotool windowsize "$first" 700 450
# A busy machine may take its time to lay the window out anew.
for _ in $(seq 200); do
  xdotool getwindowgeometry "$first" | grep -q "Geometry: 700x450" && break
  sleep 0.1
done
xdotool getwindowgeometry "$first" | grep -q "Geometry: 700x450" || fail "first window not resized"
sleep 0.5
click_button "$first" 700 450 81
for _ in $(seq 200); do
  grep -q '<x|700|x><y|450|y>' "$STOCK" && break
  sleep 0.1
done
grep -q '<x|700|x><y|450|y>' "$STOCK" || fail "the first instance did not save"
firsts=$(od -An -tx1 "$STOCK")
original=$(od -An -tx1 "$STOCK.bak")

# The second instance saves what it read: asked first; Nie keeps the first's bytes.
click_button "$second" 680 430 81
box=$(wait_window "Zapisywanie") || fail "the second save did not ask"
[ -n "$box" ] || fail "the second save did not ask"
sleep 0.3
xdotool key Escape
sleep 0.5
[ "$(od -An -tx1 "$STOCK")" = "$firsts" ] || fail "Nie replaced the first instance's file"
[ "$(od -An -tx1 "$STOCK.bak")" = "$original" ] || fail "Nie replaced the copy"

# Asked again (the file is still not the one it read); Tak replaces it.
click_button "$second" 680 430 81
box=$(wait_window "Zapisywanie") || fail "the third save did not ask"
sleep 0.3
xdotool key Return
for _ in $(seq 200); do
  grep -q '<x|680|x><y|430|y>' "$STOCK" && break
  sleep 0.1
done
grep -q '<x|680|x><y|430|y>' "$STOCK" || fail "Tak did not save"
[ "$(od -An -tx1 "$STOCK.bak")" = "$firsts" ] || fail "the first instance's bytes not kept in .bak"

# No stock changes in the first window: ZamknijSB closes it without a question.
click_button "$first" 700 450 41
for _ in $(seq 200); do
  kill -0 "$APP_PID" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$APP_PID" 2>/dev/null; then
  xdotool search --name '^Zamykanie$' >/dev/null 2>&1 && fail "closing without changes asked"
  fail "the first window did not close"
fi
APP_PID=
echo "two instances: the second save asked; Nie kept the first's file, Tak kept it as .bak"
