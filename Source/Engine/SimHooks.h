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

#include <cstdint>
#include <memory>
#include <string>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class CameraOrbitTarget;
class LuaConfig;
class MD5Hash;
class Order;
class SelTarg;
class Selection;
class SubtitleCounter;
class vector2;
struct GameMsg_Chat;
class QV2CpuPlayer;
namespace Net {
class Session;
}
class Ent;
class EntVis;
class EntWithMesh;
class IFF;
class Mesh;
class MeshInstance;
class MeshPresentation;
class PatchID;
class SaveGameData;
class Ship;
class Texture;
class WeaponFire;
class WeaponFireStatic;

namespace SimHooks {

// The neutral forms that are more than "nothing happens".
namespace Neutral {
// A visual in its first state: its chunk written and read for the kinds that have a visual.
bool saveVisual(const Ent* ent, SaveGameData* data, SaveType type);
bool restoreVisual(Ent* ent, SaveGameData* data);
}  // namespace Neutral

// Installed by the view floor, one group per part of it. Every member starts as its neutral form
// (below): nothing happens, and a question gets the answer of a game with no view, so a caller
// calls a member without testing it. An installer replaces a whole group or single members.
struct View {
    // The objects' visual companions and the per-object state of drawing and picking, made,
    // saved and deleted with their objects (the render models' part of the view).
    struct Visuals {
        // The object's visual, or null; `restoring` is the saved game being read, else null.
        EntVis* (*create)(Ent* ent, SaveGameData* restoring) = [](Ent*, SaveGameData*) -> EntVis* { return nullptr; };
        void (*destroy)(EntVis* visual) = [](EntVis*) {};
        // The object is complete (its visual readies itself) / restored.
        void (*init)(Ent* ent) = [](Ent*) {};
        void (*postRestore)(Ent* ent, SaveGameData* data) = [](Ent*, SaveGameData*) {};
        // The visual's state inside the object's chunk (the neutral form: Neutral::saveVisual).
        bool (*save)(const Ent* ent, SaveGameData* data, SaveType type) = &Neutral::saveVisual;
        bool (*restore)(Ent* ent, SaveGameData* data) = &Neutral::restoreVisual;
        void (*healthChanged)(Ent* ent, float delta) = [](Ent*, float) {};
        // What the local player sees of the object changed: the visual refreshes.
        void (*visibilityChanged)(Ent* ent) = [](Ent*) {};
        // A ship's timed effect (ShipEffect) turned on or off.
        void (*shipEffect)(Ship* ship, int effect, bool on) = [](Ship*, int, bool) {};
        // A ship leaves the simulation: its hyperspace window closes and its battle scars go.
        void (*shipRemoved)(Ship* ship) = [](Ship*) {};
        // A ship's jump effects: its hyperspace window opens as it enters (true) or leaves
        // hyperspace, hidden until its visual shows it; the window closes when the effects stop.
        void (*hyperspaceWindowOpen)(Ship* ship, bool entering) = [](Ship*, bool) {};
        void (*hyperspaceWindowClose)(Ship* ship) = [](Ship*) {};
        // Battle scars (drawing only, never read back): whether the object may be scarred now,
        // and one hit offered to the object's visual with the weapon fire's scar type, the
        // universe time and the weapon-fire type as the source.
        bool (*canScar)(const Ent* ent) = [](const Ent*) { return false; };
        // A weapon-fire definition names a scar type: it loads with the weapons.
        void (*loadScarType)(const char* name) = [](const char*) {};
        void (*scarHit)(Ent* ent, const char* scarType, const vector3& position, const vector3& direction,
                        const vector3& normal, float damage, float time, long source) =
            [](Ent*, const char*, const vector3&, const vector3&, const vector3&, float, float, long) {};
        // A drawable instance of the type's mesh, and its release.
        MeshInstance* (*attachMesh)(Mesh* mesh) = [](Mesh*) -> MeshInstance* { return nullptr; };
        void (*releaseMesh)(MeshInstance* instance) = [](MeshInstance*) {};
        // The drawing and picking state of a mesh object (made empty at its construction, deleted
        // with it), filled when its components are made (a new or restored object), told of a new
        // joint hierarchy, of its shader values made afresh and of each of its ticks (its engine
        // trails follow the simulation).
        MeshPresentation* (*createMesh)(EntWithMesh* ent) = [](EntWithMesh*) -> MeshPresentation* { return nullptr; };
        void (*destroyMesh)(MeshPresentation* presentation) = [](MeshPresentation*) {};
        void (*meshComponentsMade)(EntWithMesh* ent) = [](EntWithMesh*) {};
        void (*meshHierarchyChanged)(EntWithMesh* ent) = [](EntWithMesh*) {};
        void (*meshShadersMade)(EntWithMesh* ent) = [](EntWithMesh*) {};
        void (*meshTicked)(EntWithMesh* ent) = [](EntWithMesh*) {};
        // The object's engine trails: 1 started, 2 stopped, 3 left to the engines (launching, a
        // ship taken inside its carrier).
        void (*engineTrailState)(EntWithMesh* ent, int state) = [](EntWithMesh*, int) {};
        // Once per rendered frame for a non-newborn mesh object the viewer updates, with the
        // render time and the frame's step (its engine trails, burns and glows advance).
        void (*meshRenderUpdate)(EntWithMesh* ent, float time, float dt) = [](EntWithMesh*, float, float) {};
        // The object's engine trails are forced off (a disabled ship).
        void (*engineTrailsOff)(EntWithMesh* ent) = [](EntWithMesh*) {};
        // The view's parts of a mesh type's model: made and deleted with it, the handlers of their
        // chunks of the model file while it is read (`building` is the handlers' first user
        // word), and their preparation once the file is read.
        void (*modelCreated)(EntWithMeshStatic::Model* model) = [](EntWithMeshStatic::Model*) {};
        void (*modelDestroyed)(EntWithMeshStatic::Model* model) = [](EntWithMeshStatic::Model*) {};
        void (*addModelChunkHandlers)(IFF* iff, EntWithMeshStatic::Model* building, void* env) =
            [](IFF*, EntWithMeshStatic::Model*, void*) {};
        void (*prepareModel)(EntWithMeshStatic::Model* meshModel, EntStatic::Model* model) =
            [](EntWithMeshStatic::Model*, EntStatic::Model*) {};
    } visuals;

    // The effects the simulation starts.
    struct Effects {
        // The object's effect event of that name (its death event for none), a missile's trail,
        // the latch and unlatch effects.
        void (*death)(Ent* ent, const char* name) = [](Ent*, const char*) {};
        void (*missileTrail)(Ent* ent, const char* name) = [](Ent*, const char*) {};
        void (*latchStart)(Ent* ent, const char* name) = [](Ent*, const char*) {};
        void (*latchEnd)(Ent* ent, const char* name) = [](Ent*, const char*) {};
        // A new projectile's drawn effect: its index in the fire's effect container (0: none),
        // which the fire keeps for the effects' later calls.
        uint32_t (*bullet)(WeaponFire* fire) = [](WeaponFire*) -> uint32_t { return 0; };
        // A bullet struck: its travelling effect ends at that fraction of the tick.
        void (*bulletEnded)(WeaponFire* fire, float fraction) = [](WeaponFire*, float) {};
        // A beam's drawn effect, made once it deals damage (its index as for `bullet`); its
        // length and fade, and a sphere burst's scale, follow the fire.
        uint32_t (*beam)(WeaponFire* fire, Ent* owner) = [](WeaponFire*, Ent*) -> uint32_t { return 0; };
        void (*fireLength)(WeaponFire* fire, float length) = [](WeaponFire*, float) {};
        void (*fireFadeT)(WeaponFire* fire, float fadeT) = [](WeaponFire*, float) {};
        void (*fireScale)(WeaponFire* fire, float scale) = [](WeaponFire*, float) {};
        // A shot leaves a gun: the fire type's muzzle effect on the shooter along the firing
        // direction (no type: none), and the gun's fire event on the shooter's visual.
        void (*muzzle)(const WeaponFireStatic* type, Ent* shooter, const vector3& position, const vector3& direction) =
            [](const WeaponFireStatic*, Ent*, const vector3&, const vector3&) {};
        void (*fireEvent)(WeaponFire* fire, float scale, Ent* owner, const char* event) =
            [](WeaponFire*, float, Ent*, const char*) {};
        // A shot struck an object with that damage (0 or less: it did not penetrate), or passed
        // through it; a defense field was struck at a point, facing along the direction.
        void (*hit)(const WeaponFireStatic* type, Ent* target, float damage, const vector3& position,
                    const vector3& direction) = [](const WeaponFireStatic*, Ent*, float, const vector3&, const vector3&) {};
        void (*blowthrough)(const WeaponFire* fire, Ent* target, float, const vector3& position, const vector3& direction) =
            [](const WeaponFire*, Ent*, float, const vector3&, const vector3&) {};
        void (*defenseFieldHit)(const char* effect, const vector3& position, const vector3& direction) =
            [](const char*, const vector3&, const vector3&) {};
        // State effects switched on or off: a ship's cloak generator, boarding on an object; a
        // cluster missile splitting.
        void (*cloakGen)(Ent* ent, const char* name, bool on) = [](Ent*, const char*, bool) {};
        void (*boarding)(Ent* ent, const char* name, bool on) = [](Ent*, const char*, bool) {};
        void (*clusterMissile)(Ent* ent, const char* name) = [](Ent*, const char*) {};
        // A mesh object's effect event started (at that render time) or stopped.
        void (*eventStarted)(EntWithMesh* ent, const char* name, float time) = [](EntWithMesh*, const char*, float) {};
        void (*eventStopped)(EntWithMesh* ent, const char* name) = [](EntWithMesh*, const char*) {};
        // An effect type the data names, loaded ahead of use.
        void (*precache)(const char* name) = [](const char*) {};
        // The mission scripts' "FX_Lights": the highest priority of light effect that still gets a
        // light (-1: no light effects at all).
        void (*setMaxLightPriority)(int priority) = [](int) {};
        // The wind of the level that blows the particles.
        void (*setWind)(const vector3& wind) = [](const vector3&) {};
        // An environment object's own effect of that name, in far mode at the object, at that rate
        // and advanced by that many seconds: its handle, 0 when the effect type does not exist.
        uint32_t (*environment)(Ent* ent, const char* name, float rate, float advance) =
            [](Ent*, const char*, float, float) -> uint32_t { return 0; };
        // That effect's fade (1 full, 0 gone), and its end.
        void (*environmentFade)(uint32_t handle, float fade) = [](uint32_t, float) {};
        void (*environmentEnd)(uint32_t handle) = [](uint32_t) {};
        // A lightning effect of that name between two points.
        void (*lightning)(const char* name, const vector3& from, const vector3& to) =
            [](const char*, const vector3&, const vector3&) {};
        // A nebula's tendril towards the next one and its link effect (an empty name: none), at
        // that scale, length and rate: the handles of both (0: none).
        void (*tendril)(Ent* from, Ent* to, const char* effect, const char* link, float scale, float length,
                        float rate, uint32_t* handles) = [](Ent*, Ent*, const char*, const char*, float, float,
                                                            float, uint32_t* handles) { handles[0] = handles[1] = 0; };
    } effects;

    // The game renderer: the background, debug drawing, the data loader's texture look-ups and
    // the renderer's tuning values.
    struct Drawing {
        void (*loadBackground)(const char* name) = [](const char*) {};
        // One simulation tick of the background.
        void (*backgroundTick)(float dt) = [](float) {};
        // Whether debug drawing of that filter is on (false), and a text drawn in the world.
        bool (*debugDrawing)(int filter) = [](int) { return false; };
        void (*debugText3D)(const vector3& position, const char* text) = [](const vector3&, const char*) {};
        // A texture of the data (its record), or null.
        Texture* (*findTexture)(const std::string& fileName, int32_t mipmaps, int32_t filter, int32_t compress,
                                const char* defaultName) =
            [](const std::string&, int32_t, int32_t, int32_t, const char*) -> Texture* { return nullptr; };
        // The renderer's tuning values join the script layer; the object scripts' engine trail,
        // glow and burn functions join the object definition state.
        void (*registerTweaks)() = [] {};
        void (*registerScriptFunctions)() = [] {};
    } drawing;

    // The in-game interface: its screens, the sensors view and the tactical overlay.
    struct Interface {
        // The level's sensors view: its thresholds, camera distances and planes.
        void (*setSensorsThreshold)(float first, float second, float third) = [](float, float, float) {};
        void (*setSensorsCameraDistances)(float minimum, float maximum) = [](float, float) {};
        void (*addSensorsPlane)(float first, float second, const vector4& colour) = [](float, float, const vector4&) {};
        // The overlay icon of that name, which the type's record keeps for the overlay (0).
        uint32_t (*tacticalIcon)(const char* name) = [](const char*) -> uint32_t { return 0; };
        // The interface's tuning values join the script layer.
        void (*registerTweaks)() = [] {};
        // The graphic a strike-group formation shows, from the `Icon` table that is the current
        // table of the configuration (none).
        std::shared_ptr<void> (*strikeGroupIcon)(LuaConfig& icon) = [](LuaConfig&) { return std::shared_ptr<void>(); };
        // A ship taken by another player (captured or salvaged) and put to sleep: it is no longer
        // drawn (out of the render list) and leaves the local player's selection.
        void (*shipTaken)(Ship* ship) = [](Ship*) {};
    } interface;

    // The game's sound and music.
    struct Sound {
        void (*setSubtitlePath)(const char* path) = [](const char*) {};
        void (*setMuteActor)(const char* name) = [](const char*) {};
        // An intelligence event begins (true) or ends.
        void (*intelEvent)(bool active) = [](bool) {};
        void (*enableSpeech)(bool enable) = [](bool) {};
        void (*setLevelTrack)(const PatchID& patch) = [](const PatchID&) {};
        void (*setBattleTrack)(const PatchID& patch) = [](const PatchID&) {};
        // Whether the local player is in battle (any of its awake ships attacking or attacked).
        void (*battleMusic)(bool inBattle) = [](bool) {};
        void (*playMusic)(const PatchID& patch, int type) = [](const PatchID&, int) {};
        void (*play)(const PatchID& patch) = [](const PatchID&) {};
        void (*play3D)(const PatchID& patch, const vector3& position) = [](const PatchID&, const vector3&) {};
        // A level's ambient sound at a place.
        void (*addAmbient)(const PatchID& patch, const vector3& position) = [](const PatchID&, const vector3&) {};
        void (*pause)(bool pause, float fade) = [](bool, float) {};
        // A ship's positional sounds: its loops start when it is made, its sounds follow it each
        // tick, all stop when it leaves the simulation.
        void (*shipStarted)(Ship* ship) = [](Ship*) {};
        void (*shipTicked)(Ship* ship, float dt) = [](Ship*, float) {};
        void (*shipRemoved)(Ship* ship) = [](Ship*) {};
        // A turret's turning sound (`patch` the weapon type's; `emitter` the handle the weapon
        // keeps, 0 for none): stopped once the turret points at its target; otherwise, while the
        // local player sees the target fully, started at the muzzle or moved there.
        void (*turretTurning)(uint32_t& emitter, uint32_t patch, const vector3& muzzle, Ent* target, bool onTarget) =
            [](uint32_t&, uint32_t, const vector3&, Ent*, bool) {};
        // The turret goes: its turning sound stops.
        void (*turretSilenced)(uint32_t& emitter) = [](uint32_t&) {};
    } sound;

    // The game camera.
    struct Camera {
        // Shakes the camera at a death.
        void (*deathShake)(float amount) = [](float) {};
        // A ship has gone inside its carrier by a dock path that does not latch it: it is no longer
        // drawn, and a camera whose focus holds it turns to the carrier.
        void (*dockedInside)(Ship* lead, Ship* carrier) = [](Ship*, Ship*) {};
        // Focuses on the target from the eye (a level's starting camera).
        void (*focusOnPoint)(const vector3& target, const vector3& eye) = [](const vector3&, const vector3&) {};
        // The camera's tuning file is read when the script layer loads its values / let go (true).
        bool (*loadTweaks)() = [] { return true; };
        bool (*unloadTweaks)() = [] { return true; };
        // The camera the drawn objects' distances are measured from (the camera command's orbit
        // camera; none: from the origin), taken when the interpolation task starts, and where it
        // is each drawn frame.
        const CameraOrbitTarget* (*orbitCamera)() = []() -> const CameraOrbitTarget* { return nullptr; };
        vector3 (*position)(const CameraOrbitTarget* camera) = [](const CameraOrbitTarget*) { return vector3::zero; };
    } camera;
};

// A ship's timed effects (View::Visuals::shipEffect).
enum ShipEffect : int {
    ShipEffect_Radiation = 0,
    ShipEffect_ChargedDustCloud = 1,
    ShipEffect_FullOfResources = 2,
    // A capture craft boarding the ship it is latched to.
    ShipEffect_Boarding = 3,
};

// Installed by the session floor: the game object, the menus, the cinematics and the network.
struct Session {
    // The game object, while a game runs (GameObj installs these and removes them when it ends).
    // An order for the game's network (GameObj::SendOrder): without a game it is dropped.
    void (*sendOrder)(std::unique_ptr<Order> order, bool fromRecording) = nullptr;
    // Whether the game is live (it has an interface proxy: every game but a replay played back),
    // where the send functions show their order's effect to the local interface at once. Not
    // installed: not live.
    bool (*liveGame)() = nullptr;
    // The executed pause and unpause orders show or hide the pause screen.
    void (*showPauseScreen)(bool show) = nullptr;
    // The session orders executed: a drop of a player (this one's own is a kick-out), a kick, a drop
    // queued for a frame. They act on the game's network session, when there is one.
    void (*dropPlayer)(uint64_t playerId, bool kick) = nullptr;
    void (*kickPlayer)(uint64_t playerId) = nullptr;
    void (*queuePlayerDrop)(uint64_t playerId, uint32_t frame) = nullptr;
    // The first tick with the option "autoAI": a computer player plays the local player's side.
    void (*localPlayerToComputer)() = nullptr;
    // The computer player of a player index, null when it has none (the level and mission scripts'
    // CPU_ functions find the players they steer through it).
    QV2CpuPlayer* (*cpuPlayer)(uint32_t playerIndex) = nullptr;
    // The universe chose another player (by slot) to become the local one.
    void (*switchLocalPlayer)(uint32_t index) = nullptr;
    // A chat order executed: the line goes to the chat's ring.
    void (*chatLine)(const GameMsg_Chat& chat) = nullptr;
    // A ping for the local player at an object (the network's pings): a build job of the local
    // player made a ship ("newShip", labelled with the type's displayed name).
    void (*ownerPing)(const wchar_t* label, const char* kind, Ent* at) = nullptr;
    // The sensors view's battle pings (the network's ping manager): the template of a name (null,
    // reported fatally, when the manager has none of that name), a ping over a selection with a
    // template (its id, 0 when none was made) and a ping's parameter. Display only.
    const void* (*findPingTemplate)(const char* name) = nullptr;
    uint32_t (*selectionPing)(const wchar_t* label, const void* look, const Selection& ents) = nullptr;
    void (*setPingParameter)(uint32_t id, int32_t parameter, float value) = nullptr;
    // The event pointers' bracket around an object on screen (the menus' drawing helper).
    void (*drawToTarget)(const vector2& offset, const SelTarg& target, float scale, const vector4& colour, float alpha,
                         bool brackets) = nullptr;
    // The cinematics' step in the tick, and a subtitle countdown the universe took.
    void (*cinematicsUpdate)(float dt) = nullptr;
    void (*subtitleCounterAdded)(SubtitleCounter* counter) = nullptr;
    // A platform statistic of the local player (a ship type's "%s_Captured") grows by one; off the
    // platform, or before its statistics have arrived, nothing. Nothing in the simulation reads it.
    void (*countStatistic)(const char* name) = nullptr;

    // The application, for its whole run (its start-up installs these; so do the kits that act as
    // the application).
    // Deletes the network session the game settings held (only the session floor makes one).
    void (*deleteSession)(Net::Session* session) = nullptr;
    // A long load on the game thread lets the loading screen move on.
    void (*loadingUpdate)() = nullptr;
    // Registers the subtitles' tuning globals in the script state being made.
    void (*registerSubtitleTweaks)() = nullptr;
    // The current profile's last multiplayer rules: true and the digest, or false (no profile, or
    // none remembered). Only the rule lists offered to the player read it.
    bool (*lastMultiplayerRules)(MD5Hash& out) = nullptr;
};

// The installed hooks (the session's members are null until installed).
View& view();
Session& session();
// Every view hook back to its neutral form (a test's end, or the view's shut-down).
void resetView();

}  // namespace SimHooks
