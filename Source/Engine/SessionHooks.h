// What the session floor installs in the simulation's hook table (SimHooks::Session): the game
// object's hooks, which the game object installs when it is made and removes when it goes, and
// the application's, which the application start-up list installs before its first entry and
// removes after its last (the kits that act as the application do the same). Each installs every
// member of its group and removes only its own: a member found changed since is left alone. Game
// thread only.
#pragma once

namespace SessionHooks {

void InstallGame();
void UninstallGame();

void InstallApplication();
void UninstallApplication();

}  // namespace SessionHooks
