#!/usr/bin/env bash
# Starts a built kavrel on the demo data beside it, in a real window of a virtual X display, and leaves it as a
# user does: clicks through the opening stills to the title menu, Exit, Yes in the question, a click on the
# closing still. Passes when the title menu was seen and the program then ended by itself with exit code 0.
# Usage: scripts/start-check.sh [PROGRAM]   (default: build/default/bin/kavrel)
# Needs Xvfb, xdotool and ImageMagick (scripts/install-deps.sh installs them). Pictures of what it saw stay in
# the folder it names when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/default/bin/kavrel}")
limit=${KV_START_CHECK_SECONDS:-240}
[ -x "$program" ] || { echo "start-check: no program at $program" >&2; exit 1; }

work=$(mktemp -d)
xvfb=""
pid=""
finish() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
}
trap finish EXIT

display=""
for n in $(seq 90 140); do [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }; done
[ -n "$display" ] || { echo "start-check: no free X display" >&2; exit 1; }
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 1 100); do timeout 5 xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# The program's own home, settings and runtime folders: nothing of the user's is read or written.
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
(
  cd "$(dirname "$program")"
  unset SDL_VIDEODRIVER
  HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run SDL_AUDIODRIVER=dummy \
    exec "$program"
) >"$work/program.log" 2>&1 &
pid=$!

# The program's visible window. Found again whenever it cannot be read: a window can be replaced by another
# of the same program (the video system's own set-up), and on a loaded machine the first one found may be gone.
window=""
find_window() {
  window=$(timeout 10 xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ]
}
for _ in $(seq 1 300); do
  find_window && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
if [ -z "$window" ]; then
  echo "start-check: the program showed no window" >&2
  cat "$work/program.log" >&2
  exit 1
fi

# A picture of the window, cut from the whole screen: a capture of the window itself can wait for ever when the
# window goes meanwhile. Every call to the X server has a bound of its own for the same reason.
shot() {
  local X="" Y="" WIDTH="" HEIGHT="" SCREEN="" WINDOW="" geometry
  geometry=$(timeout 10 xdotool getwindowgeometry --shell "$window" 2>/dev/null) || geometry=""
  eval "$geometry"
  if [ -z "$WIDTH" ] || [ -z "$HEIGHT" ]; then
    find_window || true
    return 1
  fi
  timeout 20 import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/$1.png" 2>/dev/null
}
# The colour at (x, y) of a picture, as RRGGBB.
pixel() { convert "$work/$1.png" -format "%[hex:p{$2,$3}]" info: 2>/dev/null | cut -c1-6; }
# Whether two RRGGBB colours differ by at most 24 in each channel.
near() {
  local a=$1 b=$2 i
  for i in 0 2 4; do
    local d=$(( 16#${a:i:2} - 16#${b:i:2} ))
    [ "${d#-}" -le 24 ] || return 1
  done
}
click() {
  timeout 10 xdotool mousemove --window "$window" "$1" "$2" mousedown 1 2>/dev/null || return 0
  sleep 0.1
  timeout 10 xdotool mouseup 1 2>/dev/null || true
}

# The title menu (title_menu.layout, centred on 1280 x 720): the window's dark blue top at (20, 1) and the
# fourth button, Exit, 296 below the centre. The question's Yes is the left of its two buttons of the
# question's button colour (common_yesno_safe.layout), found where the program placed the question.
readonly kTitleTop=182440 kMenuButton=1c325a kQuestionButton=706050
stage=opening
deadline=$(( SECONDS + limit ))
while kill -0 "$pid" 2>/dev/null; do
  if [ "$SECONDS" -ge "$deadline" ]; then
    echo "start-check: the program had not ended after ${limit} s (stage: $stage)" >&2
    shot last || true
    echo "start-check: pictures and the program's output are in $work" >&2
    trap - EXIT
    finish
    exit 1
  fi
  shot now || { sleep 0.5; continue; }
  case $stage in
  opening)
    if near "$(pixel now 20 1)" $kTitleTop && near "$(pixel now 500 656)" $kMenuButton; then
      cp "$work/now.png" "$work/title.png"
      click 640 656
      stage=question
    else
      click 8 8
    fi
    sleep 1.5
    ;;
  question)
    yes=$(convert "$work/now.png" txt:- 2>/dev/null | grep -m 1 -i "#${kQuestionButton}" | cut -d: -f1 || true)
    if [ -n "$yes" ]; then
      click $(( ${yes%,*} + 12 )) $(( ${yes#*,} + 10 ))
      stage=closing
    fi
    sleep 1
    ;;
  closing)
    click 8 8
    sleep 1
    ;;
  esac
done
set +e
wait "$pid"
code=$?
set -e
pid=""
if [ "$stage" = opening ] || [ "$code" -ne 0 ]; then
  echo "start-check: the program ended with exit code $code at stage $stage" >&2
  cat "$work/program.log" >&2
  echo "start-check: pictures are in $work" >&2
  trap - EXIT
  finish
  exit 1
fi
rm -rf "$work"
echo "start-check: $(basename "$program") showed its title menu and ended through Exit with exit code 0"
