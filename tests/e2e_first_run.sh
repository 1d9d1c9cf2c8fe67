# First run in an empty folder: the "Tworzenie Pliku" box comes before the main
# window; then the folder holds the two default lines and the window opens at
# 680 x 430.
source "$(dirname "$0")/e2e_lib.sh.inc"
start_xvfb
start_app
box=$(wait_window "Tworzenie Pliku") || fail "no first-run box"
[ -n "$box" ] || fail "no first-run box"
if xdotool search --name '^Warmelio v0.76$' >/dev/null 2>&1; then
  fail "main window shown before the first-run box was closed"
fi
[ ! -e "$WORK/Warmelio.wlx" ] || fail "file written before the box was closed"
sleep 0.3
xdotool key Return
main=$(wait_window "Warmelio v0.76") || fail "no main window"
expect_default_stock "$WORK/Warmelio.wlx"
geometry=$(xdotool getwindowgeometry "$main")
echo "$geometry" | grep -q "Geometry: 680x430" || fail "client size: $geometry"
echo "first run: box, file and window as expected"
