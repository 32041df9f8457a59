// What the main screen's drawing calls once per frame after the world and the interface are drawn,
// installed by the subsystems above the command interface that draw over them (the subtitles).
// Null: nothing. Game thread only.
#pragma once

namespace MainScreenHooks {

extern void (*updateSubtitles)();

}  // namespace MainScreenHooks
