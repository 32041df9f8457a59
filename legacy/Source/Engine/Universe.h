// The legacy universe: the players, the awake and sleeping objects by kind, the newborn, pending
// death and zombie lists, the strike groups and squadrons by id, the hyperspace manager, the unit
// caps, time, speed and pause with the slow-down ramp, the world bounds, the two collision spans,
// the event pointers and the sound settings a saved game carries, the named object groups; its tick
// (simulate) runs ten times a second.
//
// Ownership: the universe owns its waypoint manager (its first member), its players, strike
// groups, squadrons, spans, event pointer manager, ramp timer and the zombies it has not deleted
// yet; the object lists only refer to objects (an object leaves them as it is deleted,
// entGone). One universe at a time, reached through `universe`. Game thread only.
//
// Determinism: every list walks in insertion order and every map in ascending id.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/EntType.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/PathList.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/UniverseRate.h"
#include "Source/Engine/WaypointManager.h"
#include "Source/Mathlib/vector3.h"

class Ent;
class EventPointerManager;
struct FocusPoint;
class Player;
class SaveGameData;
class Timer;
class Squadron;
class StrikeGroup;
class SubtitleCounter;
class WeaponFireEvent;
namespace Collision {
class Sphere;
namespace Internal {
class Span;
}
}  // namespace Collision

extern const float UniverseUpdateRate;
extern const float UniverseUpdatePeriod;
extern const float UniverseDOTMultiplier;

// The bits of filterEntsWithinRadius's flags.
enum UniverseFilterBits : uint32_t {
    UFB_Own = 0x1,
    UFB_Allied = 0x2,
    UFB_Enemy = 0x4,
};

class Universe {
public:
    friend bool universeAllocateAndAddPlayers();
    // Builds the members in order and ends with defaultSettings (whose unit caps may fail: see
    // isUsable).
    Universe();
    ~Universe();
    Universe(const Universe&) = delete;
    Universe& operator=(const Universe&) = delete;

    // The "Universe" entry of the game start-up list: false when the universe cannot be made (its
    // unit caps could not be loaded), and then there is none. With settings that name slots, their
    // players are made with it (universeAllocateAndAddPlayers), each with its slot's team colours.
    static bool Startup();
    static bool Shutdown();
    // The entry's save and restore: the universe's chunk ("Universe"). A restore makes a fresh
    // universe, reads the chunk into it and runs its post-restore; false (and no universe) when the
    // chunk does not read or the unit caps cannot be loaded.
    static bool Save(SaveGameData* data, SaveType type);
    static bool Restore(SaveGameData* data);
    bool save(SaveGameData* data, SaveType type);
    bool restore(SaveGameData* data);

    // False when the last defaultSettings or postRestore could not load the essential unit caps:
    // a game must not run on such a universe.
    bool isUsable() const { return m_usable; }

    // Frame counter 0, the time step, bounds, speed and sound settings back to their start, the
    // original team colours in a campaign, superTurbo, and the unit caps.
    void defaultSettings();
    // The unit-caps script the game setting "unitcaps" names, Normal.lua in its place when that
    // cannot be loaded or there is no setting; false (reported as fatal) when Normal.lua cannot
    // be loaded either.
    bool LoadCorrectUnitCaps();
    // After a load: the sound settings to the sound manager (subtitles, default music, the music
    // playing with its play type, mute actor, intel event, speech), the universe unpaused, the unit
    // caps.
    void postRestore();
    // After a whole load (every object and every entry of the game's list back): a tick ends by
    // handing each ship's controller the objects it must steer round on the next one; they are not
    // saved, so they are gathered again, as the saved tick gathered them.
    void regatherAvoidance();

    // One tick of UniverseUpdatePeriod.
    void simulate();
    HyperspaceManager& getHyperspaceManager() { return m_hyperspaceManager; }

    // Players: index order; the neutral player (index -1) is apart.
    void addPlayer(Player* player) { m_players.push_back(player); }
    Player* getPlayer(int32_t index) const;
    uint32_t getPlayerCount() const { return static_cast<uint32_t>(m_players.size()); }
    Player* getNeutralPlayer() const { return m_neutralPlayer; }
    // Once before a new game's first tick: the player of every open or closed slot (slot types 2
    // and 3) that is still alive is killed, so that a slot nobody plays counts as gone.
    void preRemoveEmptyPlayers();
    // Where the universe lists the player: its index in the players, -1 for the neutral player,
    // kPlayerNotListed when it is neither.
    static constexpr int32_t kPlayerNotListed = -2;
    int32_t indexOfPlayer(const Player* player) const;
    // A player being deleted leaves the universe's players (a failed load deletes what it built).
    void playerGone(const Player* player);
    // The local player: the one this machine plays.
    void setCurrentPlayerIndex(int32_t index) { m_currentPlayerIndex = index; }
    Player* getCurrentPlayer() const { return getPlayer(m_currentPlayerIndex); }

    // The named targets and eyes the camera can be put on (the universe owns them and deletes them
    // with itself), in the order they came: the level script's cameras ("addCamera"). Adding only
    // lists the point: the camera reads the list when it looks for one. The list is not saved: a
    // loaded game has those its level's presentation chunk makes again.
    void addFocusPoint(FocusPoint* point) { m_focusPoints.push_back(point); }
    const std::vector<FocusPoint*>& getFocusPoints() const { return m_focusPoints; }

    // Objects.
    void addAwakeEnt(Ent* ent);
    void addSleepingEnt(Ent* ent);
    // An awake object goes to sleep (off the awake lists, which the tick steps, onto the sleeping
    // ones and the tick's new sleepers) or wakes again; one already where it is asked to go stays
    // listed once.
    void anesthetizeEnt(Ent* ent);
    void rouseEnt(Ent* ent);
    const std::vector<Ent*>& getAwakeEnts() const { return m_awakeEntList; }
    const std::vector<Ent*>& getAwakeEntsOfType(EntType type) const { return m_awakeTypeLists[toIndex(type)]; }
    const std::vector<Ent*>& getSleepingEnts() const { return m_sleepingEntList; }
    const std::vector<Ent*>& getSleepingEntsOfType(EntType type) const { return m_sleepingTypeLists[toIndex(type)]; }

    // Sets the object's newborn flag and lists it without looking for it first: waypoints,
    // pebbles and clouds on the second list, every other kind on the first.
    void addToNewbornList(Ent* ent);
    // Clears the newborn flag of every listed object and empties both lists.
    void spliceNewbornList();
    const std::vector<Ent*>& getNewbornList() const { return m_newbornList; }
    const std::vector<Ent*>& getNewbornListNonDeterm() const { return m_newbornListNonDeterm; }

    // The object has died: its id waits for the end of the tick.
    void addToZombieList(Ent* ent);
    // Every listed object still there and not a zombie yet becomes one (out of the simulation and
    // of the save's list) and joins the zombie list; the pending list is emptied. An id listed
    // twice makes one zombie, and an object deleted meanwhile is passed over.
    void makeZombies();
    // Deletes the zombies, first first (the start of the next tick).
    void deleteZombies();
    const std::vector<EntID>& getDyingIDs() const { return m_dyingIDs; }
    const std::vector<Ent*>& getZombieList() const { return m_zombieList; }
    // An object being deleted leaves the lists that refer to it.
    void entGone(Ent* ent);

    // Strike groups and squadrons, owned, by id.
    void addStrikeGroup(StrikeGroup* group);
    StrikeGroup* findStrikeGroup(uint32_t id) const;
    // Every strike group by id, in id order (the fleet writer numbers them so).
    const std::map<uint32_t, StrikeGroup*>& getStrikeGroupIDMap() const { return m_strikeGroups; }
    // Files the squadron under its id (the id handed out stays above every id filed).
    void addSquadron(Squadron* squadron);
    // The next squadron id: one more than the last handed out, never one used before (saved).
    uint32_t handOutSquadronID() { return static_cast<uint32_t>(++m_curSquadronID); }
    // Takes the squadron out of the map wherever the map holds it (a squadron going away tells the
    // universe, one a failed load deletes before its id was read too; one the map no longer holds
    // changes nothing).
    void removeSquadron(Squadron* squadron);
    Squadron* findSquadron(uint32_t id) const;
    uint32_t getSquadronCount() const { return static_cast<uint32_t>(m_squadrons.size()); }
    const std::map<uint32_t, Squadron*>& getSquadronIDMap() const { return m_squadrons; }
    // The named object groups (the players' "Player_Ships%d" among them).
    ENTGroupManager& getENTGroupManager() { return m_ENTGroupManager; }

    // The mission scripts' weapon-fire watches, owned and saved: the first for (shooter, target,
    // weapon name), or null; a new one goes first (a script's goes last); one removed is deleted.
    // A beam fired by the shooter's weapon of that name at the target marks its watch.
    WeaponFireEvent* FindWeaponFireEvent(const EntID& shooter, const EntID& target, const char* weaponName);
    void addWeaponFireEvent(WeaponFireEvent* event) { m_weaponFireEvents.push_front(event); }
    void appendWeaponFireEvent(WeaponFireEvent* event) { m_weaponFireEvents.push_back(event); }
    void removeWeaponFireEvent(WeaponFireEvent* event);
    const std::list<WeaponFireEvent*>& getWeaponFireEvents() const { return m_weaponFireEvents; }

    // Adds to `out` (without looking for duplicates) each object of `in`, in order, nearer the
    // centre than the root of radiusSquared: with an owner, when (UFB_Own and the owner is the
    // player) or (UFB_Allied and the owner is the player's ally); otherwise, and without an owner,
    // when UFB_Enemy is set, and either spotting is not needed or the object has an owner other
    // than the neutral player that the player sees (visibility 2).
    void filterEntsWithinRadius(const std::vector<Ent*>& in, std::vector<Ent*>& out, uint32_t flags,
                                const vector3& centre, float radiusSquared, int32_t playerIndex,
                                bool needSpotted) const;
    // Every awake object the filter accepts, in order, is hidden or shown.
    void hideByFilter(bool (*filter)(Ent*), bool hidden);
    // Moves `position` to the nearest place found where a sphere of the sphere's radius touches
    // nothing the collision span holds (the sphere's centre itself when it touches nothing); false,
    // `position` the last place tried, when the search gave up after kFindEmptySpaceTries rounds.
    static constexpr int32_t kFindEmptySpaceTries = 64;
    bool FindEmptySpace(const Collision::Sphere& sphere, vector3& position) const;

    // Speed: the multiple and the slow-down speed; their product says how many ticks a period runs.
    void setSpeedMultiple(float multiple) { m_speedMultiple = multiple; }
    float getSpeedMultiple() const { return m_speedMultiple; }
    // The slow-down speed at once (a ramp still running stops where it is).
    void setSlowDownSpeed(float speed) { SetSlowDownSpeed(speed, 0.0f); }
    // Towards `target` over `seconds` of real time in 10 even steps (10 / seconds for a ramp under
    // a second), each taken by UpdateUniversePause once its time is gone; at once when `seconds`
    // is not above 0. A ramp still running is finished first. Every value is clamped to 0..1, one
    // under a sixteenth giving 0.
    void SetSlowDownSpeed(float target, float seconds);
    float getSlowDownSpeed() const { return m_slowDownSpeed; }
    uint32_t getSlowDownStepsLeft() const { return m_slowDownCounter; }
    float getSlowDownStepSeconds() const { return m_slowDownTimerStep; }
    float getSlowDownIncrement() const { return m_slowDownIncrement; }
    // The ticks this period runs: the product's whole part above 1, one at exactly 1, and below it
    // one each time the product's running sum reaches 1.
    int32_t getSpeedRepetitions();
    void pauseUniverse(bool pause);
    bool isPaused() const { return m_paused; }
    void UpdateUniversePause();
    void setCinematicPause(bool pause) { nisPauseUniverse = pause; }
    bool isCinematicPaused() const { return nisPauseUniverse; }
    // The game task's check of the universe before it steps; nothing to check in this edition.
    void analCheck() {}

    Collision::Internal::Span* getCollisionSpan() const { return m_collisionSpan; }
    Collision::Internal::Span* getAvoidanceSpan() const { return m_avoidanceSpan; }
    // The mission's switch of the ships' avoidance of each other (on at the start; not saved: a
    // mission sets it again when it loads).
    void setAvoidanceEnabled(bool on) { m_avoidanceEnabled = on; }
    bool isAvoidanceEnabled() const { return m_avoidanceEnabled; }
    float getTimeDelta() const { return m_timeDelta; }
    float getTotalTime() const { return m_totalTime; }
    const vector3& getWorldBoundsInner() const { return m_worldBoundsInner; }
    const vector3& getWorldBoundsOuter() const { return m_worldBoundsOuter; }
    // The bounds' centre, which the level's bounds functions set with the extents (the origin
    // until then); a restored game gets it again from its level's presentation chunk.
    const vector3& getWorldBoundsCentre() const { return m_worldBoundsCentre; }
    void setWorldBoundsInner(const vector3& centre, const vector3& extent)
    {
        m_worldBoundsCentre = centre;
        m_worldBoundsInner = extent;
    }
    void setWorldBoundsOuter(const vector3& centre, const vector3& extent)
    {
        m_worldBoundsCentre = centre;
        m_worldBoundsOuter = extent;
    }
    // Moves the point into the outer world box (half extents getWorldBoundsOuter about the
    // origin, each axis clamped); true when it had to move it.
    bool clipToWorldBoundsOuter(vector3& p) const;
    UnitCaps& getUnitCaps() { return m_unitCaps; }
    // The level's named paths ("addPath"), which mission scripts and the computer players follow
    // by name.
    PathList& getPathList() { return m_aiPaths; }
    const PathList& getPathList() const { return m_aiPaths; }
    // Made with the players (universeAllocateAndAddPlayers); none before.
    EventPointerManager* getEventPointerManager() const { return m_eventPointerManager; }
    // A new, empty one in place of any there was.
    void AllocateEventPointerManager();

    // The sound settings: kept for a saved game and told to the sound manager.
    void SoundSetSubtitlePath(const char* path);
    void SoundSetDefaultMusic(const char* name);
    void SoundMusicPlayType(const char* name, int32_t type);
    void SoundSetMuteActor(const char* name);
    void SoundIntelEvent(bool active);
    void SoundSpeechEnable(bool enable);
    // A sound effect played once at a point (not kept: it is over by the time a game is saved).
    void SoundSFXPlay3D(const char* name, const vector3& position);
    // Before a save numbers its objects: every awake weapon-fire object that is not on the save's
    // list joins it (the other kinds off the list are kept off on purpose: presentation objects no
    // save holds), but a zombie (the next tick deletes it, and no list of a save names it).
    void AddMissingSaveObjects();
    // The mission's countdowns, owned: each added one is told to the subtitle system; the end of
    // the countdown deletes them all. A full save carries them (a deterministic one does not: what
    // the player reads is no part of the simulation).
    void AddSubtitleCounter(SubtitleCounter* counter);
    void EraseSubtitleCounters();
    const std::vector<SubtitleCounter*>& getSubtitleCounters() const { return m_subtitleCounters; }

    WaypointManager& getWaypointManager() { return m_waypointManager; }
    const WaypointManager& getWaypointManager() const { return m_waypointManager; }

    // The first member: made before every other one and deleted after them all (after the
    // destructor's body has freed the objects, players and squadrons).
    WaypointManager m_waypointManager;

    // The sound settings a saved game carries, applied again after a load.
    std::string m_soundSubtitlePath;
    std::string m_soundDefaultMusic;
    std::string m_soundMusicPlayType;
    std::string m_soundMuteActor;
    int32_t m_soundMusicPlayValue = 0;
    bool m_soundIntelEvent = false;
    bool m_soundSpeechEnable = true;
    std::vector<SubtitleCounter*> m_subtitleCounters;

    // Whether the mission lets the player skip the current moment, and whether a skip was asked
    // for (the interface's cancel asks; the mission script reads and clears it).
    bool isSkipping() const { return m_isSkipping; }
    void setSkipping(bool skipping) { m_isSkipping = skipping; }
    bool canSkip() const { return m_canSkip; }
    void setCanSkip(bool canSkip) { m_canSkip = canSkip; }
    bool m_isSkipping = false;
    bool m_canSkip = false;

    uint32_t m_frameCount = 0;

private:
    std::vector<FocusPoint*> m_focusPoints;
    friend struct UniverseSaveAccess;
    void freeLists();
    // Tells the sound manager every kept sound setting again.
    void resendSoundState();
    // The clamp every change of the slow-down speed goes through.
    void applySlowDownSpeed(float speed);
    void stepSlowDownRamp();
    void updateMultipliersAndAbilities(float dt);
    void updateResources(float dt);
    void updateNebula(float dt);
    void updateDustClouds(float dt);
    void updateMissiles(float dt);
    void updateWeapons(float dt);
    void updateWeaponFire(float dt);
    void UpdateStrikeGroups(float dt);
    void UpdateSquadrons(float dt);
    void updateEntCollisions();
    void updateWeaponFireCollisions();
    void updateAvoidanceCollisions();

    std::vector<Player*> m_players;
    Player* m_neutralPlayer = nullptr;
    std::vector<Ent*> m_awakeTypeLists[NUMBER_EntTypes];
    std::vector<Ent*> m_awakeEntList;
    std::vector<Ent*> m_sleepingTypeLists[NUMBER_EntTypes];
    std::vector<Ent*> m_sleepingEntList;
    std::vector<Ent*> m_newbornList;
    std::vector<Ent*> m_newbornListNonDeterm;
    std::vector<Ent*> m_zombieList;
    // Ids, not pointers: an object deleted between its death and the end of the tick must not
    // leave a pointer behind for makeZombies to follow.
    std::vector<EntID> m_dyingIDs;
    std::vector<Ent*> m_newSleepers;
    std::map<uint32_t, StrikeGroup*> m_strikeGroups;
    std::list<WeaponFireEvent*> m_weaponFireEvents;
    HyperspaceManager m_hyperspaceManager;
    UnitCaps m_unitCaps;
    // Its paths own their waypoints; the waypoints, objects of the universe, are freed with the
    // other objects first and leave their paths as they go.
    PathList m_aiPaths;
    std::map<uint32_t, Squadron*> m_squadrons;
    // The last squadron id handed out; 0 at start, so the first squadron gets 1.
    int32_t m_curSquadronID = 0;
    ENTGroupManager m_ENTGroupManager;
    float m_timeDelta = UniverseRate::kStepSeconds;
    float m_totalTime = 0.0f;
    bool m_paused = false;
    bool nisPauseUniverse = false;
    float m_speedMultiple = 1.0f;
    float m_slowDownSpeed = 1.0f;
    // The ramp: its real-time timer, the seconds between two steps, the change per step and the
    // steps left; the value it runs on and where it ends (so that steps under a sixteenth add up
    // and the last one lands on the target).
    Timer* m_slowDownTimer = nullptr;
    float m_slowDownTimerStep = 0.0f;
    float m_slowDownIncrement = 1.0f;
    uint32_t m_slowDownCounter = 0;
    float m_slowDownValue = 1.0f;
    float m_slowDownTarget = 1.0f;
    // The fraction a speed under 1 has run up towards its next tick.
    float m_speedCounter = 0.0f;
    vector3 m_worldBoundsInner;
    vector3 m_worldBoundsOuter;
    vector3 m_worldBoundsCentre = vector3(0.0f, 0.0f, 0.0f);
    Collision::Internal::Span* m_avoidanceSpan = nullptr;
    bool m_avoidanceEnabled = true;
    Collision::Internal::Span* m_collisionSpan = nullptr;
    EventPointerManager* m_eventPointerManager = nullptr;
    bool m_usable = true;
    int32_t m_currentPlayerIndex = 0;
};

extern Universe* universe;

// Makes a player for each slot of the game settings up to their player count (its race and name,
// at most 32 characters), the neutral player (index -1, race 1), allies sharing vision both ways of
// the slots of one team, then the event pointer manager. False when there are no game settings or
// no player slot.
bool universeAllocateAndAddPlayers();
