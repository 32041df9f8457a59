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
#include "Source/Engine/ATITemplateEntsKeys.h"
#include "Source/Engine/PrimRectangle.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector2.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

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

// Placement flags, from the list "placementFlags".
enum ATIPlacementFlags : uint32_t {
    ATI_ClampCentre = 1,
    ATI_Orthogonal = 2,
    ATI_Absolute = 4,
    ATI_ScaledPos = 8,
    ATI_AttachToMouse = 16,
    ATI_SpriteXAxis = 32,
    ATI_SpriteYAxis = 64,
    ATI_SpriteZAxis = 128,
    ATI_Sprite3Axis = 256,
    ATI_ScaleToGraphic = 512,
};

// While false, display2D and display3D draw nothing (true at start).
extern bool ATIGlobalVisibility;
void ATISetVisible(bool visible);

// Four clauses: an item passes for flags F when some clause has (required & F) == required and
// (excluded & F) == 0.
struct ATIVisibility {
    uint32_t required[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    uint32_t excluded[4] = {0, 0, 0, 0};

    bool passes(uint32_t flags) const;
    // Reads "visibility", "invisibility" (clause 0), then "visibility0".."visibility3" and
    // "invisibility0".."invisibility3" from the current table.
    void parse(LuaConfig& config);
};

class ATIPlacement2D {
public:
    // The defaults, then the keys of the current table.
    void parse(LuaConfig& config);
    // Places an item over `reference` (screen units), snapped to pixels of the game window.
    // False when no visibility clause passes, when the reference's area lies outside the
    // placement's range, or when the item follows the mouse and there is no mouse rectangle.
    bool getPlacement(PrimRectangle* out, const PrimRectangle* reference, const vector2* scale, const vector2* graphicSize,
                      unsigned flags) const;

    float factorX = 0.0f;
    float factorY = 0.0f;
    float plusX = 0.0f;
    float plusY = 0.0f;
    float factorWidth = 0.0f;
    float factorHeight = 0.0f;
    float plusWidth = 0.0f;
    float plusHeight = 0.0f;
    float minWidth = 0.0f;
    float minHeight = 0.0f;
    float maxWidth = 1.0f;
    float maxHeight = 1.0f;
    float maxATIArea = 3.4028235e38f;
    float minATIArea = 0.0f;
    ATIVisibility visibility;
    uint32_t placementFlags = 0;
};

class ATIPlacement3D {
public:
    void parse(LuaConfig& config);
    // The item's transform at `position` with `scale`; false when no visibility clause passes or
    // the area lies outside the placement's range.
    bool getPlacement(matrix4* out, float area, const vector3* position, const vector3* scale, unsigned flags) const;

    vector3 position;
    vector3 scale = vector3(1.0f, 1.0f, 1.0f);
    float minArea = 0.0f;
    float maxArea = 3.4028235e38f;
    ATIVisibility visibility;
    uint32_t placementFlags = 0;
};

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
    // Draws the 3D items at `position`.
    void display3D(const vector3* position, const vector3* scale, float area, ATIParameter* params, int count,
                   unsigned flags, float extra);

    std::vector<ATIItem2D*> items2D;
    std::vector<ATIItem3D*> items3D;
};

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

// Facing transforms for 3D items: the rows of the 3x3 part turn towards `eye` as each names,
// then the 3x3 part is scaled and `position` is the translation.
void atiSpriteXAxisMake(matrix4& out, const vector3& position, const vector3& eye, const vector3& scale);
void atiSpriteYAxisMake(matrix4& out, const vector3& position, const vector3& eye, const vector3& scale);
void atiSpriteZAxisMake(matrix4& out, const vector3& position, const vector3& eye, const vector3& scale);
void atiSprite3AxisMake(matrix4& out, const vector3& position, const vector3& eye, const vector3& scale);
