#!/bin/sh
# Runs a command on a virtual X server of its own, under the openbox window
# manager where it is installed, and, with --atspi, with a session bus and
# the desktop's accessibility bus beside it:
#   tests/under_x11.sh [--atspi] WIDTHxHEIGHT COMMAND [ARGUMENT...]
# Exits 77 (a skip, for CTest) with a line saying why when what it needs is
# not installed; otherwise with the command's status.
set -eu

skip() { echo "SKIP: $*" >&2; exit 77; }
command -v xvfb-run >/dev/null 2>&1 || skip "no xvfb-run (Debian: xvfb, xauth)"
# The accessibility bus lives on a session bus: the script runs once more
# inside a session of its own.
if [ "${1:-}" = "--atspi" ]; then
  shift
  command -v dbus-run-session >/dev/null 2>&1 || skip "no dbus-run-session (Debian: dbus)"
  [ -x /usr/libexec/at-spi-bus-launcher ] || skip "no accessibility bus (Debian: at-spi2-core)"
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "no pyatspi (Debian: python3-pyatspi)"
  HARLUNE_ATSPI=1 exec dbus-run-session -- "$0" "$@"
fi
screen=$1
shift

# Inside the X server: the window manager first, once it has started, then
# the command; the manager goes when the command has ended.
inner=$(cat <<'INNER'
set -eu
wm=""
if command -v openbox >/dev/null 2>&1; then
  ready=$(mktemp -u)
  openbox --startup "touch $ready" >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 100); do [ -e "$ready" ] && break; sleep 0.05; done
  rm -f "$ready"
fi
if [ -n "${HARLUNE_ATSPI:-}" ]; then
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  bus=$!
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
fi
status=0
"$@" || status=$?
[ -n "$wm" ] && kill "$wm" 2>/dev/null || true
[ -n "${bus:-}" ] && kill "$bus" 2>/dev/null || true
exit "$status"
INNER
)

export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 ${screen}x24 -nolisten tcp" sh -c "$inner" sh "$@"
