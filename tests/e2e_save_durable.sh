# A save of the real program is on the disk before it is done: the new file's
# bytes are synced before it is put in place, and its folder, whose entry
# names it, after. The system calls are watched with strace.
source "$(dirname "$0")/e2e_lib.sh.inc"
STOCK=$WORK/Warmelio.wlx
CALLS=$WORK/calls
printf '<o|opcje|o><h|1|h><i|1|i><b|1|b><q|1|q><s|0|s><t|0|t><p|0|p><x|680|x><y|430|y>\r\n<n|Rezystor 1k|n> <i|5|i> <u|0|u> <s||s> <o||o> <c|0,03|c>\r\n' >"$STOCK"

start_xvfb
# A file for each thread (-ff): no call is split by another thread's.
QT_QPA_PLATFORM=xcb strace -ff -qq -o "$CALLS" \
  -e trace=openat,open,fsync,fdatasync,rename,renameat,renameat2,linkat "$WORK/warmelio" &
APP_PID=$!
window=$(wait_window "Warmelio v0.76") || fail "no window"
[ -n "$window" ] || fail "no window"
xdotool windowmove "$window" 0 0
click_button "$window" 680 430 81
for _ in $(seq 200); do
  [ -f "$STOCK.bak" ] && break
  sleep 0.1
done
[ -f "$STOCK.bak" ] || fail "the program did not save"
# Nothing changed since the save: ZamknijSB closes without a question, and the
# clicks are handled in turn, so the save is over when the program ends.
click_button "$window" 680 430 41
for _ in $(seq 200); do
  kill -0 "$APP_PID" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$APP_PID" 2>/dev/null && fail "the program did not end"
APP_PID=

python3 - "$CALLS" "$WORK" <<'PY' || fail "the save's system calls are not in a safe order"
import glob, re, sys

prefix, folder = sys.argv[1], re.escape(sys.argv[2])
stock = r'"%s/+Warmelio\.wlx"' % folder
# The calls of the thread that saved, up to the last rename that put a file in
# place under the stock's name.
for name in glob.glob(prefix + ".*"):
    lines = open(name).read().splitlines()
    placed = [i for i, l in enumerate(lines)
              if re.match(r"rename(at2?)?\(.*, %s.*\)\s*= 0" % stock, l)]
    if placed:
        break
else:
    sys.exit("no rename onto the stock file")
at = placed[-1]


def handle(line):
    m = re.search(r"\)\s*= (\d+)$", line)
    return m.group(1) if m else None


# The new file, the last one opened for writing before the rename: its bytes
# synced, by the handle it was opened as, before the rename.
made = [i for i, l in enumerate(lines[:at])
        if re.match(r"open(at)?\(.*%s.*O_(WRONLY|RDWR)" % folder, l) and handle(l)]
if not made:
    sys.exit("no new file opened before the rename")
new = handle(lines[made[-1]])
if not any(re.match(r"f(data)?sync\(%s\)\s*= 0" % new, l) for l in lines[made[-1]:at]):
    sys.exit("the new file was put in place before its bytes were synced")
# After the rename, the folder opened and synced by its handle.
for i in range(at + 1, len(lines)):
    if re.match(r'open(at)?\(.*"%s/?", .*O_DIRECTORY' % folder, lines[i]) and handle(lines[i]):
        if any(re.match(r"fsync\(%s\)\s*= 0" % handle(lines[i]), l) for l in lines[i + 1:i + 3]):
            break
else:
    sys.exit("the folder was not synced after the file was put in place")
PY
echo ok
