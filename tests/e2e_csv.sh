# The whole stock as CSV from the real executable, without a display: on
# standard output or into a named file, the bytes of the Polish spreadsheet
# form (mark, semicolons, CR LF, quotes), and the stock file left as it was.
source "$(dirname "$0")/e2e_lib.sh.inc"
mkdir "$WORK/magazyny"
# Written in Windows-1250, as the stock is: "Żarówka", "Szafa ą".
printf '%s\r\n' '<o|opcje|o><h|1|h><i|1|i><b|1|b><q|1|q><s|1|s><t|1|t><p|0|p><x|900|x><y|600|y>' \
  '<n|Rezystor 1k|n> <i|3|i> <u|1|u> <s|R1k; TME:RC0805-1K|s> <o|Opis "x" |o> <c|0,05|c> <l|Szafa A|l> <m|10|m>' \
  $'<n|\xafar\xf3wka|n> <i|2|i> <u|0|u> <s||s> <o||o> <c|1,5|c> <l|Szafa \xb9|l> <k|z.pdf|k>' \
  '<n|Dioda|n> <i|0|i> <u|0|u> <s||s> <o||o> <c|0|c>' >"$WORK/magazyny/m.wlx"
before=$(od -An -tx1 "$WORK/magazyny/m.wlx")
expected=$({ printf '\357\273\277'; printf '%s\r\n' \
  'Nazwa;Synonimy;Cena;Dostępne;Użyte;Opis;Lokalizacja;Minimum;Karta katalogowa' \
  'Dioda;;0;0;0;;;;' \
  'Rezystor 1k;"R1k; TME:RC0805-1K";0,05;3;1;"Opis ""x"" ";Szafa A;10;' \
  'Żarówka;;1,5;2;0;;Szafa ą;;z.pdf'; } | od -An -tx1)

expect "$(run_bare --eksport-csv "$WORK/magazyny/m.wlx")" 0 "--eksport-csv"
[ "$(od -An -tx1 "$WORK/out")" = "$expected" ] || fail "--eksport-csv printed: $(cat -A "$WORK/out")"
[ ! -s "$WORK/err" ] || fail "--eksport-csv wrote to stderr: $(cat "$WORK/err")"

(cd "$WORK/magazyny" && expect "$(run_bare --eksport-csv=eksport.csv m.wlx)" 0 "--eksport-csv=FILE")
[ "$(od -An -tx1 "$WORK/magazyny/eksport.csv")" = "$expected" ] || fail "the file holds: $(cat -A "$WORK/magazyny/eksport.csv")"
[ ! -s "$WORK/out" ] || fail "--eksport-csv=FILE wrote to stdout"
[ "$before" = "$(od -An -tx1 "$WORK/magazyny/m.wlx")" ] || fail "--eksport-csv changed the stock file"

# A missing stock: status 2, its message, nothing written or made.
expect "$(run_bare --eksport-csv=x.csv "$WORK/magazyny/brak.wlx")" 2 "a missing stock"
grep -qF "Nie ma pliku magazynu „$WORK/magazyny/brak.wlx”." "$WORK/err" || fail "missing stock: $(cat "$WORK/err")"
[ ! -e "$WORK/magazyny/brak.wlx" ] && [ ! -e x.csv ] || fail "a missing stock made a file"
expect "$(run_bare --eksport-csv)" 2 "--eksport-csv without the usual file"
grep -qF "Nie ma pliku magazynu „$WORK/Warmelio.wlx”." "$WORK/err" || fail "no usual file: $(cat "$WORK/err")"
# A target that cannot be written: status 1, the file named, nothing left.
expect "$(run_bare --eksport-csv="$WORK/brak/e.csv" "$WORK/magazyny/m.wlx")" 1 "an unwritable target"
grep -qF "„$WORK/brak/e.csv”" "$WORK/err" || fail "unwritable target: $(cat "$WORK/err")"
[ ! -e "$WORK/brak" ] || fail "an unwritable target made a folder"
expect "$(run_bare --eksport-csv --do-kupienia "$WORK/magazyny/m.wlx")" 2 "both commands"
echo "PASS"
