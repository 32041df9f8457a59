// The universe's hyperspace manager as far as the tick reaches it: its step. The groups in
// hyperspace, their effects, timing and save come with the legacy hyperspace manager. Game thread
// only.
#pragma once

// stand-in: qv_weapons_prevel
class HyperspaceManager {
public:
    void update(float dt);
};
