// Sensors blobs as the legacy sensors view draws them: nearby ships and resources clustered into
// spheres, each drawn with its kind's overlay template (kind, largest ship, resource units), a
// foot down to the world plane and an equator ring where the sphere cuts it. Fights inside blobs
// are announced by a ping when the sweeping ring passes them.
//
// The in-game interface owns one SensorsBlobArray per kind and rebuilds it every frame (Clear,
// AddObjects, renderPrepare, addMetaSelTargs, renderBackground, render); what it answers here
// (the pointer's objects, the move disc, group click targets, the overlay switches, owner colours)
// comes through SensorsBlobHooks, neutral until it sets them. Blobs come from a pool of 1000-blob
// blocks. Display state only: the mark the battle pings leave in attack commands is read by
// nothing of the simulation and stays out of its digests.
//
// Game thread only. The scratch list, the battle array and the sweep are file-scope, so
// AddObjects is not re-entrant except through the battle array.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/ATITemplateBlob.h"
#include "Source/Engine/Graphics/ArcArray.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class Camera;
class Ent;
class LuaConfig;
class Player;
class SensorsBlob;

class SensorsBlobArray {
public:
    using CreationParams = SensorsBlobCreationParams;

    SensorsBlobArray() = default;
    ~SensorsBlobArray();
    SensorsBlobArray(const SensorsBlobArray&) = delete;
    SensorsBlobArray& operator=(const SensorsBlobArray&) = delete;

    // Frees every blob and sets the reach to 0.
    void Clear();
    // Clusters the objects of the lists (radius from `radiusOf`; not above 0: no blob) and appends
    // the blobs that survive and lie in the camera's frustum, itemized for `player`. A blob that
    // cannot be allocated ends the clustering of this call with the blobs made so far.
    void AddObjects(const Camera* camera, const Player* player, float (*radiusOf)(Ent*), int count,
                    const Selection** lists, const CreationParams* params);
    // Nearest first by the sort distance (compatible sort).
    void sort();
    // The sweep, the near and far distances, and per on-screen blob: the mouse-over blob, the
    // template, the display radius and the battle pings.
    void renderPrepare(float dt, float unused, const Camera* camera);
    // Each on-screen blob whose template has a positive priority becomes a group click target.
    void addMetaSelTargs(const Camera* camera);
    void renderBackground(float alpha, const Camera* camera);
    void render(float alpha, const Camera* camera);
    // Every on-screen blob's rectangle in the template, in 2D.
    void render(ATITemplate* look, const Camera* camera, unsigned flags);
    // The battle clustering's radius: the battle template's sub-blob radius for a ship attacking
    // or being attacked, else 0.
    static float battleSubBlob(Ent* ent);
    void addBattlePings(const Camera* camera, const SensorsBlob* blob);

    const std::vector<SensorsBlob*>& blobs() const { return m_blobs; }
    size_t size() const { return m_blobs.size(); }
    SensorsBlob* getMouseOver() const { return m_mouseOver; }
    // The blob whose foot the interface marks (its mouse-over foot colours).
    void setMarked(SensorsBlob* blob) { m_marked = blob; }
    SensorsBlob* getMarked() const { return m_marked; }
    float getReach() const { return m_reach; }
    float getNearDistance() const { return m_nearDistance; }
    float getFarDistance() const { return m_farDistance; }
    float getDistanceRange() const { return m_distanceRange; }
    // The equators of the last render, cut where they overlap.
    const ArcArray& equators() const { return m_equators; }

    // The battle array the pings cluster into (shared by every array, rebuilt per ping).
    static SensorsBlobArray& battleArray();

private:
    void computeTarget(SensorsBlob* blob, const Camera* camera) const;

    std::vector<SensorsBlob*> m_blobs;
    SensorsBlob* m_mouseOver = nullptr;
    SensorsBlob* m_marked = nullptr;
    float m_reach = 0.0f;
    float m_nearDistance = 0.0f;
    float m_farDistance = 0.0f;
    float m_distanceRange = 1.0f;
    ArcArray m_equators;
};

class SensorsBlob {
public:
    // Status bits.
    static constexpr uint32_t kUnderAttack = 0x40;
    static constexpr uint32_t kAttacking = 0x80;
    static constexpr uint32_t kSharedVision = 0x100;
    static constexpr uint32_t kResourcesSeen = 0x200;

    // One object at its position; the sort distance is its distance from `reference`.
    SensorsBlob(Ent* object, float radius, const vector3& reference);
    ~SensorsBlob() = default;
    SensorsBlob(const SensorsBlob&) = delete;
    SensorsBlob& operator=(const SensorsBlob&) = delete;
    // From the pool; null (nothing constructed) when the pool cannot get a block.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* slot);

    // Appends the other blob's objects, without duplicates.
    void combine(const SensorsBlob* other);
    // Counts, status, the largest ship and the highest visibility for the player.
    void itemize(const Player* player);

    vector3 position;
    // 0 marks a blob merged into another.
    float radius;
    SelTarg target;
    float displayRadius = 0.0f;
    vector3 displayCentre;
    // The sort distance: from the world origin at creation, later the squared distance from the
    // camera.
    float distance;
    // From the world origin, kept when the sort distance is replaced (the reach and the sweep).
    float originDistance = 0.0f;
    Selection objects{1u << SF_Unwatched};
    uint32_t status = 0;
    int32_t shipCount = 0;
    int32_t resourceUnits = 0;
    int32_t resourceCount = 0;
    int32_t ownShipCount = 0;
    int32_t alliedShipCount = 0;
    int32_t enemyShipCount = 0;
    Ent* largestShip = nullptr;
    int32_t highestVisibility = 0;
    ATITemplateBlob* look = nullptr;
    SensorsBlobArray subBlobs;
};

// The blob settings of "data:UI\SensorsManager\Blobs.lua", kept from the "Blobs" entry's start-up
// to its shut-down.
struct SensorsBlobSettings {
    enum Kind { Friendlies, Allies, Enemies, Resources, UnknownEnemy, Battle, KindCount };
    // "objective", when present, is loaded into the enemies slot in place of "enemies".
    ATITemplateBlob* looks[KindCount] = {};
    SensorsBlobArray::CreationParams shipParams;
    SensorsBlobArray::CreationParams resourceParams;
    float nearestBlob = 2.0f;
    float farthestBlob = 0.1f;
    float battlePingSweepTime = 2.0f;
    // The ping manager's "battle" template (opaque here).
    const void* battlePing = nullptr;
};
SensorsBlobSettings& sensorsBlobSettings();
// The sweep's previous and current times into its cycle.
void sensorsBattleSweep(float& previous, float& current);

// What the in-game interface answers the blobs; an empty slot answers neutrally (no pointer
// objects, no move disc, no click targets, every overlay switch off, no owner colour).
struct SensorsBlobHooks {
    const Selection* (*mouseOverSelection)() = nullptr;
    bool (*moveMode)(float& originY) = nullptr;
    void (*addMetaSelTarg)(const Selection& selection, float x, float y, float radius, float depth, uint32_t kind,
                           uint32_t priority) = nullptr;
    // The tactical overlay's switches (bit 3 friendly, 4 enemy, 5 resources).
    uint32_t (*overlaySwitches)() = nullptr;
    // The health colour at full health of the allied or the enemy health template.
    bool (*ownerColour)(bool allied, vector4& out) = nullptr;
};
const SensorsBlobHooks& sensorsBlobHooks();
void setSensorsBlobHooks(const SensorsBlobHooks& hooks);

// The tuning files' readers (defined with the sensors view's start-up): a number key, and a colour
// key (an array of four numbers); a key that is missing or of another kind leaves `out` as it is.
void smReadFloat(LuaConfig& config, const char* key, float& out);
void smReadColour(LuaConfig& config, const char* key, vector4& out);

// The label of a blob's resource units ("%d RUs", at most 100 characters).
std::wstring sensorsRULabel(int32_t units);

// The "Blobs" entry of the game start-up list: false when the file cannot be loaded.
bool sensorsBlobsStartup();
bool sensorsBlobsShutdown();
