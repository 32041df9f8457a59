// The legacy visuals service: once per drawn frame, the visual of every ship, subsystem and
// missile the viewer draws, in the viewer's list order: made on first sight for an object with a
// mesh (on its joint hierarchy), its fades stepped for the viewing player by the visual step, its
// alpha handed to its scars, the scars brought to the frame's camera and its render-model instance
// brought to the render time. While it runs, every mesh object draws with its visual's alpha
// (EntWithMesh::getMeshAlpha; asking makes the visual). A weapon hit on an object not drawn yet makes its visual too (the scars live
// there), and so does an effect event its states or scripts start while the service runs
// (startup to shutdown, the game's "SimVis" entry). Visuals of objects that are gone are dropped
// with their scars; the scarred ones are saved in a full save and bound to their objects after a
// load. The weapon fire's visuals (WeaponFireVis) say whether the weapon-fire pass shows a fire;
// after a load those of fire still there start again as made. Display state only: nothing here is read by the simulation. Game thread, in the frame's
// post-camera pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Camera;
class Ent;
class Player;
class RenderModelVis;
class SaveGameData;
class Universe;
class WeaponFireVis;

class SimVis {
public:
    // The objects' effect events reach their visuals from here on (true); shutdown stops that and
    // drops every visual.
    static bool startup();
    static bool shutdown();
    static bool isStarted();

    // The viewer's drawn objects; nothing without a camera. The step is the visual one (0 while
    // paused).
    static void update(Universe* universe, Player* player, const Camera* camera, float time, float dt);
    // The same over a list a caller names, for the player the last update had (else the
    // universe's current player).
    static void update(const std::vector<Ent*>& drawn, const Camera& camera, float time, float dt);
    // The visual of the object of that id, or null.
    static RenderModelVis* visualOf(uint32_t id);
    // The object's visual, made on its joint hierarchy when it has none yet (a hit on an object
    // not drawn so far); null for an object without a mesh.
    static RenderModelVis* visualFor(Ent* ent);
    // The weapon fire's visual (made on first ask; null for an object that is no weapon fire),
    // and whether the fire shows to the viewing player (always while the service is not running).
    static WeaponFireVis* fireVisualFor(Ent* fire);
    static bool fireShows(Ent* fire);
    static size_t fireVisualCount();
    // The object's visual and its scars go (the object leaves).
    static void remove(uint32_t id);
    // The ids of the visuals kept, in id order.
    static std::vector<uint32_t> visualIds();
    // The object a kept visual belongs to, or null.
    static Ent* ownerOf(uint32_t id);

    // In a full save, the scar record of every visual holding scars, in id order: the count, then
    // per visual its object's id and the record (RenderModelScars::save).
    static bool saveScars(SaveGameData* data);
    // Reads them back into visuals of their own; they are bound to their objects once those are
    // loaded too (settleRestored). False, keeping none, for records that do not read whole.
    static bool restoreScars(SaveGameData* data);
    // Restored visuals bound to their objects and finished (postRestore); those whose object is
    // not in the game go with their scars. Run by the first frame, hit, request or save after a
    // load.
    static void settleRestored();
    static size_t visualCount();
    // The step the last update was given.
    static float lastUpdateStep();
    // Every visual dropped (a game's end).
    static void clear();
};
