# Sourced by the measurement scripts: a private virtual X server for the
# run, stopped on exit together with the program under measurement
# ($app_pid), and the processor-time reading both use.
# Needs $tmp (a scratch folder the exit removes) set before sourcing.

xvfb_pid=""
app_pid=""
cleanup() {
  if [ -n "$app_pid" ]; then kill -TERM "$app_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill -TERM "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

# -displayfd: the server picks a free display number and writes it, once
# it accepts clients, down the pipe read here.
exec {display_fd}< <(exec Xvfb -displayfd 9 -screen 0 1600x1200x24 -nolisten tcp 9>&1 >/dev/null 2>&1)
xvfb_pid=$!
number=
read -r -t 15 -u "$display_fd" number || true
exec {display_fd}<&-
[[ $number =~ ^[0-9]+$ ]] || { echo "$0: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$number"
export DISPLAY
export SDL_AUDIODRIVER=dummy ANGLESTEP_TIMING=1
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER

hz=$(getconf CLK_TCK)
now_us() { local t=$EPOCHREALTIME; echo $((10#${t/./})); }
# Processor time of a process (all its threads), in milliseconds.
cpu_ms() {
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }
  # shellcheck disable=SC2086
  set -- $stat
  echo $(( (${12} + ${13}) * 1000 / hz ))
}
