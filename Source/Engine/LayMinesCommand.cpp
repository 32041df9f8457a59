#include "Source/Engine/LayMinesCommand.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "Source/Engine/ITweak.h"
#include "Source/Engine/StandIn.h"

namespace {

const SaveData kRows[1] = {
    SaveRow::Kind("m_points", QV_SAVE_OFFSET(LayMinesCommand, m_points), SDT_ListVector3, 1, 0, SDF_Determ),
};

}  // namespace

LayMinesCommand::LayMinesCommand(Squadron* squadron, const std::list<vector3>& points, CommandOrigin origin)
    : Command(squadron, origin), m_points(points)
{
}

LayMinesCommand::LayMinesCommand(SaveGameData* data) : Command(data) {}

// stand-in: qv_orders
bool LayMinesCommand::update(float) { return finishAtFirstUpdate("LayMinesCommand::update"); }

bool LayMinesCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "LayMinesCommand", kRows); }

bool LayMinesCommand::restore(SaveGameData* data) { return restoreWith(data, "LayMinesCommand", kRows); }

// stand-in: qv_orders
bool LayMinesCommand::initialiseSpheres() { return StandIn::succeeds("LayMinesCommand::initialiseSpheres"); }
// stand-in: qv_orders
bool LayMinesCommand::shutdownSpheres() { return StandIn::succeeds("LayMinesCommand::shutdownSpheres"); }

namespace {

// The coordinates along one axis: from e towards -e, `spacing` apart, in single precision.
std::vector<float> AxisCoordinates(float e, float spacing)
{
    const auto count = static_cast<uint32_t>(std::floor(2.0f * std::fabs(e) / spacing + 1.0f));
    const float step = e < -e ? spacing : -spacing;
    std::vector<float> coordinates;
    coordinates.reserve(count);
    float value = e;
    for (uint32_t i = 0; i < count; ++i) {
        coordinates.push_back(value);
        value += step;
    }
    return coordinates;
}

// Deals the points out in order: every list takes total / lists points, the first total % lists
// one more; lists that would stay empty are not made.
void DealOut(const std::vector<vector3>& points, uint32_t lists, std::list<std::list<vector3>>& out)
{
    const auto total = static_cast<uint32_t>(points.size());
    const uint32_t perList = total / lists;
    const uint32_t extra = total % lists;
    size_t next = 0;
    for (uint32_t list = 0; list < lists && next < points.size(); ++list) {
        const uint32_t size = perList + (list < extra ? 1u : 0u);
        out.emplace_back(points.begin() + static_cast<std::ptrdiff_t>(next),
                         points.begin() + static_cast<std::ptrdiff_t>(next + size));
        next += size;
    }
}

}  // namespace

void LayMinesCommand::getPointsFromCuboidFor(const matrix3& axes, const vector3& centre, const vector3& halfExtents,
                                              uint32_t lists, std::list<std::list<vector3>>& out)
{
    const float spacing = ITweak::i() != nullptr ? ITweak::i()->MineLayingInfo.mineSpacing : 100.0f;
    if (lists == 0 || !(spacing > 0.0f) || !std::isfinite(spacing))
        return;
    const vector3 rows[3] = {axes.GetRow(0), axes.GetRow(1), axes.GetRow(2)};
    float extents[3];
    double total = 1.0;
    for (int axis = 0; axis < 3; ++axis) {
        extents[axis] = rows[axis].x * halfExtents.x + rows[axis].y * halfExtents.y + rows[axis].z * halfExtents.z;
        if (!std::isfinite(extents[axis]))
            return;
        total *= std::floor(2.0 * std::fabs(extents[axis]) / spacing + 1.0);
    }
    if (total > kMaxCuboidPoints)
        return;
    const std::vector<float> xs = AxisCoordinates(extents[0], spacing);
    const std::vector<float> ys = AxisCoordinates(extents[1], spacing);
    const std::vector<float> zs = AxisCoordinates(extents[2], spacing);
    std::vector<vector3> points;
    points.reserve(xs.size() * ys.size() * zs.size());
    // A serpentine: each pass over y runs against the one before, and so does each pass over z.
    bool yForward = true;
    bool zForward = true;
    for (float x : xs) {
        for (size_t j = 0; j < ys.size(); ++j) {
            const float y = ys[yForward ? j : ys.size() - 1 - j];
            for (size_t k = 0; k < zs.size(); ++k) {
                const float z = zs[zForward ? k : zs.size() - 1 - k];
                points.push_back(centre + rows[0] * x + rows[1] * y + rows[2] * z);
            }
            zForward = !zForward;
        }
        yForward = !yForward;
    }
    DealOut(points, lists, out);
}
