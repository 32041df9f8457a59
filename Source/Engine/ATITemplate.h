// Tactical overlay templates: named tables of items, each a graphic drawn next to an object on
// screen (2D, placed relative to a reference rectangle) or as a small mesh in the world (3D),
// with the numbers of the parameter slots from which the caller supplies its live values. An
// item draws only when the caller's visibility flags satisfy one of its four clauses, so one
// template serves selected, hovered, distant and near objects alike.
//
// Templates are built from a loaded Lua state and do not change afterwards, except for their
// graphics' live values, which every draw overwrites. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/ATIParameter.h"
#include "Source/Engine/ATIPlacement.h"
#include "Source/Engine/ATITemplateEntsKeys.h"
#include "Source/Engine/PrimRectangle.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector2.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class Camera;
class Ent;
class EntWithMesh;
class LuaConfig;
class Missile;
class Selection;
class Squadron;
class UIGraphic2D;
struct OrderFeedbackValue;
class UIGraphic3D;

// The overlay fills this many slots.
constexpr int kATIParameterCount = 26;

// While false, display2D and display3D draw nothing (true at start).
extern bool ATIGlobalVisibility;
void ATISetVisible(bool visible);

class ATIItem {
public:
    enum Slot { FloatSlot, ColourSlot, StringSlot, PositionSlot, ScaleSlot, GraphicSlot, SlotCount };

    virtual ~ATIItem() = default;

    std::string name;
    // Parameter slot numbers; -1 none.
    int32_t slots[SlotCount] = {-1, -1, -1, -1, -1, -1};

protected:
    // Reads the slot numbers of the item table on top of the stack.
    ATIItem(LuaConfig& config, const char* name);
};

class ATIItem2D : public ATIItem {
public:
    // Reads the item table `name` of the current table: slots, "placement2D" and one graphic
    // ("mesh", else "text", else "texture").
    ATIItem2D(LuaConfig& config, const char* name);
    ~ATIItem2D() override;
    ATIItem2D(const ATIItem2D&) = delete;
    ATIItem2D& operator=(const ATIItem2D&) = delete;

    UIGraphic2D* graphic = nullptr;
    ATIPlacement2D placement;
};

class ATIItem3D : public ATIItem {
public:
    // Slots, "placement3D" and a "mesh" graphic ("text" and "texture" are not drawn in 3D).
    ATIItem3D(LuaConfig& config, const char* name);
    ~ATIItem3D() override;
    ATIItem3D(const ATIItem3D&) = delete;
    ATIItem3D& operator=(const ATIItem3D&) = delete;

    UIGraphic3D* graphic = nullptr;
    ATIPlacement3D placement;
};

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

class ATITemplate {
public:
    // Builds the items of global table `name`, in the order its entries are visited; a missing
    // table gives an empty template. What an item's description gets wrong is reported with the
    // file's name and takes its default (an item without a usable placement is left out).
    ATITemplate(LuaConfig& config, const char* name);
    virtual ~ATITemplate();
    ATITemplate(const ATITemplate&) = delete;
    ATITemplate& operator=(const ATITemplate&) = delete;

    // Draws the 2D items over `reference` with `count` parameter slots (a slot number beyond
    // them is treated as an empty slot).
    void display2D(const PrimRectangle* reference, ATIParameter* params, int count, unsigned flags, float extra);
    // Draws the 3D items at `position`, sprites turned towards the primary camera.
    void display3D(const vector3* position, const vector3* scale, float area, ATIParameter* params, int count,
                   unsigned flags, float extra);
    // The same seen from `camera` (may be null: the primary camera).
    void display3D(const Camera* camera, const vector3* position, const vector3* scale, float area,
                   ATIParameter* params, int count, unsigned flags, float extra);

    std::vector<ATIItem2D*> items2D;
    std::vector<ATIItem3D*> items3D;
    // Every draw asked of any template while set (null: none kept).
    static std::vector<ATIDrawRecord>* s_recorder;
};

// Draws a placed 3D item's graphic as seen from `camera` (may be null); each edition's graphics
// take the transform their own way.
void ATIRenderItem3D(UIGraphic3D& graphic, const Camera* camera, const matrix4& transform, float area, float extra);

class ATITemplateHealth : public ATITemplate {
public:
    enum HealthColour { OK, Hurt, Dying, BackgroundOK, BackgroundHurt, BackgroundDying, HealthColourCount };

    // The template, its six health colours, and the 2D items sorted by name.
    ATITemplateHealth(LuaConfig& config, const char* name);

    // OK above the interface's hurt value, Hurt above its dying value, else Dying.
    const vector4& ATIGetHealthColour(float fraction) const;

    vector4 healthColours[HealthColourCount];
};

class ATITemplateEnts : public ATITemplateHealth {
public:
    ATITemplateEnts(LuaConfig& config, const char* name);

    // A squadron's overlay over its screen rectangle (narrowed to the clamps): health, auxiliary
    // and EMP bars, gate cost, command, tactics and group, resources, capture, names.
    QV_ATI_ENTS_DISPLAYS

    QV_ATI_ENTS_KEYS
    vector4 customCommandColour;
};
