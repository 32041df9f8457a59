#!/usr/bin/env bash
# Sets up, builds, installs the application bundle into build/bundle and starts QuorvaneNX through
# the bundle's launcher on the demo data (data/).
#
# With a display the game window opens and the program runs until the window is closed (or it is
# interrupted). Without one it runs under Xvfb: after a few seconds of main loop the script asks it
# to quit, as the system does (SIGTERM), then prints how far the start-up got and how the program
# ended, and the window's last frame is saved as build/demo-QvNX.png (QV_DEMO_SCREENSHOT=FILE puts
# it elsewhere). Extra arguments go to the program; without any it starts the demo level
# (-load=TwoFleets: two fleets among rocks, no front end) until the front end exists.
# QV_DEMO_SECONDS sets the headless run's length (3). With
# -scriptFile=data:LevelData/Multiplayer/Demo/DemoMission.lua the demo mission script runs beside the
# level; its lines ("DemoMission:") are shown. With -movieRecord=FOLDER (and -movieFPS=RATE)
# the frames are recorded as frameNNNNN.jpg under "screen:"; the log lines "MovieRecorder:" say
# where.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "$#" -eq 0 ]; then
  set -- -load=TwoFleets
fi
"$root/tools/setup.sh"
"$root/tools/configure.sh" -DQV_BUILD_TESTS=ON
cmake --install "$root/build" --prefix "$root/build/bundle" >/dev/null
launcher="$root/build/bundle/Quorvane.app/Contents/MacOS/AppBundleExe"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$launcher" -CorvaskExe=QV2HD_Exe "$@"
fi

# Headless: the program's log goes to a file of the build tree that this script reads.
log="$root/build/demo-QvNX.log"
rm -f "$log"
status_file=$(mktemp)
trap 'rm -f "$status_file"' EXIT
export QV_DEMO_LAUNCHER="$launcher" QV_DEMO_LOG="$log" QV_DEMO_STATUS="$status_file"
export QV_DEMO_SECONDS=${QV_DEMO_SECONDS:-3}
shot=${QV_DEMO_SCREENSHOT:-$root/build/demo-QvNX.png}
case "$shot" in /*) ;; *) shot="$PWD/$shot" ;; esac
rm -f "$shot"
export QV_DEMO_SHOT="$shot"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$QV_DEMO_LAUNCHER" -CorvaskExe=QV2HD_Exe -logfilename="$QV_DEMO_LOG" -saveLastFrame="$QV_DEMO_SHOT" "$@" &
  pid=$!
  # Wait (at most 30 s) for the main loop or for the program to end by itself.
  for _ in $(seq 300); do
    grep -q "AppObj: main loop running" "$QV_DEMO_LOG" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    sleep "$QV_DEMO_SECONDS"
    kill -TERM "$pid" 2>/dev/null || true
  fi
  status=0
  wait "$pid" || status=$?
  echo "$status" >"$QV_DEMO_STATUS"
' demo "$@"
status=$(cat "$status_file")

echo "demo: the program's log ($log):"
grep -E "Version |Data path :|GL Info|GL Vendor|GL Renderer|GL Part|Renderer:|Render targets|AppObj:|MovieRecorder:|DemoMission:|SAGA|Starting Level|Error starting up|Restoring video mode|LogFile: closing" "$log" | sed 's/^/  /' || true
if [ -f "$shot" ]; then
  echo "demo: the window's last frame: $shot"
fi
if grep -q "AppObj: main loop running" "$log"; then
  echo "demo: start-up complete, main loop ran, asked to quit: exit status $status"
else
  echo "demo: the start-up did not complete (see the log above): exit status $status"
fi
exit "$status"
