#!/usr/bin/env bash
# Runs a command in a fresh Debian 12 root, as a new machine has it: a minimal
# debootstrap of bookworm into DIR/root, the project's tracked files copied
# into /src there, and the command run in /src as root. What a script of ours
# forgets to install fails here, where on a developer's machine it would pass.
#   bash tools/fresh-root.sh DIR COMMAND...
# DIR is made anew (and is left for a look afterwards); the mirror is the one
# this machine's apt uses. Needs root for debootstrap, mount and chroot.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 2 ] || { echo "usage: $0 DIR COMMAND..." >&2; exit 2; }
dir=$(realpath -m "$1")
shift
root=$dir/root
bash tools/apt-install.sh fresh-root

mirror=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list 2>/dev/null)
[ -n "$mirror" ] || mirror=http://deb.debian.org/debian

unmount() {
  for m in tmp dev proc; do
    mountpoint -q "$root/$m" && umount -l "$root/$m"
  done
  return 0
}
if [ -d "$root" ]; then
  unmount
  # Never remove a tree that still has the machine's /dev bound into it.
  if grep -q " $root/" /proc/mounts; then echo "$root still has mounts" >&2; exit 1; fi
  rm -rf "$root"
fi
mkdir -p "$dir"
echo "fresh root: debootstrap --variant=minbase bookworm from $mirror" >&2
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$dir/debootstrap.log" 2>&1 ||
  { tail -n 20 "$dir/debootstrap.log" >&2; exit 1; }

trap unmount EXIT
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
mount -t tmpfs tmpfs "$root/tmp"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mkdir "$root/src"
git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$root/src"
echo "fresh root: $*" >&2
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
  /bin/bash -c 'cd /src && "$@"' bash "$@"
