# The real executable's command line. Help, version and mistakes need no
# display and open no window; a file named on the command line is the stock
# file of that run, read when it exists and made by the first-run path when
# it does not, and nothing is written beside the executable.
source "$(dirname "$0")/e2e_lib.sh.inc"
APP="$WORK/warmelio"

expect "$(run_bare --help)" 0 "--help"
grep -q '^Sposób użycia: .*warmelio \[opcje\] \[PLIK\]$' "$WORK/out" || fail "--help: $(cat "$WORK/out")"
grep -q -- '-v, --version' "$WORK/out" || fail "--help lists no --version"
[ ! -s "$WORK/err" ] || fail "--help wrote to stderr"
expect "$(run_bare -h)" 0 "-h"
grep -q 'Wyświetla tę pomoc' "$WORK/out" || fail "-h: $(cat "$WORK/out")"

for option in -v --version; do
  expect "$(run_bare $option)" 0 "$option"
  [ "$(cat "$WORK/out")" = "Warmelio 0.76" ] || fail "$option: $(cat "$WORK/out")"
done

run_bare --help >/dev/null
usage=$(head -1 "$WORK/out")
# Each mistake: status 2, its Polish message, the help's usage line, nothing
# on standard output.
mistake() { # what, message, arguments...
  local what=$1 message=$2
  shift 2
  expect "$(run_bare "$@")" 2 "$what"
  grep -qF -- "$message" "$WORK/err" || fail "$what: $(cat "$WORK/err")"
  grep -qxF -- "$usage" "$WORK/err" || fail "$what: no usage line \"$usage\": $(cat "$WORK/err")"
  [ ! -s "$WORK/out" ] || fail "$what wrote to stdout"
}

mistake "unknown option" 'Nieznana opcja „--nieznana”.' --nieznana
grep -q -- '-v, --version' "$WORK/err" || fail "unknown option: no help on stderr"
mistake "unknown short option" 'Nieznana opcja „-x”.' -x
mkdir "$WORK/magazyny"
mistake "a folder" "„$WORK/magazyny” jest folderem" "$WORK/magazyny"
mistake "two files" 'Podano więcej niż jeden plik: „a.wlx”, „b.wlx”' a.wlx b.wlx
(cd "$WORK" && mistake "a missing folder" "Nie ma folderu „$WORK/brak/folderu”" brak/folderu/x.wlx)
[ ! -e "$WORK/brak" ] || fail "a missing folder was made"
mistake "standard input" 'nie czyta magazynu ze standardowego wejścia' -
[ ! -e "$WORK/Warmelio.wlx" ] || fail "a mistake made a stock file"
[ ! -e "$WORK/-" ] || fail "\"-\" made a stock file"

# The shopping list without a display: the CSV of the kinds below their
# minimum on standard output, in list order, and the file left as it was.
printf '%s\r\n' '<o|opcje|o><h|1|h><i|1|i><b|1|b><q|1|q><s|1|s><t|1|t><p|0|p><x|900|x><y|600|y>' \
  '<n|Rezystor 1k|n> <i|3|i> <u|0|u> <s|R1k TME:RC0805-1K|s> <o||o> <c|0,05|c> <l|Szafa A/Szuflada 3|l> <m|10|m>' \
  '<n|Dioda 1N4148|n> <i|30|i> <u|0|u> <s|LCSC:C81598|s> <o||o> <c|0,1|c> <m|100|m>' \
  '<n|Kondensator|n> <i|30|i> <u|0|u> <s||s> <o||o> <c|0,1|c> <m|10|m>' >"$WORK/magazyny/zakupy.wlx"
before=$(od -An -tx1 "$WORK/magazyny/zakupy.wlx")
expect "$(run_bare --do-kupienia "$WORK/magazyny/zakupy.wlx")" 0 "--do-kupienia"
expected=$({ printf '\357\273\277'; printf '%s\r\n' \
  'Nazwa;Na stanie;Minimum;Do kupienia;Lokalizacja;Kody sklepów;Cena jednostkowa (PLN);Koszt (PLN)' \
  'Dioda 1N4148;30;100;70;;LCSC:C81598;0,1;7' \
  'Rezystor 1k;3;10;7;Szafa A/Szuflada 3;TME:RC0805-1K;0,05;0,35'; } | od -An -tx1)
[ "$(od -An -tx1 "$WORK/out")" = "$expected" ] || fail "--do-kupienia printed: $(cat -A "$WORK/out")"
[ ! -s "$WORK/err" ] || fail "--do-kupienia wrote to stderr: $(cat "$WORK/err")"
[ "$before" = "$(od -An -tx1 "$WORK/magazyny/zakupy.wlx")" ] || fail "--do-kupienia changed the file"
expect "$(run_bare --do-kupienia "$WORK/magazyny/brak.wlx")" 2 "--do-kupienia of a missing file"
grep -qF "Nie ma pliku magazynu „$WORK/magazyny/brak.wlx”." "$WORK/err" || fail "missing file: $(cat "$WORK/err")"
[ ! -s "$WORK/out" ] || fail "--do-kupienia of a missing file wrote to stdout"
[ ! -e "$WORK/magazyny/brak.wlx" ] || fail "--do-kupienia made a stock file"
# Without a file: the usual stock beside the executable, not made when missing.
expect "$(run_bare --do-kupienia)" 2 "--do-kupienia without the usual file"
grep -qF "Nie ma pliku magazynu „$WORK/Warmelio.wlx”." "$WORK/err" || fail "no usual file: $(cat "$WORK/err")"
[ ! -e "$WORK/Warmelio.wlx" ] || fail "--do-kupienia made the usual stock file"

start_xvfb
# An existing file: its settings line sizes the window, and it is left as it was.
printf '<o|opcje|o><h|1|h><i|1|i><b|1|b><q|1|q><s|1|s><t|1|t><p|0|p><x|900|x><y|600|y>\r\n<n|Kondensator|n> <i|3|i> <u|0|u> <s||s> <o||o> <c|1|c>\r\n' >"$WORK/magazyny/warsztat.wlx"
before=$(od -An -tx1 "$WORK/magazyny/warsztat.wlx")
QT_QPA_PLATFORM=xcb "$APP" "$WORK/magazyny/warsztat.wlx" &
APP_PID=$!
main=$(wait_window "Warmelio v0.76") || fail "no main window for the given file"
xdotool getwindowgeometry "$main" | grep -q "Geometry: 900x600" ||
  fail "the given file was not read: $(xdotool getwindowgeometry "$main")"
if xdotool search --name '^Tworzenie Pliku$' >/dev/null 2>&1; then fail "first-run box for an existing file"; fi
kill "$APP_PID"; wait "$APP_PID" 2>/dev/null || true; APP_PID=
[ "$before" = "$(od -An -tx1 "$WORK/magazyny/warsztat.wlx")" ] || fail "the given file changed"
[ ! -e "$WORK/Warmelio.wlx" ] || fail "a file was written beside the executable"

# A missing file, named relative to the working folder: the first-run box,
# then the file with the default lines where it was named.
mkdir "$WORK/nowe"
(cd "$WORK/nowe" && QT_QPA_PLATFORM=xcb exec "$APP" sklep.wlx) &
APP_PID=$!
box=$(wait_window "Tworzenie Pliku") || fail "no first-run box for a missing file"
[ -n "$box" ] || fail "no first-run box for a missing file"
sleep 0.3
xdotool key Return
wait_window "Warmelio v0.76" >/dev/null || fail "no main window after the first-run box"
expect_default_stock "$WORK/nowe/sklep.wlx"
[ ! -e "$WORK/Warmelio.wlx" ] || fail "a file was written beside the executable"
echo "command line: help, version, mistakes, the shopping list and a given file as expected"
