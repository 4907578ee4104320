#!/bin/sh
# Runs a command as in a screen reader's session: a private X display with a window manager, a
# private session bus and the accessibility bus on it. Everything started here is stopped at the
# end; the command's exit status is the script's.
set -u
work=$(mktemp -d)
# -noreset: a server left by its last client resets and refuses whoever connects meanwhile.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
i=0
while [ ! -s "$work/display" ] && [ $i -lt 100 ]; do
    sleep 0.1
    i=$((i + 1))
done
if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    kill $xvfb 2>/dev/null
    exit 1
fi
DISPLAY=":$(cat "$work/display")"
export DISPLAY
openbox >"$work/openbox.log" 2>&1 &
wm=$!
dbus-run-session -- sh -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    launcher=$!
    sleep 0.5
    "$@"
    status=$?
    kill $launcher 2>/dev/null
    exit $status' sh "$@"
status=$?
kill $wm $xvfb 2>/dev/null
wait $wm $xvfb 2>/dev/null
rm -rf "$work"
exit $status
