// "-scriptFile=FILE" beside "-load=": the played level runs a mission script, as a game that names
// one does. The host starts once the level's world is made (a new game: OnInit, then
// OnStartOrLoad) with the ping and subtitle libraries in reach, the pings and subtitles they drive
// and the view's hooks (the region tree's key callback, the key names). The universe steps it at
// the end of each tick at full speed; `AfterTicks` steps it once a tick's slot while a script has
// slowed or paused the universe, as the game task does. The script's lines go to the log.
//
// A named script that is missing or broken leaves the host without it: OnInit's fatal report names
// the file and the level plays on without a script. Game thread only.
#pragma once

namespace AppLevelMission {

// Starts the script the option names over the running level; nothing without the option.
void Start();
// After the steps of one tick's slot: the script's step while the universe is slowed or paused.
void AfterTicks();
// The host, its pings and subtitles taken down; nothing when none was started.
void Stop();

}  // namespace AppLevelMission
