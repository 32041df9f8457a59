/*
 * Decides whether an overlay item is shown and turns its placement settings into a pixel-aligned
 * rectangle or a world transform. Both kinds first test the caller's flags against the visibility
 * clauses, then check an area range. The 2D path goes on to size, limit, offset and snap the
 * rectangle in fractions of the window. The 3D path merges the caller's position and scale with
 * the item's own and picks one of the sprite builders, which all finish in Compose. Nothing is
 * kept between calls, and a false result leaves the output unwritten.
 */
#include "Source/Engine/ATIPlacement.h"

#include <cmath>

#include "Source/Engine/Cursor.h"

namespace {

vector3 Normalised(vector3 v) { return v.NormalizeToLength(1.0f); }

// Rows r0, r1, r2, then the 3x3 part scaled and the translation.
void Compose(matrix4& out, const vector3& r0, const vector3& r1, const vector3& r2, const vector3& position,
             const vector3& scale)
{
    // The translation goes in after the scaling, so row 3 holds the position exactly as given.
    out = matrix4::ident;
    out.PutVector3InRow(0, r0);
    out.PutVector3InRow(1, r1);
    out.PutVector3InRow(2, r2);
    out.Scale(scale);
    out.PutVector3InRow(3, position);
}

}  // namespace

bool ATIVisibility::passes(uint32_t flags) const
{
    for (int i = 0; i < 4; ++i) {
        // With required 0x5 and excluded 0x2, flags 0x5 pass and 0x7 do not. A clause left at its
        // default requires all 32 bits, so in practice it stays shut, while a required mask of 0
        // asks for nothing.
        if ((required[i] & flags) == required[i] && (excluded[i] & flags) == 0)
            return true;
    }
    return false;
}

bool ATIPlacement2D::getPlacement(PrimRectangle* out, const PrimRectangle* reference, const vector2* scale,
                                  const vector2* graphicSize, unsigned flags) const
{
    if (out == nullptr || !visibility.passes(flags))
        return false;
    const ATIScreen screen = ATIPlacementScreen();
    const float W = screen.W;
    const float H = screen.H;
    const float pw = screen.pw;
    const float ph = screen.ph;

    const PrimRectangle* R = reference;
    // An item on the mouse takes the mouse rectangle for its reference and skips the area range,
    // which applies to the caller's reference only.
    if (placementFlags & ATI_AttachToMouse) {
        R = g_pCursor != nullptr ? g_pCursor->getMouseRectangle() : nullptr;
        if (R == nullptr)
            return false;
    } else {
        if (R == nullptr)
            return false;
        // Both ends of the range are included. On a 1600 x 1000 window a 0.1 x 0.1 reference
        // counts as 0.016, not 0.01.
        const float area = ATIReferenceArea(*R, W, H);
        if (area < minATIArea || area > maxATIArea)
            return false;
    }

    float w, h;
    // Pixels become window fractions here: a graphic 64 wide on a 1280 window gives w = 0.05.
    // Neither the caller's scale nor the width and height factors enter this branch.
    if ((placementFlags & ATI_ScaleToGraphic) && graphicSize != nullptr) {
        w = graphicSize->x * pw;
        h = graphicSize->y * ph;
    } else {
        const vector2 s = scale != nullptr ? *scale : vector2(1.0f, 1.0f);
        w = s.x * R->width * factorWidth;
        h = s.y * R->height * factorHeight;
    }
    if (w < minWidth)
        w = minWidth;
    else if (w > maxWidth)
        w = maxWidth;
    // With ATI_Orthogonal and a non-zero factorWidth this height is replaced by one derived from
    // the limited width, so minHeight and maxHeight do not bind it. At aspect 1.6 with w = 0.1 and
    // equal factors, h becomes 0.16, which is 160 pixels each way on a 1600 x 1000 window.
    if (h < minHeight)
        h = minHeight;
    else if (h > maxHeight)
        h = maxHeight;
    // Without a width factor there are no proportions to keep.
    if ((placementFlags & ATI_Orthogonal) && factorWidth != 0.0f)
        h = screen.aspect * w * factorHeight / factorWidth;
    // Added after the limits and the ratio, so the final size may exceed maxWidth or maxHeight.
    const float width = w + plusWidth;
    const float height = h + plusHeight;

    const float halfW = R->width / 2.0f;
    const float halfH = R->height / 2.0f;
    // Factors of -1, 0 and 1 put the item's centre on the reference's near edge, middle and far
    // edge. For x = 0.2 and width 0.4 that is 0.2, 0.4 and 0.6.
    const float cx = R->x + halfW + halfW * factorX;
    const float cy = R->y + halfH + halfH * factorY;
    float ox = plusX, oy = plusY;
    if (placementFlags & ATI_ClampCentre) {
        // The offsets may bring the item back to the reference's centre, not past it.
        const float dx = halfW * factorX;
        // With dx = -0.2, a plusX of 0.3 is cut to 0.2 and the item ends on the centre. Offsets
        // pointing away from the centre, or a dx of 0, are not limited.
        if (dx < 0.0f && plusX > 0.0f)
            ox = plusX < -dx ? plusX : -dx;
        else if (dx > 0.0f && plusX < 0.0f)
            ox = plusX > -dx ? plusX : -dx;
        const float dy = halfH * factorY;
        if (dy < 0.0f && plusY > 0.0f)
            oy = plusY < -dy ? plusY : -dy;
        else if (dy > 0.0f && plusY < 0.0f)
            oy = plusY > -dy ? plusY : -dy;
    }

    // The corner is cut to a whole pixel and turned back into a fraction. The small addition keeps
    // a product such as 99.99995 from losing a pixel to float rounding.
    const float x = std::trunc((cx + ox - width / 2.0f) * W + ATICornerSnap()) * pw;
    const float y = std::trunc((cy + oy - height / 2.0f) * H + ATICornerSnap()) * ph;
    out->x = x;
    out->y = y;
    // The far edge is snapped and the size measured back from the snapped corner, so both edges
    // lie on pixels. With W = 1000, x = 0.1 and width 0.0256, the edge at 125.6 is cut to 125 and
    // the width becomes 0.025.
    out->width = std::trunc((x + width) * W + 0.001f) * pw - x;
    out->height = std::trunc((y + height) * H + 0.001f) * ph - y;
    return true;
}

bool ATIPlacement3D::getPlacement(matrix4* out, float area, const vector3* callerPosition, const vector3* callerScale,
                                  unsigned flags) const
{
    return getPlacement(out, nullptr, area, callerPosition, callerScale, flags);
}

bool ATIPlacement3D::getPlacement(matrix4* out, const Camera* camera, float area, const vector3* callerPosition,
                                  const vector3* callerScale, unsigned flags) const
{
    // The caller's area is compared as it stands, without the wide-window factor of the 2D range.
    if (out == nullptr || !visibility.passes(flags) || area < minArea || area > maxArea)
        return false;
    vector3 p = position;
    vector3 s = scale;
    // With ATI_Absolute the item's own position and scale stand and the caller's are ignored.
    // Otherwise the position is an offset from the caller's: with ATI_ScaledPos, an offset of 2
    // under a caller scale of 3 becomes 6.
    if (!(placementFlags & ATI_Absolute)) {
        const vector3 cp = callerPosition != nullptr ? *callerPosition : vector3::zero;
        const vector3 cs = callerScale != nullptr ? *callerScale : vector3(1.0f, 1.0f, 1.0f);
        vector3 offset = position;
        if (placementFlags & ATI_ScaledPos)
            offset = vector3(offset.x * cs.x, offset.y * cs.y, offset.z * cs.z);
        p = cp + offset;
        s = vector3(scale.x * cs.x, scale.y * cs.y, scale.z * cs.z);
    }
    const vector3 eye = ATIPlacementEye(camera);
    // The first flag found in this order wins when several are set. With none, the axes stay
    // aligned to the world.
    if (placementFlags & ATI_SpriteXAxis)
        atiSpriteXAxisMake(*out, p, eye, s);
    else if (placementFlags & ATI_SpriteYAxis)
        atiSpriteYAxisMake(*out, p, eye, s);
    else if (placementFlags & ATI_SpriteZAxis)
        atiSpriteZAxisMake(*out, p, eye, s);
    else if (placementFlags & ATI_Sprite3Axis)
        atiSprite3AxisMake(*out, p, eye, s);
    else
        Compose(*out, vector3(1.0f, 0.0f, 0.0f), vector3(0.0f, 1.0f, 0.0f), vector3(0.0f, 0.0f, 1.0f), p, s);
    return true;
}

void atiSpriteXAxisMake(matrix4& out, const vector3& position, const vector3& eye, const vector3& scale)
{
    const vector3 x(1.0f, 0.0f, 0.0f);
    // Row 0 stays on the world x axis. Crossing twice leaves in row 1 the eye direction without
    // its x part, so the item only turns about x.
    const vector3 r2 = Normalised(cross(x, eye - position));
    Compose(out, x, Normalised(cross(r2, x)), r2, position, scale);
}

void atiSpriteYAxisMake(matrix4& out, const vector3& position, const vector3& eye, const vector3& scale)
{
    const vector3 y(0.0f, 1.0f, 0.0f);
    const vector3 r1 = Normalised(eye - position);
    Compose(out, Normalised(cross(r1, y)), r1, y, position, scale);
}

void atiSpriteZAxisMake(matrix4& out, const vector3& position, const vector3& eye, const vector3& scale)
{
    const vector3 z(0.0f, 0.0f, 1.0f);
    // Row 2 stays on the world z axis and row 1 is the eye direction without its z part. An eye at
    // (3, 4, 10) from the item gives r0 = (0.8, -0.6, 0) and row 1 = (0.6, 0.8, 0).
    const vector3 r0 = Normalised(cross(eye - position, z));
    Compose(out, r0, Normalised(cross(z, r0)), z, position, scale);
}

void atiSprite3AxisMake(matrix4& out, const vector3& position, const vector3& eye, const vector3& scale)
{
    // Row 1 points straight at the eye, with no axis held fixed. World y serves only as a guide:
    // row 2 is its part perpendicular to the view direction, which makes the three rows mutually
    // perpendicular.
    const vector3 r1 = Normalised(eye - position);
    const vector3 r0 = Normalised(cross(r1, vector3(0.0f, 1.0f, 0.0f)));
    Compose(out, r0, r1, Normalised(cross(r0, r1)), position, scale);
}
