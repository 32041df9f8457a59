// The mission-script host's calls up to the view: the region tree's key callback, the main
// interface's fade and the key-binding list's key names. The host declares them here; the view installs them when it starts
// (Source/Saga/Graphics/SagaViewHooks.cpp), so the simulation floor never includes the view.
// Without them the host gets no key events and sees no fade. Game thread only.
#pragma once

class LuaConfig;

namespace SagaHooks {

typedef void (*InputFunction)(int key, int second);

struct Table {
    // Installs (or with null removes) the one key callback of the region tree; the previous one.
    InputFunction (*setInputCallback)(InputFunction callback) = nullptr;
    // When the screen fade is held at or moving toward a level: starts a fade back to 0 and
    // answers false; while a fade back runs, false; with no fade, true.
    bool (*fadeBack)() = nullptr;
    // Defines the key-name globals (key codes) of the key-binding list in a state.
    void (*bindKeyDefines)(LuaConfig& state) = nullptr;
};

void install(const Table& table);
// Back to no hooks.
void uninstall();
const Table& get();

}  // namespace SagaHooks
