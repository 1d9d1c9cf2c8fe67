# The real program on a stock file of several kinds, statistics on: the main
# window opens at the stored client size with no error box, and a screenshot
# of it is saved into the build folder as main_window.png.
source "$(dirname "$0")/e2e_lib.sh.inc"
SHOT="$BUILD_DIR/main_window.png"
rm -f "$SHOT"
# Written in UTF-8 here, stored as the program keeps it: Windows-1250, CR LF.
sed 's/$/\r/' <<'STOCK' | iconv -f UTF-8 -t WINDOWS-1250 >"$WORK/Warmelio.wlx"
<o|opcje|o><h|1|h><i|1|i><b|1|b><q|1|q><s|1|s><t|1|t><p|5|p><x|800|x><y|520|y>
<n|Rezystor 1k|n> <i|120|i> <u|30|u> <s|R1k|s> <o||o> <c|0,05|c>
<n|dioda 1N4148|n> <i|45|i> <u|5|u> <s|1N4148; dioda sygnałowa|s> <o|Szybka dioda przełączająca, obudowa DO-35|o> <c|0,12|c>
<n|Żarówka 12 V|n> <i|4|i> <u|0|u> <s||s> <o|Do lampki kontrolnej|o> <c|2,5|c>
<n|Ćwiczenie z lutowania|n> <i|1|i> <u|0|u> <s||s> <o||o> <c|0|c>
<n|Bezpiecznik 2 A|n> <i|10|i> <u|2|u> <s|F2A; topik|s> <o|Zwłoczny, 5 x 20 mm|o> <c|0,8|c>
<n|zasilacz 5 V|n> <i|2|i> <u|1|u> <s|ładowarka|s> <o||o> <c|15|c>
<n|Łącznik kołkowy|n> <i|40|i> <u|12|u> <s||s> <o||o> <c|0,3|c>
<n|kondensator 100 nF|n> <i|200|i> <u|64|u> <s|C100n|s> <o|Ceramiczny|o> <c|0,04|c>
STOCK
start_xvfb
start_app
main=$(wait_window "Warmelio v0.76") || fail "no main window"
[ -n "$main" ] || fail "no main window"
geometry=$(xdotool getwindowgeometry "$main")
echo "$geometry" | grep -q "Geometry: 800x520" || fail "client size: $geometry"
# Let it paint before the picture is taken.
sleep 1
if xdotool search --onlyvisible --name '^Warmelio$' >/dev/null 2>&1; then
  fail "an error box came up"
fi
import -window "$main" "$SHOT" || fail "no screenshot"
size=$(identify -format '%wx%h' "$SHOT")
[ "$size" = "800x520" ] || fail "screenshot size $size"
# Text, frames and pictures give many colours; a window that drew nothing, few.
colours=$(identify -format '%k' "$SHOT")
[ "$colours" -gt 100 ] || fail "the window looks empty ($colours colours)"
echo "main window: $size, $colours colours, saved as $SHOT"
