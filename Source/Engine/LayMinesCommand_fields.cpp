// The mine fields' points, which both editions lay alike: the precomputed unit spheres and the
// points of a box or a sphere dealt out into one list per minelayer.
#include <cmath>
#include <cstddef>
#include <vector>

#include "Source/Engine/ITweak.h"
#include "Source/Engine/LayMinesCommand.h"
#include "Source/Mathlib/fastmath.h"

namespace {

// Owned here; null before initialiseSpheres() and after shutdownSpheres(), which sphere() reports
// as a null layout.
std::vector<MineSphere>* gSpheres = nullptr;

// Sphere k: the north pole, k + 1 rings going south from the equator side, the south pole.
MineSphere BuildSphere(uint32_t k)
{
    MineSphere sphere;
    // The step is 360 / n degrees of latitude, so k + 2 steps lead from pole to pole and leave k +
    // 1 rings between. For k = 1, n is 6 and the step 60 degrees: rings at 30 and -30 degrees,
    // floor(6 * 0.866) = 5 points each, 12 points with the poles.
    const uint32_t n = 2 * k + 4;
    const float twoPi = 6.2831853f;
    const float step = twoPi / static_cast<float>(n);
    sphere.rings.push_back({vector3(0.0f, 0.0f, 1.0f)});
    float phi = 1.5707964f;
    for (uint32_t r = 1; r <= k + 1; ++r) {
        phi -= step;
        // A ring's circumference shrinks with the cosine of its latitude, so its point count does
        // too; this keeps neighbours from crowding together near the poles.
        const auto m = static_cast<int32_t>(std::floor(static_cast<float>(n) * fmCos(phi)));
        std::vector<vector3> ring;
        if (m > 0) {
            vector3 point(fmCos(phi), 0.0f, fmSin(phi));
            if (point.lengthSquared() == 0.0f)
                point = vector3(0.0f, 0.0f, 1.0f);
            else
                point.normalize();
            matrix3 turn;
            turn.MakeRotateZ(twoPi / static_cast<float>(m));
            for (int32_t i = 0; i < m; ++i) {
                // Each point is the one before turned by 1/m of a circle about Z, so m points go
                // round the ring once.
                ring.push_back(point);
                point = mulTranspose(point, turn);
            }
        }
        sphere.rings.push_back(std::move(ring));
    }
    sphere.rings.push_back({vector3(0.0f, 0.0f, -1.0f)});
    for (const auto& ring : sphere.rings)
        sphere.total += static_cast<uint32_t>(ring.size());
    return sphere;
}

}  // namespace

bool LayMinesCommand::initialiseSpheres()
{
    // A repeated call replaces the old set, so pointers obtained earlier from sphere() are no
    // longer valid after it.
    delete gSpheres;
    gSpheres = new std::vector<MineSphere>;
    for (uint32_t k = 0; k < kSphereCount; ++k)
        gSpheres->push_back(BuildSphere(k));
    return true;
}

bool LayMinesCommand::shutdownSpheres()
{
    delete gSpheres;
    gSpheres = nullptr;
    return true;
}

const MineSphere* LayMinesCommand::sphere(uint32_t index)
{
    return gSpheres != nullptr && index < gSpheres->size() ? &(*gSpheres)[index] : nullptr;
}

namespace {

// The coordinates along one axis: from e towards -e, `spacing` apart, in single precision.
std::vector<float> AxisCoordinates(float e, float spacing)
{
    // Both ends count when the spacing fits: e = 250 at spacing 100 gives 6 values, 250 down to
    // -250. Otherwise the far end falls short: e = 120 gives 120, 20 and -80. An extent of 0 still
    // gives one value.
    const auto count = static_cast<uint32_t>(std::floor(2.0f * std::fabs(e) / spacing + 1.0f));
    // The extent may be negative; the walk then has to go upwards to reach the opposite side.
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
    if (lists == 0)
        return;
    const auto total = static_cast<uint32_t>(points.size());
    const uint32_t perList = total / lists;
    // Ten points for three lists give sizes 4, 3 and 3. Each list is an unbroken run of the input,
    // so points that are neighbours there mostly stay with one minelayer.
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
    // Written as a negated comparison so that a NaN spacing is refused as well.
    if (lists == 0 || !(spacing > 0.0f) || !std::isfinite(spacing))
        return;
    const vector3 rows[3] = {axes.GetRow(0), axes.GetRow(1), axes.GetRow(2)};
    float extents[3];
    double total = 1.0;
    for (int axis = 0; axis < 3; ++axis) {
        // The half extents' component along this row, sign kept. With orthonormal rows the first
        // point laid is therefore centre + halfExtents.
        extents[axis] = rows[axis].x * halfExtents.x + rows[axis].y * halfExtents.y + rows[axis].z * halfExtents.z;
        if (!std::isfinite(extents[axis]))
            return;
        // Counted in double and checked before any list is built, so huge extents neither wrap the
        // product nor reach the integer cast in AxisCoordinates. Extents of 250, 250 and 50 at
        // spacing 100 give 6 * 6 * 2 = 72 points.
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
            // The next z pass starts at the z where this one ended, so only y (or x, at the end of
            // a y pass) changes between the two points.
            zForward = !zForward;
        }
        yForward = !yForward;
    }
    DealOut(points, lists, out);
}

void LayMinesCommand::getPointsFromSphereFor(const vector3& centre, float radius, float density, uint32_t lists,
                                             std::list<std::list<vector3>>& out)
{
    const float scaled = std::floor(0.001f * radius * density);
    // The range is tested before the cast because converting a negative or too large float to
    // unsigned is undefined; NaN fails the test too and takes the last sphere. Radius 5000 with
    // density 1.5 gives 7.5, hence sphere 7 with 18 divisions.
    const uint32_t index = scaled >= 0.0f && scaled <= 19.0f ? static_cast<uint32_t>(scaled) : kSphereCount - 1;
    const MineSphere* layout = sphere(index);
    if (layout == nullptr || lists == 0)
        return;
    std::vector<vector3> points;
    points.reserve(layout->total);
    // Taken ring by ring from north to south, so DealOut gives each list a band of the sphere
    // rather than points scattered over it.
    for (const auto& ring : layout->rings) {
        for (const vector3& unit : ring)
            points.push_back(centre + unit * radius);
    }
    DealOut(points, lists, out);
}
