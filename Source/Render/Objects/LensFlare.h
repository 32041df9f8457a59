// Camera lens flares: chains of textured spots laid along the line from a light's screen position
// through the screen centre. A flare's look (its spots, fade times) is a definition read once from
// a small Lua file, "data:effect/lensflare/<name>.flare"; the game places flare objects at world
// positions or at infinity (a background's sun) and the in-game frame asks the manager to draw them
// once per output view. Flares at infinity hide while the game's collision service reports
// something between the camera and them; every flare fades in and out over its definition's times,
// with separate fades per output view.
//
// Ownership: the manager owns the definitions (by name, a failed name keeps a null entry so that
// its file is read once) and the objects; a definition owns its spots and holds one registry
// reference on each spot's texture. The collision service and the view source belong to whoever
// installs them (the game's start-up) and must outlive their installation. Game thread only.
//
// What the manager needs of the camera (the views drawn this frame, the view nearest a point, the
// ray through a screen point) comes through a ViewSource, so that the rendering core does not
// reach up to the cameras; the game renderer installs one over the game camera's records.
#pragma once

#include <cfloat>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/gfxHeap.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

class Texture;

class LensFlare {
public:
    struct Spot {
        Texture* texture = nullptr;  // one registry reference held
        float offset = 0.0f;         // 1 at the source, 0 at the screen centre, negative beyond it
        float scale = 1.0f;
        float rotation = 0.0f;  // multiple of the flare line's angle
        vector4 colour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    };
    // One spot's square in the units of the flare's projection (the screen centre at 0.5, 0.5,
    // x stretched by the display's aspect): corners in drawing order with texture corners (0, 0),
    // (1, 0), (1, 1), (0, 1), and the colour with the intensity in its alpha.
    struct Square {
        size_t spot = 0;
        float x[4] = {};
        float y[4] = {};
        vector4 colour;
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
    // The squares of the spots for a source at (x, y) in screen units on a display of the aspect
    // width / height; spots whose intensity is not above 0 are left out.
    void computeSquares(float x, float y, float fadeA, float fadeB, float alpha, float size, float aspect,
                        std::vector<Square>& out) const;
    // Draws the squares of the spots with textures through the bound surface instance's layers of
    // key 0, each spot's texture on unit 0.
    void render(float x, float y, float fadeA, float fadeB, float alpha, float size) const;

    const std::vector<Spot>& spots() const { return m_spots; }

    // Fade-in A, fade-in B, fade-out A, fade-out B, in seconds.
    float fadeTimes[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Over the spots' offsets, each clamped to 0..1 when stored.
    float smallestOffset = FLT_MAX;
    float largestOffset = -FLT_MAX;
    // Read and kept; the drawing does not use them.
    vector4 washoutColour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    float washoutStrength = 0.1f;

private:
    std::vector<Spot> m_spots;
};

class LensFlareManager {
public:
    // The game's answer to "is the segment from `start`, `length` long along the unit `direction`,
    // blocked?".
    class CollisionInterface {
    public:
        virtual bool segmentBlocked(const vector3& start, const vector3& direction, float length) = 0;
        virtual ~CollisionInterface() = default;
    };

    // One view drawn this frame, as the flares need it.
    struct View {
        matrix4 view;        // world positions
        matrix4 projection;
        matrix4 rotation;    // directions: the view without its translation
        matrix4 rotationProjection;
        vector3 forward;     // unit
        int output = 0;
        // The viewport in fractions of the screen: left, right, bottom, top.
        float x0 = 0.0f, x1 = 1.0f, y0 = 0.0f, y1 = 1.0f;
    };

    class ViewSource {
    public:
        virtual int viewCount() const = 0;
        virtual const View& view(int index) const = 0;
        // The view that draws the world position, or -1.
        virtual int nearView(const vector3& position) const = 0;
        // The unit world ray through the screen point.
        virtual vector3 viewRay(float x, float y) const = 0;
        // The primary camera's eye and clip distances.
        virtual vector3 eye() const = 0;
        virtual float nearClip() const = 0;
        virtual float farClip() const = 0;
        // The output view being drawn (0 or 1) and its viewport (left, right, bottom, top).
        virtual int currentOutput() const = 0;
        virtual vector4 outputViewport(int output) const = 0;
        virtual ~ViewSource() = default;
    };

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

    // One point of the occlusion grid of "showCasts".
    struct CastPoint {
        float x = 0.0f, y = 0.0f;
        vector4 colour;
    };

    // Makes the manager (false when it exists) with instances of "bg_lensflare" and
    // "bg_lensflare_inf"; Shutdown deletes definitions, objects and instances.
    static bool Startup();
    static bool Shutdown();
    static LensFlareManager* Instance() { return s_instance; }

    void SetCollisionInterface(CollisionInterface* service) { m_collision = service; }
    void SetViewSource(const ViewSource* views) { m_views = views; }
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

    // Draws the objects whose at-infinity flag equals `infinite` for the current output view, with
    // the output's projection (centred on 0.5, 0.5) set up by the caller; fades advance whatever
    // the power.
    void Render(float time, float power, bool infinite);
    // The object's screen position in the output's views (screen units), its depth in front of
    // the camera and its size factor; false when no view has it.
    bool screenPosition(const Object& object, int output, float& x, float& y, float& depth, float& size) const;
    // Whether the game reports something between the camera and the screen point.
    bool checkOcclusion(float x, float y) const;

    // The occlusion grid of the last Render with the option "showCasts" (61 x 61 points 3 pixels
    // apart around the centre; red where occluded, green where clear, alpha pulsing), which goes
    // to the debug drawing.
    const std::vector<CastPoint>& lastCasts() const { return m_casts; }
    // Objects drawn (bound and handed to their definition) by the last Render.
    int lastDrawn() const { return m_lastDrawn; }
    size_t objectCount() const { return m_objects.size(); }

private:
    LensFlareManager();
    ~LensFlareManager();

    Object* find(ObjectId id) const;
    void showCasts();

    CollisionInterface* m_collision = nullptr;
    const ViewSource* m_views = nullptr;
    std::vector<std::unique_ptr<Object>> m_objects;
    stdext::MSVC2012::hash_map<std::string, LensFlare*> m_definitions;
    float m_colourMultiplier = 1.0f;
    dynHandle m_instance;
    dynHandle m_instanceInf;
    // "showCasts", looked up once when the manager starts.
    bool m_showCasts;
    std::vector<CastPoint> m_casts;
    float m_castPhase = 0.0f;
    int m_lastDrawn = 0;
    static LensFlareManager* s_instance;
};
