// Camera lens flares: chains of textured spots laid along the line from a light's screen position
// through the screen centre. A flare's look (its spots, fade times) is a definition read once from
// a small Lua file, "data:effect/lensflare/<name>.flare"; the game places flare objects at world
// positions or at infinity (a background's sun) and the in-game frame asks the manager to draw them
// once per output view. Flares at infinity hide while the game's collision service reports
// something between the camera and them; every flare fades in and out over its definition's times,
// with fades of its own per output view (an edition with one view uses the first).
//
// Ownership: the manager owns the definitions (by name, a failed name keeps a null entry so that
// its file is read once) and the objects; a definition owns its spots and holds one registry
// reference on each spot's texture. The collision service belongs to whoever installs it (the
// game's start-up) and must outlive its installation. Game thread only.
//
// How the flares are placed on the screen, tested and drawn is each edition's: the members that
// differ are in LensFlareDraw.h and LensFlareManagerDraw.h, read inside the two classes, and their
// bodies in LensFlare_render.cpp.
#pragma once

#include <cfloat>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector2.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/gfxHeap.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

// What an edition's drawing members may take.
class Camera;
class Texture;
struct rndTable;

class LensFlare {
public:
    struct Spot {
        Texture* texture = nullptr;  // one registry reference held
        float offset = 0.0f;         // 1 at the source, 0 at the screen centre, negative beyond it
        float scale = 1.0f;
        float rotation = 0.0f;  // multiple of the flare line's angle
        vector4 colour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    };
    LensFlare() = default;
    ~LensFlare();
    LensFlare(const LensFlare&) = delete;
    LensFlare& operator=(const LensFlare&) = delete;

    // Appends a spot (taking over the texture's reference) and widens the offset range.
    void addSpot(Texture* texture, float offset, float scale, float rotation, const vector4& colour);
    // Advances the two fade tracks by `elapsed` seconds: towards 1 while shown (at once when the
    // track's fade-in time is 0.001 s or less), towards 0 while hidden (likewise with fade-out).
    void computeFades(bool shown, float elapsed, float& fadeA, float& fadeB) const;

// How the edition draws one flare's spots (LensFlare_render.cpp).
#include "Source/Render/Objects/LensFlareDraw.h"

public:
    const std::vector<Spot>& spots() const { return m_spots; }

    // Fade-in A, fade-in B, fade-out A, fade-out B, in seconds.
    float fadeTimes[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Over the spots' offsets, each clamped to 0..1 when stored.
    float smallestOffset = FLT_MAX;
    float largestOffset = -FLT_MAX;
    // The full-screen tint of looking into the source, where the edition's drawing has one.
    vector4 washoutColour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    float washoutStrength = 0.1f;

private:
    std::vector<Spot> m_spots;
};

class LensFlareManager {
public:
    using ObjectId = uintptr_t;
    static constexpr int kOutputs = 2;
    static constexpr size_t kFollowMax = 130;

    // One placed flare (its address is its id).
    struct Object {
        bool atInfinity = false;
        bool shown[kOutputs] = {false, false};
        vector3 position;
        LensFlare* definition = nullptr;
        float lastDraw[kOutputs] = {0.0f, 0.0f};
        float fadeA[kOutputs] = {0.0f, 0.0f};
        float fadeB[kOutputs] = {0.0f, 0.0f};
        float baseSize = 1.0f;
        float fade = 1.0f;
        float scale = 1.0f;
        bool visible = true;
        std::string follow;
    };

// The edition's collision service, frame drawing and their state (LensFlareManagerDraw.h).
#include "Source/Render/Objects/LensFlareManagerDraw.h"

public:
    // Makes the manager (false when it exists); Shutdown deletes definitions, objects and what the
    // edition's drawing holds.
    static bool Startup();
    static bool Shutdown();
    static LensFlareManager* Instance() { return s_instance; }

    void SetCollisionInterface(CollisionInterface* service) { m_collision = service; }
    void SetColourMultiplier(float multiplier) { m_colourMultiplier = multiplier; }
    float GetColourMultiplier() const { return m_colourMultiplier; }

    // A new flare of the named look at the position (a direction, scaled to length 10, at
    // infinity); 0 when the look has no definition (its file is read on first use of the name).
    ObjectId ObjectCreate(const char* name, const vector3& position, bool atInfinity);
    // False for 0; otherwise true, deleting the object when it is one of ours.
    bool ObjectDelete(ObjectId id);
    // Setters and the getter do nothing (null) for 0 and for ids that are not ours.
    void ObjectSetPosition(ObjectId id, const vector3& position);
    void ObjectSetFade(ObjectId id, float fade);
    void ObjectSetScale(ObjectId id, float scale);
    void ObjectSetVisible(ObjectId id, bool visible);
    // Null clears; longer names are cut to kFollowMax characters.
    void ObjectSetFollow(ObjectId id, const char* name);
    const char* ObjectGetFollow(ObjectId id) const;
    const Object* ObjectGet(ObjectId id) const;

    // Stores a definition under the name, deleting one stored before.
    void addToMap(const char* name, LensFlare* definition);
    // The definition read from the flare file of the name; null (reported, naming the file) when
    // the file does not run or has no "hotspots" table.
    static LensFlare* loadLensFlare(const char* name);
    // The stored definition, loading it on first use of the name.
    LensFlare* findDefinition(const char* name);

    size_t objectCount() const { return m_objects.size(); }

private:
    LensFlareManager();
    ~LensFlareManager();

    Object* find(ObjectId id) const;

    CollisionInterface* m_collision = nullptr;
    std::vector<std::unique_ptr<Object>> m_objects;
    stdext::MSVC2012::hash_map<std::string, LensFlare*> m_definitions;
    float m_colourMultiplier = 1.0f;
    static LensFlareManager* s_instance;
};
