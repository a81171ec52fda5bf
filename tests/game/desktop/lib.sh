# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the desktop tests: a private X server, and the game started the way the desktop starts it.
# The caller sets `work` (a scratch folder, removed by the caller) before using these.

fail() { echo "FAIL: $*"; exit 1; }

# How long anything awaited may take: far more than the most loaded machine needs, so that reaching it
# is a failure, never a slow pass.
patience=120
# wait_for COMMAND...: runs COMMAND every 0.1 s until it succeeds; fails after $patience seconds.
wait_for() {
  local end=$((SECONDS + patience))
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}

need_tools() {
  for tool in "$@"; do command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }; done
}

pids=()
stop_all() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }

ended() { ! kill -0 "$1" 2>/dev/null; }
x_answers() { xdotool getdisplaygeometry >/dev/null 2>&1; }

# start_x [SCREEN]: starts Xvfb on a display it finds free itself, its screen SCREEN (1024x768x24 unless
# given), and exports DISPLAY. Its only socket is an abstract one, which ends with the server: a server of
# another test that ends as this one starts on the same number would otherwise remove this one's socket
# file with its own, and leave it unreachable. It never resets: by default a server starts over when its
# last client leaves, as the first probe below does, and a client that comes in the meantime may fail to connect.
start_x() {
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp -nolisten unix -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  pids+=($xvfb_pid)
  wait_for test -s "$work/display" || fail "Xvfb did not start"
  export DISPLAY=":$(head -n 1 "$work/display")"
  # The number is written as the server starts listening; wait until it answers a client.
  wait_for x_answers || fail "Xvfb on $DISPLAY does not answer"
}

# wait_window NAME: prints the id of the first shown window captioned exactly NAME, once there is one.
shown_window() {
  local id
  id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$id" ] && echo "$id"
}
wait_window() { wait_for shown_window "$1"; }

# The window that holds the keyboard, as the window manager says (decimal, 0 for none); whether it is WINDOW;
# whether WINDOW is no longer shown.
active() { printf '%d\n' "$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//')"; }
is_active() { [ "$(active)" = "$(printf '%d' "$1")" ]; }
gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

# press WINDOW KEY: gives the window the keyboard focus and types the key. A window that has only just been
# mapped may refuse the focus for a moment.
focus() { xdotool windowfocus --sync "$1" 2>/dev/null; }
press() {
  wait_for focus "$1" || true
  xdotool key "$2"
}

# run_as_player HOME COMMAND...: runs a command in the background as a player with that home would, from /.
run_as_player() {
  local home=$1; shift
  mkdir -p "$home/run" && chmod 700 "$home/run"
  (cd / && env -u QT_QPA_PLATFORM HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
     XDG_RUNTIME_DIR="$home/run" "$@" >>"$work/programs.log" 2>&1) &
  pids+=($!)
}

# probe_game HOME PROGRAM_DIR HELP_PAGE EXEC...: starts the game by EXEC, picks a spot, asks for help with
# F1, and checks that the pick read its sound from PROGRAM_DIR and that HELP_PAGE was shown. The game
# reads a wave file only when its sound is first asked for.
probe_game() {
  local home=$1 dir=$2 page=$3; shift 3
  run_as_player "$home" strace -f -qq -e trace=openat,open -o "$work/trace" "$@"
  local game_pid=${pids[-1]} window
  window=$(wait_window Orvanta) || { cat "$work/programs.log"; fail "no window captioned Orvanta appeared"; }
  # The middle of the first spot, below the menu bar.
  xdotool mousemove --window "$window" 34 92 click 1
  wait_for grep -qs "TALVIX0.WAV\"" "$work/trace" || true
  press "$window" F1
  wait_for grep -qs "\"$page\"" "$work/trace" || true
  opened() { grep -F "\"$1\"" "$work/trace" | grep -v ENOENT | grep -q .; }
  opened "$dir/TALVIX0.WAV" || fail "the pick sound TALVIX0.WAV was not read from $dir"
  opened "$page" || fail "F1 did not show $page"
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended early"
}

# start_wm NAME COMMAND...: starts a window manager on the X server of start_x and waits until it manages
# windows. A manager that could not take the display (it ended) is started again, up to three times.
start_wm() {
  local name=$1; shift
  local attempt wm end
  for attempt in 1 2 3; do
    "$@" >>"$work/$name.log" 2>&1 &
    wm=$!
    pids+=($wm)
    end=$((SECONDS + patience))
    while ((SECONDS < end)); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      kill -0 "$wm" 2>/dev/null || break
      sleep 0.1
    done
  done
  cat "$work/$name.log"
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log"; fail "$name did not start: the X server has ended"; }
  fail "$name did not start"
}

# openbox, which frames every window with all its buttons whatever its hints.
start_openbox() { need_tools openbox xprop xwininfo; start_wm openbox openbox --sm-disable; }

# metacity, a window manager that honours the windows' hints.
start_metacity() { need_tools metacity xprop; start_wm metacity metacity --sm-disable --no-composite; }

# allowed_actions WINDOW: the window manager's allowed actions of WINDOW, one a line, once it has set them.
allowed_actions() {
  local actions end=$((SECONDS + patience))
  while ((SECONDS < end)); do
    actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ' | tr ',' '\n')
    [ -n "$actions" ] && { echo "$actions"; return 0; }
    sleep 0.1
  done
  return 1
}

# frame WINDOW: prints "X Y WIDTH HEIGHT" of the window's outer frame (title bar and borders included), as
# the window manager has placed it, once the manager has framed the window and the place holds still.
frame() {
  local last= now= end=$((SECONDS + patience))
  while ((SECONDS < end)); do
    local ext
    ext=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    if [ -n "$ext" ]; then
      local l r t b x y w h
      IFS=, read -r l r t b <<<"$ext"
      eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/{print "x="$NF} /Absolute upper-left Y/{print "y="$NF}
                                       /^  Width/{print "w="$NF} /^  Height/{print "h="$NF}')"
      now="$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
      [ "$now" = "$last" ] && { echo "$now"; return 0; }
      last=$now
    fi
    sleep 0.1
  done
  return 1
}

# ini_value FILE KEY: the value of KEY in FILE (the first one), empty when missing.
ini_value() { sed -n "s/^$2=//p" "$1" | head -n 1 | tr -d '\r'; }
