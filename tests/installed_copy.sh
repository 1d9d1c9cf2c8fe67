# An installed copy of the real program (arguments: its executable, run where
# it lies, and the build folder). With HOME and XDG_DATA_HOME in a temporary
# folder, the first run shows the "Tworzenie Pliku" box and makes the stock
# file in the user's data folder, creating the folder; nothing is written
# beside the executable. A second run reads that file and shows no box.
source "$(dirname "$0")/e2e_lib.sh.inc"
export HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/dane"
mkdir "$HOME"
STOCK="$XDG_DATA_HOME/warmelio/Warmelio.wlx"
beside="$(dirname "$EXE")/Warmelio.wlx"
[ ! -e "$beside" ] || fail "a stock file lies beside $EXE already"
start_xvfb
QT_QPA_PLATFORM=xcb "$EXE" &
APP_PID=$!
box=$(wait_window "Tworzenie Pliku") || fail "no first-run box"
[ -n "$box" ] || fail "no first-run box"
[ ! -e "$STOCK" ] || fail "file written before the box was closed"
sleep 0.3
xdotool key Return
wait_window "Warmelio v0.76" >/dev/null || fail "no main window"
expect_default_stock "$STOCK"
[ ! -e "$beside" ] || fail "the stock file was written beside the executable"
kill "$APP_PID"; wait "$APP_PID" 2>/dev/null || true; APP_PID=

QT_QPA_PLATFORM=xcb "$EXE" &
APP_PID=$!
wait_window "Warmelio v0.76" >/dev/null || fail "no main window on the second run"
if xdotool search --name '^Tworzenie Pliku$' >/dev/null 2>&1; then fail "first-run box again"; fi
echo "installed copy: stock file made in $STOCK"
