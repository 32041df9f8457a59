/*
 * Supplies the geometry for laying out stations: a frame facing the direction of travel, wall
 * depths along it, and slot positions within each wall. SpaceOutWalls must set a wall's
 * depthOffset before WallSlots reads it. The rows of the frame are right, up and forward, as
 * getCoordSys writes them.
 */
#include "Source/Engine/AutoFormation/DestinationFormationWalls.h"

#include "Source/Engine/ITweak.h"
#include "Source/Mathlib/matrix3.h"

namespace DestinationFormation {

namespace {

// Only an exactly zero vector takes the fallback, which is returned as given and so must already
// have unit length.
vector3 FrameRowOr(vector3 v, const vector3& fallback)
{
    if (v.lengthSquared() == 0.0f)
        return fallback;
    v.normalize();
    return v;
}

}  // namespace

Padding ReadPadding()
{
    Padding padding;
    if (const ITweak* tweak = ITweak::i()) {
        padding.x = tweak->AutoFormationInfo.paddingX;
        padding.y = tweak->AutoFormationInfo.paddingY;
        padding.z = tweak->AutoFormationInfo.paddingZ;
    }
    return padding;
}

void SpaceOutWalls(const std::vector<WallSpan*>& walls, Spacing spacing, const Padding& padding)
{
    float sum = 0.0f;
    for (WallSpan* wall : walls) {
        // With backDepth 10, frontDepth 20, heightTerm 40 and padding 5, each wall takes 55, so
        // two walls start at 10 and 65. Centring subtracts 52.5, half of 110 less the trailing
        // padding, giving -42.5 and 12.5.
        wall->depthOffset = wall->backDepth + sum;
        sum += wall->backDepth + wall->frontDepth + 0.5f * wall->heightTerm + padding.z;
    }
    float shift = 0.0f;
    if (spacing == Spacing_Behind)
        shift = sum - padding.z;
    else if (spacing == Spacing_Centre)
        shift = 0.5f * (sum - padding.z);
    for (WallSpan* wall : walls)
        wall->depthOffset -= shift;
}

std::vector<std::vector<vector3>> WallSlots(const WallSpan& wall, const std::vector<uint32_t>& rowCounts,
                                            const vector3& destination, const matrix3& frame, const Padding& padding)
{
    const vector3 right = frame.GetRow(0);
    const vector3 up = frame.GetRow(1);
    const vector3 forward = frame.GetRow(2);
    const float rowSpacing = wall.heightTerm + padding.y;
    const uint32_t rows = static_cast<uint32_t>(rowCounts.size());
    // Centres the rows on the destination: at spacing 10, three rows start at -10 and four at -15.
    // The integer division of rows is intended.
    float height = ((rows % 2) != 0 ? 0.0f : 0.5f * rowSpacing) - static_cast<float>(rows / 2) * rowSpacing;
    std::vector<std::vector<vector3>> slots;
    slots.reserve(rows);
    for (const uint32_t count : rowCounts) {
        std::vector<vector3>& row = slots.emplace_back();
        const float columnSpacing = wall.widthTerm + padding.x;
        // Each row is centred by its own count, so a shorter row stays in the middle.
        float x = ((count % 2) != 0 ? 0.0f : 0.5f * columnSpacing) - static_cast<float>(count / 2) * columnSpacing;
        for (uint32_t i = 0; i < count; ++i) {
            row.push_back(right * x + up * height + forward * wall.depthOffset + destination);
            x += columnSpacing;
        }
        height += rowSpacing;
    }
    return slots;
}

// The largest offset from position to slot along right marks the leftmost position. Ties keep the
// earlier index, and an empty list also returns 0, so callers must check for that before indexing.
size_t FurthestLeftOf(const std::vector<vector3>& positions, const vector3& slot, const vector3& right)
{
    size_t best = 0;
    float bestSide = 0.0f;
    for (size_t i = 0; i < positions.size(); ++i) {
        const float side = dot(slot - positions[i], right);
        if (i == 0 || side > bestSide) {
            best = i;
            bestSide = side;
        }
    }
    return best;
}

void getCoordSys(const vector3& from, const vector3& to, matrix3& out)
{
    const vector3 forward = FrameRowOr(to - from, vector3(0.0f, 0.0f, 1.0f));
    // Vertical travel makes this cross product zero; the fallback is still perpendicular to
    // forward, so the frame stays orthogonal.
    const vector3 right = FrameRowOr(cross(vector3(0.0f, 1.0f, 0.0f), forward), vector3(0.0f, 0.0f, 1.0f));
    const vector3 up = FrameRowOr(cross(forward, right), vector3(0.0f, 0.0f, 1.0f));
    out.PutVector3InRow(0, right);
    out.PutVector3InRow(1, up);
    out.PutVector3InRow(2, forward);
}

}  // namespace DestinationFormation
