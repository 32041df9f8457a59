// Overlay templates as the legacy pings draw them: named tables of items, each a flat rectangle
// placed over a reference rectangle on screen (2D) or a ring in the world (3D), in the colour of
// its colour slot, shown when the caller's visibility flags pass the item's clause. The items'
// meshes, texts and textures come with the legacy interface graphics. Templates are built from a
// loaded Lua state and do not change afterwards. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/ATIParameter.h"
#include "Source/Engine/ATITemplateEntsKeys.h"
#include "Source/Engine/PrimRectangle.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class Camera;
class Ent;
class EntWithMesh;
class LuaConfig;
class Missile;
class Selection;
class Squadron;
struct OrderFeedbackValue;
class ATITemplate;

// What a template was asked to draw, kept while ATITemplate::s_recorder is set: each slot's kind
// and value as the draw saw it (colours and texts copied, since they live on the caller's stack).
struct ATIDrawRecord {
    struct Slot {
        int32_t kind = ATIParameter::None;
        float f = 0.0f;
        vector4 colour;
        std::wstring text;
        const void* pointer = nullptr;
    };
    const ATITemplate* look = nullptr;
    bool is3D = false;
    PrimRectangle rect{0.0f, 0.0f, 0.0f, 0.0f};
    vector3 position, scale;
    float area = 0.0f;
    unsigned flags = 0;
    std::vector<Slot> slots;
};

// stand-in: qv_ati_prevel
class ATITemplate {
public:
    struct Item {
        std::string name;
        bool world = false;
        // Passes for flags F when (required & F) == required and (excluded & F) == 0.
        uint32_t required = 0;
        uint32_t excluded = 0;
        int32_t colourSlot = -1;
        vector4 colour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
        // 2D: the rectangle is reference * factor + plus (x, y, width, height).
        float factorX = 0.0f, factorY = 0.0f, plusX = 0.0f, plusY = 0.0f;
        float factorWidth = 1.0f, factorHeight = 1.0f, plusWidth = 0.0f, plusHeight = 0.0f;
        // 3D: the ring's radius is scale.x times the caller's scale.x.
        vector3 scale = vector3(1.0f, 1.0f, 1.0f);

        bool passes(uint32_t flags) const { return (required & flags) == required && (excluded & flags) == 0; }
    };

    // The items of global table `name` in the order its entries are visited; a missing table gives
    // an empty template.
    ATITemplate(LuaConfig& config, const char* name);
    virtual ~ATITemplate() = default;
    ATITemplate(const ATITemplate&) = delete;
    ATITemplate& operator=(const ATITemplate&) = delete;

    // Draws the 2D items over `reference` (screen units 0 to 1 from the bottom left).
    void display2D(const PrimRectangle* reference, ATIParameter* params, int count, unsigned flags, float extra);
    // Draws the 3D items at `position` with the camera's view and projection.
    void display3D(const Camera* camera, const vector3* position, const vector3* scale, float area, ATIParameter* params,
                   int count, unsigned flags, float extra);

    std::vector<Item> items;
    // Every draw asked of any template while set (null: none kept).
    static std::vector<ATIDrawRecord>* s_recorder;
};

// The overlay's displays fill this many parameter slots.
constexpr int kATIParameterCount = 26;

// A template with the health colours its displays choose by a health fraction.
// stand-in: qv_ati_prevel
class ATITemplateHealth : public ATITemplate {
public:
    enum HealthColour { OK, Hurt, Dying, BackgroundOK, BackgroundHurt, BackgroundDying, HealthColourCount };

    // The template and "healthColourOK", "healthColourHurt", "healthColourDying" and the bars'
    // "healthColourBGOK", "healthColourBGHurt", "healthColourBGDying" (4 floats each; 0 when
    // missing or mistyped, reported naming the file).
    ATITemplateHealth(LuaConfig& config, const char* name);

    // OK above the interface's hurt value, Hurt above its dying value, else Dying.
    const vector4& ATIGetHealthColour(float fraction) const;

    vector4 healthColours[HealthColourCount];
};

// The object templates: squadrons, resources, missiles and range spheres. Keys missing from the
// table, or of the wrong type (reported naming the file and key), keep their defaults: colours 0,
// clamps 1.0, formats empty; a format asking for anything but one whole number stays empty.
class ATITemplateEnts : public ATITemplateHealth {
public:
    ATITemplateEnts(LuaConfig& config, const char* name);

    // A squadron's overlay: a squadron of two or more ships draws each ship alive and shown over
    // its own rectangle with its own health, the lead ship alone as the leader.
    QV_ATI_ENTS_DISPLAYS

    QV_ATI_ENTS_KEYS
};
