// Where an overlay item goes: its visibility clauses and its placement over a reference rectangle
// on screen (2D) or at a point in the world (3D). Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/PrimRectangle.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector2.h"
#include "Source/Mathlib/vector3.h"

class Camera;
class LuaConfig;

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
    // the area lies outside the placement's range. Sprites turn towards `camera`'s eye (the
    // primary camera's without one).
    bool getPlacement(matrix4* out, float area, const vector3* position, const vector3* scale, unsigned flags) const;
    bool getPlacement(matrix4* out, const Camera* camera, float area, const vector3* position, const vector3* scale,
                      unsigned flags) const;

    vector3 position;
    vector3 scale = vector3(1.0f, 1.0f, 1.0f);
    float minArea = 0.0f;
    float maxArea = 3.4028235e38f;
    ATIVisibility visibility;
    uint32_t placementFlags = 0;
};

// The game window the 2D placements snap to: its size in pixels, their reciprocals and the
// viewport's aspect (width over height).
struct ATIScreen {
    float W, H, pw, ph, aspect;
};
ATIScreen ATIPlacementScreen();
// The reference's area as the 2D placements' range sees it, on a W x H pixel window.
float ATIReferenceArea(const PrimRectangle& reference, float W, float H);
// What a placed rectangle's left and bottom edges get before they are cut to whole pixels.
float ATICornerSnap();
// The eye the 3D sprites turn towards for `camera` (may be null).
vector3 ATIPlacementEye(const Camera* camera);

// Facing transforms for 3D items: the rows of the 3x3 part turn towards `eye` as each names,
// then the 3x3 part is scaled and `position` is the translation.
void atiSpriteXAxisMake(matrix4& out, const vector3& position, const vector3& eye, const vector3& scale);
void atiSpriteYAxisMake(matrix4& out, const vector3& position, const vector3& eye, const vector3& scale);
void atiSpriteZAxisMake(matrix4& out, const vector3& position, const vector3& eye, const vector3& scale);
void atiSprite3AxisMake(matrix4& out, const vector3& position, const vector3& eye, const vector3& scale);
