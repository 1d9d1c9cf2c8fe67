# A save of the real program fails at each system call it makes on the stock's
# folder, as a disk fails: the library tests/faultinject/failcall.c, preloaded,
# fails the first or second open, write, write-back hint, sync, link, rename,
# chmod or close with ENOSPC, EIO, EACCES or EPERM, or kills the program
# there. After each: the file holds the old bytes or the new ones whole; an
# error box was shown whenever it does not hold the new ones; the next save
# (after the next start, for a kill) goes through and keeps the bytes it
# replaced as Warmelio.wlx.bak; and no file of the save is left behind. Then
# two copies: one stopped in the middle of its save keeps its files while
# another starts, and finishes its save once let go. Prints the table of
# results row by row. SAVE_FAULT_CALLS narrows the calls, e.g. "sync close".
source "$(dirname "$0")/e2e_lib.sh.inc"
LIBRARY=${FAILCALL_LIBRARY:-$BUILD_DIR/tests/libfailcall.so}
[ -f "$LIBRARY" ] || fail "no fault library $LIBRARY"
PRELOAD=$LIBRARY
# A sanitizer's runtime must come first in the program.
asan=$(ldd "$EXE" | awk '/libasan\.so/ {print $3}')
[ -n "$asan" ] && PRELOAD="$asan:$LIBRARY"
SECOND=
# A copy stopped in its save ends only on SIGKILL.
end_copies() {
  [ -n "$SECOND" ] && kill -9 "$SECOND" 2>/dev/null || true
  [ -n "$APP_PID" ] && kill -9 "$APP_PID" 2>/dev/null || true
  APP_PID=
  cleanup
}
trap end_copies EXIT
STOCK=$WORK/Warmelio.wlx
T=$WORK/test
mkdir "$T"
RULE=$T/rule
LOG=$T/log
: >"$RULE"

# The old file: a settings line the program writes otherwise (the text after
# its tags is dropped) and long kinds enough for two pieces of a megabyte, so
# that a save writes twice.
python3 - "$T" <<'PY'
import sys
kinds = b"".join(b"<n|Element %04d|n> <i|%d|i> <u|0|u> <s||s> <o|%s|o> <c|0,03|c>\r\n"
                 % (i, i % 7, b"opis " * 200) for i in range(1100))
settings = b"<o|opcje|o><h|1|h><i|1|i><b|1|b><q|1|q><s|0|s><t|0|t><p|0|p><x|680|x><y|430|y>"
open(sys.argv[1] + "/old", "wb").write(settings + b" stary\r\n" + kinds)
open(sys.argv[1] + "/new", "wb").write(settings + b"\r\n" + kinds)
open(sys.argv[1] + "/older", "wb").write(settings + b"\r\n<n|Najstarszy|n>\r\n")
PY
same() { cmp -s "$1" "$2"; }
# What the folder holds besides the program and the test's own files.
strays() {
  find "$WORK" -mindepth 1 -maxdepth 1 ! -name warmelio ! -name runtime ! -name test \
    ! -name Warmelio.wlx ! -name Warmelio.wlx.bak -printf '%f '
}

start_preloaded() {
  LD_PRELOAD=$PRELOAD FAILCALL_DIR=$WORK FAILCALL_RULE=$RULE FAILCALL_LOG=$LOG \
    QT_QPA_PLATFORM=xcb "$WORK/warmelio" 2>>"$T/stderr" &
  APP_PID=$!
}
# The id of the one visible window of the title, or nothing.
visible() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true; }
wait_main() {
  local w=
  for _ in $(seq 400); do
    # The window of this run: a killed run's may not be gone yet.
    w=$(xdotool search --onlyvisible --pid "$APP_PID" --name '^Warmelio v0\.76$' 2>/dev/null |
      head -1 || true)
    [ -n "$w" ] && break
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$w" ] || fail "no window"
  # Laid out and waiting for input.
  sleep 0.2
  MAIN=$w
}
click() { # fromRight
  # A program killed by the click before has no window left to click.
  # shellcheck disable=SC2046
  xdotool mousemove --window "$MAIN" $(button_at 680 430 "$1") click 1 2>/dev/null || true
}
# Escape to a box until it is gone.
dismiss() { # title
  local box
  for _ in $(seq 100); do
    box=$(visible "$1")
    [ -z "$box" ] && return
    xdotool windowfocus "$box" key Escape 2>/dev/null || true
    sleep 0.1
  done
  fail "the box $1 did not close"
}
# Clicks ZapiszSB, then PrzeladujListeSB: the reload's question shows only
# once the save is over and showed no box, since a box blocks the window and
# drops the click. Sets OUTCOME to killed, box or saved.
save_and_watch() {
  click 81
  click 241
  OUTCOME=
  for _ in $(seq 600); do
    if ! kill -0 "$APP_PID" 2>/dev/null; then
      { wait "$APP_PID"; } 2>/dev/null || true
      APP_PID=
      OUTCOME=killed
      return
    fi
    if [ -n "$(visible Warmelio)" ]; then
      OUTCOME=box
      # The box's one button answers Escape too.
      dismiss Warmelio
      return
    fi
    if [ -n "$(visible Przywracanie)" ]; then
      OUTCOME=saved
      dismiss Przywracanie
      return
    fi
    [ -n "$(visible Zapisywanie)" ] && fail "the save asked whether another program changed the file"
    sleep 0.05
  done
  fail "the save neither ended nor showed a box"
}
stop_app() {
  kill "$APP_PID" 2>/dev/null || true
  { wait "$APP_PID"; } 2>/dev/null || true
  APP_PID=
}
# A save with nothing failed: no box, the new bytes, the replaced ones as
# the copy, no stray file.
normal_save() { # what
  cp "$STOCK" "$T/before"
  save_and_watch
  [ "$OUTCOME" = saved ] || fail "$1: the next save: $OUTCOME"
  same "$STOCK" "$T/new" || fail "$1: the next save did not write the new bytes"
  same "$STOCK.bak" "$T/before" || fail "$1: the next save did not keep the old bytes as .bak"
  [ -z "$(strays)" ] || fail "$1: left after the next save: $(strays)"
}

start_xvfb
row() { printf '%-6s %3s %-6s %-22s %s\n' "$@"; }
row call use error "made on" outcome
row ------ --- ------ ---------------------- -------------------------------------------
cases=0
for call in ${SAVE_FAULT_CALLS:-open write hint sync link rename chmod close}; do
  for use in 1 2; do
    for error in ENOSPC EIO EACCES EPERM KILL; do
      cases=$((cases + 1))
      what="$call #$use $error"
      cp "$T/old" "$STOCK"
      touch -d '-1 hour' "$STOCK"
      cp "$T/older" "$STOCK.bak"
      echo "disarmed$cases" >"$RULE"
      start_preloaded
      wait_main
      echo "case$cases $call $use $error" >"$RULE"
      save_and_watch
      made=$(awk -v id="case$cases" '$1 == id && $4 != "-" {print $5}' "$LOG")
      if [ -z "$made" ]; then
        # The save makes no such call: no error at this use changes anything.
        [ "$OUTCOME" = saved ] || fail "$what: not made, yet $OUTCOME"
        same "$STOCK" "$T/new" || fail "$what: not made, yet not saved"
        stop_app
        row "$call" "$use" "*" - "no such call: saved"
        break
      fi
      echo "disarmed$cases" >"$RULE"
      failed=$OUTCOME
      if same "$STOCK" "$T/new"; then
        held=new
      elif same "$STOCK" "$T/old"; then
        held=old
      else
        fail "$what: the file holds neither the old bytes nor the new"
      fi
      [ "$held" = new ] || [ "$failed" != saved ] || fail "$what: not saved, and not told"
      # A new file not known to be whole on the disk never replaces the old
      # one; a folder not synced is told.
      if [ "$error" != KILL ]; then
        case $call/$(basename "$made") in
          write/*.new.* | sync/*.new.* | chmod/*.new.* | close/*.new.*)
            [ "$failed/$held" = box/old ] || fail "$what: $failed with the $held bytes" ;;
          sync/"$(basename "$WORK")")
            [ "$failed" = box ] || fail "$what: the folder not synced, and not told" ;;
        esac
      fi
      if [ "$failed" = killed ]; then
        # The next start removes what the killed save left.
        left=$(strays)
        start_preloaded
        wait_main
        [ -z "$(strays)" ] || fail "$what: left after the next start: $(strays)"
        after="cleaned at start${left:+ ($(echo "$left" | sed 's/\.[0-9a-f]\{8\} /.* /g; s/ $//'))}"
      else
        [ -z "$(strays)" ] || fail "$what: left after the failed save: $(strays)"
        after=
      fi
      normal_save "$what"
      stop_app
      case $failed in
        killed) result="killed, $held bytes" ;;
        box) result="error box, $held bytes" ;;
        saved) result="no box, new bytes" ;;
      esac
      result+="${after:+; $after}; next save ok"
      if [ "$made" = "$WORK" ]; then
        made="(the folder)"
      else
        made=$(basename "$made" | sed 's/\.[0-9a-f]\{8\}$/.*/')
      fi
      row "$call" "$use" "$error" "$made" "$result"
    done
  done
done

# Two copies: the first stops in the middle of its save, holding its new file
# and the backup's second name; the second starts (and cleans) meanwhile and
# must leave them; let go, the first finishes its save.
cp "$T/old" "$STOCK"
touch -d '-1 hour' "$STOCK"
cp "$T/older" "$STOCK.bak"
echo "disarmed" >"$RULE"
start_preloaded
wait_main
FIRST=$APP_PID
echo "two write 1 STOP" >"$RULE"
click 81
for _ in $(seq 200); do
  grep -q '^two write 1 STOP ' "$LOG" 2>/dev/null && break
  sleep 0.05
done
sleep 0.2
grep -q '^two write 1 STOP ' "$LOG" || fail "the first copy did not stop in its save"
atWork=$(strays)
[ "$(wc -w <<<"$atWork")" = 2 ] || fail "the stopped save holds: $atWork"
QT_QPA_PLATFORM=xcb "$WORK/warmelio" &
SECOND=$!
# Its window shows once it has read the file, and cleaned beside it.
for _ in $(seq 400); do
  [ "$(xdotool search --onlyvisible --name '^Warmelio v0\.76$' 2>/dev/null | wc -l)" -ge 2 ] && break
  sleep 0.05
done
[ "$(xdotool search --onlyvisible --name '^Warmelio v0\.76$' 2>/dev/null | wc -l)" -ge 2 ] ||
  fail "no window of the second copy"
[ "$(strays)" = "$atWork" ] || fail "the second copy removed the first one's save: left $(strays)"
kill "$SECOND"
{ wait "$SECOND"; } 2>/dev/null || true
SECOND=
echo "disarmed" >"$RULE"
kill -CONT "$FIRST"
for _ in $(seq 200); do
  same "$STOCK" "$T/new" && break
  sleep 0.05
done
same "$STOCK" "$T/new" || fail "the first copy did not finish its save"
same "$STOCK.bak" "$T/old" || fail "the first copy did not keep the old bytes"
sleep 0.3
[ -z "$(strays)" ] || fail "left after the two copies: $(strays)"
[ -z "$(visible Warmelio)" ] || fail "the first copy's save showed a box"
stop_app

echo "two copies: a save stopped midway kept its files through another copy's start, then finished"
echo "ok: $cases cases"
