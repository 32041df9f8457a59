#!/usr/bin/env bash
# Sets up, builds, installs the application bundle into build/bundle and starts QuorvaneNX through
# the bundle's launcher on the demo data (data/).
#
# With a display the game window opens and the program runs until the window is closed (or it is
# interrupted). Without one it runs under Xvfb: the script waits (QV_DEMO_WAIT seconds, 300) for
# the program's log line that the level runs (its first frame with objects drawn; loading takes
# longest on a first run), lets it run a few seconds more and asks it to quit, as the system does
# (SIGTERM), then prints how far the start-up got and how the program ended. Either way the
# window's last frame is saved as build/demo-QvNX.png (QV_DEMO_SCREENSHOT=FILE puts it elsewhere). A program that
# never draws a level (arguments without one) is asked to quit that long after its main loop runs.
# Extra arguments go to the program; without any it starts into the front end as a player's first
# run: a fresh documents folder (no profile), so the main menu comes up under the box that asks for
# a new profile's name. Headless, the committed input script tools/demo_frontend.input then names a
# profile, accepts it, clicks "Player vs CPU" and the game setup's start button, and the run waits
# for the skirmish against the computer player to run. -load=TwoFleets starts the demo level
# directly (two fleets among rocks, no front end).
# QV_DEMO_SECONDS sets the headless run's length after that line (3). With
# -scriptFile=data:LevelData/Multiplayer/Demo/DemoMission.lua the demo mission script runs beside the
# level; its lines ("DemoMission:") are shown, as are the battle scars' ("BattleScar:"). With -movieRecord=FOLDER (and -movieFPS=RATE)
# the frames are recorded as frameNNNNN.jpg under "screen:"; the log lines "MovieRecorder:" say
# where.
# QV_DEMO_AUDIO=FILE captures the sound of the run (SDL's disk driver) in FILE; -nosound runs silent.
# QV_DEMO_EDITION=Prevel starts the legacy program (Quorvane2Prevel, -CorvaskExe=QV2P_Exe) instead:
# it always logs to Qv2.log in its documents folder, which headless runs keep in the build tree
# (build/demo-Qv2-data/Quorvane/2P/Qv2.log, its data folder being build/demo-Qv2-data); at the end
# the script copies that log to build/demo-Qv2.log, with a display too (from the documents folder
# the program used); its last frame is build/demo-Qv2.png. Without arguments it starts into its
# front end as a player's first run, as the NX edition does: a fresh documents folder (no profile),
# so the main menu comes up under the box that asks for a new profile's name. Headless, the
# committed input script tools/demo_frontend_prevel.input types the profile name "Ada" and accepts it
# (and a graphics driver's message when one shows), opens the game setup from "Player vs CPU",
# chooses the four-player skirmish in its level list, closes the last slot,
# starts the game and then plays the game view of tools/demo_game_view.input in it
# (the lead ship selected, a move through the move disc, the disc opened again; 8 seconds of the
# level unless QV_DEMO_SECONDS says). -load=LEVEL starts a level of the rules' Levels folder
# directly (-load=4P_Skirmish -inputScript=tools/demo_game_view.input is that game view without the
# menus); -Init=SCRIPT plays a scripted front end, which sets up and starts its games without menus.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
edition=${QV_DEMO_EDITION:-NX}
case "$edition" in
  NX) exe=QV2HD_Exe; tag=QvNX ;;
  Prevel) exe=QV2P_Exe; tag=Qv2 ;;
  *) echo "demo: QV_DEMO_EDITION is NX or Prevel, not '$edition'" >&2; exit 2 ;;
esac
front_end=0
if [ "$#" -eq 0 ]; then
  front_end=1
fi
"$root/tools/setup.sh"
"$root/tools/configure.sh" -DQV_BUILD_TESTS=ON
cmake --install "$root/build" --prefix "$root/build/bundle" >/dev/null
launcher="$root/build/bundle/Quorvane.app/Contents/MacOS/AppBundleExe"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# QV_DEMO_AUDIO=FILE: the run's sound is written to FILE through SDL's disk driver (raw 16-bit
# stereo samples at 44,100 Hz, little-endian) instead of being dropped.
if [ -n "${QV_DEMO_AUDIO:-}" ]; then
  case "$QV_DEMO_AUDIO" in /*) ;; *) QV_DEMO_AUDIO="$PWD/$QV_DEMO_AUDIO" ;; esac
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$QV_DEMO_AUDIO"
fi

# A first run keeps its profiles and settings in a documents folder of its own, made here and
# deleted at the end.
if [ "$front_end" = 1 ]; then
  first_run=$(mktemp -d "$root/build/demo-first-run.XXXXXX")
  trap 'rm -rf "$first_run"' EXIT
  export XDG_DATA_HOME="$first_run" XDG_CONFIG_HOME="$first_run/config"
fi

shot=${QV_DEMO_SCREENSHOT:-$root/build/demo-$tag.png}
case "$shot" in /*) ;; *) shot="$PWD/$shot" ;; esac
rm -f "$shot"

# The legacy program's log stays in its documents folder; a copy of it is left where the NX
# edition's log is, so each run's log is found in one place. A copy from an earlier run goes first.
copied_log="$root/build/demo-$tag.log"
if [ "$edition" = Prevel ]; then
  rm -f "$copied_log"
fi
copy_log() {
  if [ "$edition" = Prevel ] && [ -f "$1" ]; then
    cp "$1" "$copied_log"
    echo "demo: the program's log copied to $copied_log"
  fi
}

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  status=0
  "$launcher" -CorvaskExe=$exe -saveLastFrame="$shot" "$@" || status=$?
  if [ -f "$shot" ]; then
    echo "demo: the window's last frame: $shot"
  fi
  copy_log "${XDG_DATA_HOME:-$HOME/.local/share}/Quorvane/2P/Qv2.log"
  exit "$status"
fi

# Headless, the front end is played by the committed input script up to the skirmish's start (the
# legacy one then gives the game view's move, long enough to be in the picture).
if [ "$front_end" = 1 ] && [ "$edition" = NX ]; then
  set -- -inputScript="$root/tools/demo_frontend.input" -noMovies
fi
if [ "$front_end" = 1 ] && [ "$edition" = Prevel ]; then
  set -- -inputScript="$root/tools/demo_frontend_prevel.input"
  QV_DEMO_SECONDS=${QV_DEMO_SECONDS:-8}
fi

# Headless: the program's log goes to a file of the build tree that this script reads (the legacy
# program names no other file than its documents folder's Qv2.log: its data folder is moved there).
log="$root/build/demo-$tag.log"
log_option="-logfilename=$log"
if [ "$edition" = Prevel ]; then
  export XDG_DATA_HOME="$root/build/demo-Qv2-data"
  log="$XDG_DATA_HOME/Quorvane/2P/Qv2.log"
  log_option=""
  # A first run: no profile and no settings from an earlier run.
  if [ "$front_end" = 1 ]; then
    rm -rf "$XDG_DATA_HOME/Quorvane/2P"
  fi
fi
rm -f "$log"
status_file=$(mktemp)
trap 'rm -f "$status_file"; [ -z "${first_run:-}" ] || rm -rf "$first_run"' EXIT
export QV_DEMO_LAUNCHER="$launcher" QV_DEMO_LOG="$log" QV_DEMO_LOG_OPTION="$log_option" QV_DEMO_STATUS="$status_file"
export QV_DEMO_EXE="$exe"
export QV_DEMO_SECONDS=${QV_DEMO_SECONDS:-3}
export QV_DEMO_WAIT=${QV_DEMO_WAIT:-300}
level_line="Game Renderer: level running"
export QV_DEMO_LEVEL_LINE="$level_line"
level_asked=0
for arg in "$@"; do
  case "$arg" in -load=*|-inputScript=*) level_asked=1 ;; esac
done
export QV_DEMO_LEVEL_ASKED=$level_asked
export QV_DEMO_SHOT="$shot"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$QV_DEMO_LAUNCHER" -CorvaskExe="$QV_DEMO_EXE" ${QV_DEMO_LOG_OPTION:+"$QV_DEMO_LOG_OPTION"} -saveLastFrame="$QV_DEMO_SHOT" "$@" &
  pid=$!
  # Wait for the level to run (for the main loop alone when no level was asked for), or for the
  # program to end by itself; the deadline is generous, for a first run on a slow machine.
  ready="$QV_DEMO_LEVEL_LINE"
  [ "$QV_DEMO_LEVEL_ASKED" = 1 ] || ready="AppObj: main loop running"
  waited=0
  deadline=$((QV_DEMO_WAIT * 10))
  until grep -q "$ready" "$QV_DEMO_LOG" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || break
    if [ "$waited" -ge "$deadline" ]; then
      echo "demo: no \"$ready\" in the log after $QV_DEMO_WAIT s; asking the program to quit (QV_DEMO_WAIT sets the wait)" >&2
      break
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  if kill -0 "$pid" 2>/dev/null; then
    grep -q "$ready" "$QV_DEMO_LOG" 2>/dev/null && sleep "$QV_DEMO_SECONDS"
    kill -TERM "$pid" 2>/dev/null || true
  fi
  status=0
  wait "$pid" || status=$?
  echo "$status" >"$QV_DEMO_STATUS"
' demo "$@"
status=$(cat "$status_file")

echo "demo: the program's log ($log):"
grep -E "Version |Data path :|GL Info|GL Version|GL Vendor|GL Renderer|GL Part|Renderer:|Render targets|AppObj:|InputScript:|MovieRecorder:|Game script|DemoMission:|Ping_|BattleScar:|SAGA|Starting Level|level running|Error starting up|Restoring video mode|LogFile: closing" "$log" | sed 's/^/  /' || true
if [ -f "$shot" ]; then
  echo "demo: the window's last frame: $shot"
fi
copy_log "$log"
if grep -q "$level_line" "$log"; then
  echo "demo: start-up complete, the level ran, asked to quit: exit status $status"
elif [ "$level_asked" = 1 ] && grep -q "AppObj: main loop running" "$log"; then
  echo "demo: the main loop ran but the level drew no frame with objects (see the log above): exit status $status"
elif grep -q "AppObj: main loop running" "$log"; then
  echo "demo: start-up complete, main loop ran, asked to quit: exit status $status"
else
  echo "demo: the start-up did not complete (see the log above): exit status $status"
fi
exit "$status"
