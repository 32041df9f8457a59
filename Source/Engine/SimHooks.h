// What the simulation tells the floors above it: the screen, the sound, the interface and the
// game session. The simulation calls these; the upper floors install them where they start (the
// game renderer, the sound manager and the interface for `view`, the game object and the
// application for `session`), and tests install the ones they watch. A hook not installed does
// nothing and answers what the simulation would see with no screen, sound or session, so that the
// simulation runs and is tested on its own.
//
// Nothing a hook does may feed the simulation back: the simulation computes the same bits whether
// or not a hook is installed and however often it runs. A value the simulation reads into its
// state is simulation data and lives on the simulation floor, never behind a hook.
//
// Game thread only; a hook is installed before the game that calls it starts and stays until it
// ends.
#pragma once

namespace SimHooks {

// Installed by the view floor: visuals, effects, drawing, interface, sound and camera.
struct View {
};

// Installed by the session floor: the game object, the menus, the cinematics and the network.
struct Session {
};

// The installed hooks (every member null until installed).
View& view();
Session& session();

}  // namespace SimHooks
