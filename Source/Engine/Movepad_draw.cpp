// Drawing the move disc: the circle helpers it shares with the order feedback, the plane disc, the
// destination with its lines and readout, the range fill or box, and the feet.
#include "Source/Engine/Movepad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/SensorsBlob.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxVertex.h"
#include "Source/SoundManager/SoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

constexpr float kPadTwoPi = 6.2831853f;
// The smallest world size of a destination circle and the readout's colour: fixed, not read.
constexpr float kPadSmallestDestinationSize = 5.0f;
const vector4 kPadReadoutColour(1.0f, 0.0f, 0.0f, 1.0f);
constexpr int32_t kPadOrderHyperspace = 24;

// Height is left out, so two points straight above one another are at distance zero.
float PadHorizontalDistance(const vector3& a, const vector3& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

vector4 PadHalfAlpha(vector4 colour, bool half)
{
    if (half)
        colour.w *= 0.5f;
    return colour;
}

}  // namespace

// ---- Circle helpers ------------------------------------------------------------------------------

void pieCalcCirclePointsInXZ(const vector3& centre, float radius, batchVertex* out, int count, float fraction)
{
    // The last point stops one step short of the full arc, and closing the circle is left to the
    // index list. Four points with a fraction of 1 lie at 0, 90, 180 and 270 degrees; with 0.5
    // they lie at 0, 45, 90 and 135. Colours and texture coordinates are not written here.
    for (int i = 0; i < count; ++i) {
        const float angle = static_cast<float>(i) * kPadTwoPi * fraction / static_cast<float>(count);
        out[i].pos[0] = centre.x + radius * std::cos(angle);
        out[i].pos[1] = centre.y;
        out[i].pos[2] = centre.z + radius * std::sin(angle);
        out[i].pos[3] = 1.0f;
    }
}

void pieCalcCirclePoints(const vector3& centre, const matrix3& frame, float radius, batchVertex* out, int count,
                         float fraction)
{
    // The first and third rows serve as the circle's axes and must be unit length and at right
    // angles, or the circle is stretched. An identity frame gives the same points as
    // pieCalcCirclePointsInXZ.
    const vector3 first = frame.GetRow(0), third = frame.GetRow(2);
    for (int i = 0; i < count; ++i) {
        const float angle = static_cast<float>(i) * kPadTwoPi * fraction / static_cast<float>(count);
        const vector3 p = centre + first * (radius * std::cos(angle)) + third * (radius * std::sin(angle));
        out[i].pos[0] = p.x;
        out[i].pos[1] = p.y;
        out[i].pos[2] = p.z;
        out[i].pos[3] = 1.0f;
    }
}

namespace {

void PadColour(batchVertex& vertex, const vector4& colour)
{
    vertex.rgba[0] = colour.x;
    vertex.rgba[1] = colour.y;
    vertex.rgba[2] = colour.z;
    vertex.rgba[3] = colour.w;
    vertex.uv[0] = vertex.uv[1] = 0.0f;
}

// Draws a closed outline as separate segments: four points give the index pairs 0-1, 1-2, 2-3 and
// 3-0. The callback fills in positions only, as colours are set here. It must run between reserve
// and claim, and the counts claimed must match those reserved.
template <class Fill>
void PadLineLoop(int count, const vector4& colour, Fill fill)
{
    if (count < 2)
        return;
    unsigned short* indices = nullptr;
    batchVertex* vertices = GFX_batchGeoReserve(BATCH_Lines, count, 2 * count, &indices);
    // With no room in the batch the shape is dropped for this frame, and nothing is claimed.
    if (vertices == nullptr || indices == nullptr)
        return;
    for (int i = 0; i < count; ++i) {
        indices[2 * i] = static_cast<unsigned short>(i);
        indices[2 * i + 1] = static_cast<unsigned short>((i + 1) % count);
        PadColour(vertices[i], colour);
    }
    fill(vertices);
    GFX_batchGeoClaim(BATCH_Lines, count, 2 * count);
}

// Takes a colour for each end, so a line can blend from the plane's colour to the destination's.
// The lines batch must have been started by the caller.
void PadLine(const vector3& a, const vector4& colourA, const vector3& b, const vector4& colourB)
{
    unsigned short* indices = nullptr;
    batchVertex* vertices = GFX_batchGeoReserve(BATCH_Lines, 2, 2, &indices);
    if (vertices == nullptr || indices == nullptr)
        return;
    const vector3 points[2] = {a, b};
    const vector4 colours[2] = {colourA, colourB};
    for (int i = 0; i < 2; ++i) {
        vertices[i].pos[0] = points[i].x;
        vertices[i].pos[1] = points[i].y;
        vertices[i].pos[2] = points[i].z;
        vertices[i].pos[3] = 1.0f;
        PadColour(vertices[i], colours[i]);
        indices[i] = static_cast<unsigned short>(i);
    }
    GFX_batchGeoClaim(BATCH_Lines, 2, 2);
}

}  // namespace

void pieDrawCircleInXZ(const vector3& centre, float radius, int count, const vector4& colour)
{
    PadLineLoop(count, colour, [&](batchVertex* v) { pieCalcCirclePointsInXZ(centre, radius, v, count, 1.0f); });
}

void pieDrawCircle(const vector3& centre, const matrix3& frame, float radius, int count, const vector4& colour)
{
    PadLineLoop(count, colour, [&](batchVertex* v) { pieCalcCirclePoints(centre, frame, radius, v, count, 1.0f); });
}

// A fan around the centre, which is vertex 0, with the rim in vertices 1 to count. For four
// segments the triangles are 0-1-2, 0-2-3, 0-3-4 and 0-4-1, the last one wrapping back to the
// first rim point.
void pieDrawCircleInXZFill(const vector3& centre, float radius, int count, const vector4& colour)
{
    if (count < 3)
        return;
    unsigned short* indices = nullptr;
    batchVertex* vertices = GFX_batchGeoReserve(BATCH_Triangles, count + 1, 3 * count, &indices);
    if (vertices == nullptr || indices == nullptr)
        return;
    vertices[0].pos[0] = centre.x;
    vertices[0].pos[1] = centre.y;
    vertices[0].pos[2] = centre.z;
    vertices[0].pos[3] = 1.0f;
    pieCalcCirclePointsInXZ(centre, radius, vertices + 1, count, 1.0f);
    for (int i = 0; i <= count; ++i)
        PadColour(vertices[i], colour);
    for (int i = 1; i <= count; ++i) {
        unsigned short* t = indices + 3 * (i - 1);
        t[0] = 0;
        t[1] = static_cast<unsigned short>(i);
        t[2] = static_cast<unsigned short>(i == count ? 1 : i + 1);
    }
    GFX_batchGeoClaim(BATCH_Triangles, count + 1, 3 * count);
}

// Finds the rim point that faces the given point, at the height of the centre. For a centre at
// zero, a radius of 5 and the point (30, 9, 40) the horizontal length is 50 and the result is (3,
// 0, 4). A point straight above or below the centre has no direction, so the +z side is taken.
void pieDetermineDiscConnectionInXZ(const vector3& point, const vector3& centre, float radius, vector3& out)
{
    vector3 direction(point.x - centre.x, 0.0f, point.z - centre.z);
    const float length = direction.length();
    if (length <= 0.0f) {
        out = centre + vector3(0.0f, 0.0f, radius);
        return;
    }
    out = centre + direction * (radius / length);
}

void pieDetermineDiscConnection(const vector3& point, const vector3& centre, float radius, const matrix3& frame,
                                vector3& out)
{
    const vector3 d = point - centre, first = frame.GetRow(0), third = frame.GetRow(2);
    // Dropping the part of the offset along the frame's second row projects the point onto the
    // circle's plane; this too relies on unit rows.
    vector3 direction = first * dot(d, first) + third * dot(d, third);
    const float length = direction.length();
    if (length <= 0.0f) {
        out = centre + vector3(0.0f, 0.0f, radius);
        return;
    }
    out = centre + direction * (radius / length);
}

float pieFindMaxEntRadius(const Ent* ent)
{
    return ent != nullptr ? std::max(kPadSmallestDestinationSize, ent->GetAOESphere().Radius) : kPadSmallestDestinationSize;
}

void pieScreenSizeOfCircleComputeMinMax(const vector3& centre, float minSize, float maxSize, float worldRadius,
                                        float& radius, int& segments)
{
    radius = worldRadius;
    segments = MovepadSettings::shared().piePieces;
    vector3 screen;
    // The size on screen comes back in the z component.
    SelTarg::computeExt(centre, worldRadius, 0, screen);
    float size = screen.z;
    // Without a view there is no screen size to bound: the world radius stands.
    if (!(size > 0.0f))
        return;
    // Radius and screen size are scaled by the same ratio. With bounds of 0.01 and 0.33, a circle
    // of radius 100 with size 0.66 shrinks to 50, and one of radius 10 with size 0.005 grows to
    // 20. The segment count is the same at all sizes.
    if (size > maxSize) {
        radius *= maxSize / size;
        size = maxSize;
    }
    if (size < minSize)
        radius *= minSize / size;
}

void pieScreenSizeOfCircleCompute(const vector3& centre, float worldRadius, float& radius, int& segments)
{
    const MovepadSettings& s = MovepadSettings::shared();
    pieScreenSizeOfCircleComputeMinMax(centre, s.circleSizeMin, s.circleSizeMax, worldRadius, radius, segments);
}

// ---- Renderer ------------------------------------------------------------------------------------

class Movepad::Renderer {
public:
    // The data is borrowed from the Movepad, which must outlive the renderer.
    explicit Renderer(Movepad::Data* data) : m_data(data) {}
    ~Renderer()
    {
        if (m_lines != kInvalidHandle)
            GFX_surfInstanceDestroy(&m_lines);
        if (m_fill != kInvalidHandle)
            GFX_surfInstanceDestroy(&m_fill);
    }
    // A copy would hold the same two handles and destroy them a second time.
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The surfaces are made when the disc is first drawn: a disc exists before the renderer does.
    void ensureSurfaces()
    {
        // The two surfaces are handled separately, and a failed load leaves its handle invalid, so
        // it is tried again on the next draw.
        if (m_lines == kInvalidHandle) {
            const dynHandle surface = GFX_surfLoad("ovr_orders", false);
            if (surface != kInvalidHandle)
                m_lines = GFX_surfInstanceCreate(surface);
        }
        if (m_fill == kInvalidHandle) {
            const dynHandle surface = GFX_surfLoad("ovr_orders_fill", false);
            if (surface != kInvalidHandle)
                m_fill = GFX_surfInstanceCreate(surface);
        }
    }

    Movepad::Data* m_data;
    dynHandle m_lines = kInvalidHandle;
    dynHandle m_fill = kInvalidHandle;
};

// The Renderer class is defined only in these lines, so making and deleting it happens here; the
// rest of Movepad can then own one without knowing its layout.
Movepad::Renderer* Movepad::createRenderer(Data* data) { return new Renderer(data); }

void Movepad::RendererDeleter::operator()(Renderer* renderer) const { delete renderer; }

std::string Movepad::readoutText() const
{
    const Data& d = *m_data;
    // Looked up on the first call and kept for the rest of the run.
    static const bool showAngle = CmdLine::Exist("showAngle");
    std::string cost;
    if (d.command == kPadOrderHyperspace) {
        std::string label;
        // The readout is built from plain chars, so characters outside ASCII show as question
        // marks.
        for (wchar_t c : d.costLabel)
            label.push_back(c < 128 ? static_cast<char>(c) : '?');
        char line[256];
        std::snprintf(line, sizeof line, "\n%d %s", d.hyperspaceCost.Whole(), label.c_str());
        cost = line;
    }
    const vector3 delta = d.destination - d.origin;
    // The straight distance including height, rounded to the nearest metre: 99.6 counts as 100 and
    // so leaves the plain format below.
    const int32_t metres = static_cast<int32_t>(delta.length() + 0.5f);
    std::string angle;
    if (showAngle) {
        char line[256];
        // The angle is measured in the horizontal plane, from the x axis towards z.
        std::snprintf(line, sizeof line, "\n%ddeg",
                      static_cast<int32_t>(std::atan2(delta.z, delta.x) * 57.295776f + 0.5f));
        angle = line;
    }
    char text[512];
    // Above 99 metres the value is cut down, not rounded: 1234 prints as 1200m and 12345 as 12km,
    // while plain metres print 12345m. The angle and cost strings begin with their own line break,
    // so they can be appended in either case.
    if (d.plainMetres || metres <= 99)
        std::snprintf(text, sizeof text, "%dm%s%s", metres, angle.c_str(), cost.c_str());
    else if (metres > 9999)
        std::snprintf(text, sizeof text, "%dkm%s%s", metres / 1000, angle.c_str(), cost.c_str());
    else
        std::snprintf(text, sizeof text, "%d00m%s%s", metres / 100, angle.c_str(), cost.c_str());
    return text;
}

void Movepad::addFootCandidate(const vector3& position, float worldRadius)
{
    Data& d = *m_data;
    const MovepadSettings& settings = MovepadSettings::shared();
    // Measured from the disc's plane. Objects near the plane need no foot, because the disc
    // already shows where they are, and those more than 4000 away are left out.
    const float delta = std::fabs(position.y - d.origin.y);
    if (delta > 4000.0f || delta < settings.shipCloseToPlaneDistance)
        return;
    // Full strength up to 3000 from the plane, then falling: 3500 gives 0.5, and from 3750 on it
    // stays at 0.25.
    const float fade = std::clamp(1.0f - (delta - 3000.0f) / 1000.0f, 0.25f, 1.0f);
    float radius = worldRadius;
    int segments = 0;
    // The size is bounded at the point on the plane below or above the object, because that is
    // where the circle is drawn.
    pieScreenSizeOfCircleComputeMinMax(vector3(position.x, d.origin.y, position.z), settings.circleSizeMin,
                                       settings.circleSizeMax, worldRadius, radius, segments);
    bool joined = false;
    // The loop does not stop at the first match, so a candidate between two feet changes both, and
    // these stay separate entries. A foot of radius 50 at x 0 and a candidate of radius 40 at x 60
    // on the same height overlap, as 60 is less than 90; the foot moves to x 30 and keeps radius
    // 50. Since positions are averaged pair by pair, the result depends on the order of the
    // candidates.
    for (Data::FootInfo& foot : d.feet) {
        const float sum = foot.radius + radius;
        // Vertical separation is allowed up to twice the sum of the radii, so feet overlapping on
        // the plane but far apart in height stay apart.
        if (PadHorizontalDistance(foot.position, position) < sum && std::fabs(foot.position.y - position.y) < 2.0f * sum) {
            const float half = (foot.position - position).length() * 0.5f;
            foot.position = (foot.position + position) * 0.5f;
            foot.radius = std::max({foot.radius, half, radius});
            foot.fade = std::max(foot.fade, fade);
            joined = true;
        }
    }
    if (!joined)
        d.feet.push_back({position, radius, fade});
}

void Movepad::findSnappedFoot()
{
    Data& d = *m_data;
    // Cleared first, so a box, or a plane point outside all feet, ends with radius zero, the mark
    // for no snap.
    d.snappedFoot = Data::FootInfo();
    if (d.shape != Shape_Disc)
        return;
    float best = 0.0f;
    bool found = false;
    for (const Data::FootInfo& foot : d.feet) {
        // The sum of the two differences is never less than the true distance, so the snapping
        // area is a diamond inside the circle. A foot of radius 50 does not catch a point 30 away
        // on both axes, where the sum is 60. On a tie the earlier foot stays.
        const float distance = std::fabs(foot.position.x - d.planePoint.x) + std::fabs(foot.position.z - d.planePoint.z);
        if (foot.radius > distance && (!found || distance < best)) {
            best = distance;
            d.snappedFoot = foot;
            found = true;
        }
    }
    d.nearestFootDistance = found ? best : 0.0f;
}

void Movepad::gatherFeet()
{
    Data& d = *m_data;
    // Must be read before settleFeet, which replaces the snapped foot.
    const bool wasSnapped = d.snappedFoot.radius != 0.0f;
    d.feet.clear();
    const float blobThreshold = MovepadSettings::shared().blobThreshold;
    const int32_t local = GameSettings::Started() ? GameSettings::Instance()->GetLocalPlayerIndex() : 0;
    // Before the game has started, or with a negative index, visibility is judged for player 0.
    const uint32_t player = static_cast<uint32_t>(local < 0 ? 0 : local);
    const vector3& eye = Camera::m_primaryCam.eye;
    if (universe != nullptr) {
        for (const auto& entry : universe->getSquadronIDMap()) {
            Squadron* squadron = entry.second;
            Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
            // The lead ship stands for the squadron and must be fully visible to the local player.
            // A rectangle whose first value exceeds its third is inverted and marks a squadron to
            // skip.
            if (lead == nullptr || squadron->m_rectangle[0] > squadron->m_rectangle[2] ||
                lead->getVisibility().getVisibility(player) < VisFull || lead->checkMeshInView(nullptr) != 5)
                continue;
            // Refreshes the centre and radius read on the next line.
            squadron->computeBounds();
            addFootCandidate(squadron->m_boundsCentre, squadron->m_radius);
        }
    }
    if (MainUI::isCreated()) {
        if (SensorsBlobArray* blobs = MainUI::i()->getSensorsBlobs()) {
            for (const SensorsBlob* blob : blobs->blobs()) {
                if (blob == nullptr || blob->objects.empty())
                    continue;
                Ent* first = blob->objects[0];
                // The first object decides for the whole blob. Unlike a squadron, a blob needs
                // only some visibility, so a partly seen contact still gets a foot.
                if (first->getVisibility().getVisibility(player) == VisNone)
                    continue;
                // Near the camera the objects get their own feet; farther off the blob gets a
                // single one. The distance is taken to the first object, not to the blob's centre.
                if ((first->getPosition() - eye).length() < blobThreshold) {
                    for (Ent* ent : blob->objects)
                        addFootCandidate(ent->getPosition(), ent->GetAOESphere().Radius);
                } else {
                    addFootCandidate(blob->position, blob->radius);
                }
            }
        }
    }
    if (universe != nullptr) {
        for (const auto& entry : DustCloudGroupManager::instance()->groups()) {
            DustCloudGroup* group = entry.second;
            if (group == nullptr || group->clouds().empty())
                continue;
            // The same near and far choice as for blobs, measured to the first cloud, but with no
            // visibility test.
            if ((group->clouds()[0]->getPosition() - eye).length() < blobThreshold) {
                for (Ent* cloud : group->clouds())
                    addFootCandidate(cloud->getPosition(), cloud->GetAOESphere().Radius);
            } else {
                addFootCandidate(group->getPosition(), group->getRadius());
            }
        }
    }
    // Has to come last, since the snapped foot can be chosen only once all candidates are merged.
    settleFeet(wasSnapped);
}

void Movepad::settleFeet(bool wasSnapped)
{
    Data& d = *m_data;
    findSnappedFoot();
    // Reacts only to the change from no foot to a foot; passing straight from one foot to another
    // stays silent. The play counter goes up even when there is no sound manager or the patch is
    // not valid.
    if (!wasSnapped && d.snappedFoot.radius != 0.0f) {
        ++m_highlightPlays;
        SoundManager* sound = SoundManager::i();
        if (sound != nullptr && d.highlightSound.isValid()) {
            void (*noCallback)(long) = nullptr;
            sound->PlayPatch(d.highlightSound, -1, noCallback, -1L, 0.0f);
        }
    }
}

// Advances the scale effect by the elapsed time, so it belongs to one call per frame. Lines go
// into a batch that stays open over nearly the whole body, the fill uses a second batch inside it,
// and the readout follows once both are closed. When the disc is off, drawing goes on just until
// the shrinking effect has ended.
void Movepad::draw(const Selection&, bool)
{
    Data& d = *m_data;
    const MovepadSettings& settings = MovepadSettings::shared();
    // The inner disc's appearing and disappearing.
    if (d.mode == Mode_Off && d.scaleState != Scale_Shrinking)
        return;
    const float dt = taskDeltaTimeElapsed();
    if (d.scaleState == Scale_Shrinking) {
        const float time = settings.scaleDownTime;
        if (time == 0.0f) {
            d.scale = 1.0f;
            d.scaleState = Scale_Steady;
        } else {
            d.scaleTimer += dt;
            if (d.scaleTimer >= time) {
                d.scaleTimer = time;
                d.scaleState = Scale_Steady;
            }
            // Runs from -1 to 0, not from 1 to 0: with a time of 0.2 and the timer at 0.05 it is
            // -0.75. The negative radius gives a circle of the same size with its points on the
            // opposite side, so code reading innerRadius must expect the sign.
            d.scale = (d.scaleTimer - time) / time;
        }
    } else if (d.scaleState == Scale_Growing) {
        const float time = settings.scaleUpTime;
        // A time of zero shows the disc at full size at once and avoids the division below.
        if (time == 0.0f) {
            d.scale = 1.0f;
            d.scaleState = Scale_Steady;
        } else {
            d.scaleTimer += dt;
            if (d.scaleTimer >= time) {
                d.scaleTimer = time;
                d.scaleState = Scale_Steady;
            }
            d.scale = d.scaleTimer / time;
        }
    } else {
        d.scale = 1.0f;
    }
    m_renderer->ensureSurfaces();
    GFX_batchGeoStart(BATCH_Lines, m_renderer->m_lines);
    GFX_batchGeoAutoSubviews(BATCH_Lines, true, 3);
    // A command outside the colour table falls back to the colours of type 0, which keeps the
    // index in range.
    const int32_t command = d.command >= 0 && d.command < MovepadSettings::kOrderTypes ? d.command : 0;
    const MovepadSettings::Colours& colours = settings.colours[command];
    const float eyeDistance = (Camera::m_primaryCam.eye - d.origin).length();
    // With separate discs the ring grows with the camera's distance and so keeps about the same
    // size on screen; otherwise it passes through the plane point.
    const float radius = settings.separateDiscs ? 0.75f * eyeDistance : PadHorizontalDistance(d.origin, d.planePoint);
    d.innerRadius = radius * d.scale;
    const vector4 inner = PadHalfAlpha(colours.inner, !d.focused);
    pieDrawCircleInXZ(d.origin, d.innerRadius, settings.piePieces, inner);
    // Four spokes from the centre, drawn for the disc shape only; the box draws its own edges
    // further down.
    if (d.shape == Shape_Disc) {
        const float r = d.innerRadius;
        PadLine(d.origin, inner, d.origin + vector3(r, 0.0f, 0.0f), inner);
        PadLine(d.origin, inner, d.origin - vector3(r, 0.0f, 0.0f), inner);
        PadLine(d.origin, inner, d.origin + vector3(0.0f, 0.0f, r), inner);
        PadLine(d.origin, inner, d.origin - vector3(0.0f, 0.0f, r), inner);
    }
    const bool on = d.mode == Mode_On;
    const vector4 destColour = d.invalidDestination ? settings.invalidDestinationColour : settings.moveToDiscColour;
    const vector4 planarColour =
        d.invalidDestination ? settings.invalidDestinationColour : settings.moveToPlanarDiscColour;
    if (on) {
        // Gathered before anything below uses the feet, so the snapped foot matches this frame's
        // list.
        gatherFeet();
        for (const Data::FootInfo& foot : d.feet) {
            // The snapped foot is a copy of a list entry, so it is recognised by comparing
            // positions, which are exactly equal for that entry.
            const bool snapped = d.snappedFoot.radius != 0.0f && foot.position == d.snappedFoot.position;
            const vector4 base = snapped ? planarColour : settings.shipOnPlaneColour;
            const vector4 circle(base.x * foot.fade, base.y * foot.fade, base.z * foot.fade, base.w * foot.fade);
            // The foot's circle lies on the disc's plane, and a line joins it to the object
            // itself.
            const vector3 onPlane(foot.position.x, d.origin.y, foot.position.z);
            pieDrawCircleInXZ(onPlane, foot.radius, settings.piePieces, circle);
            vector4 top = snapped ? destColour : settings.shipOnPlaneColour;
            top.w *= foot.fade;
            PadLine(foot.position, top, onPlane, base);
        }
        if (d.focused) {
            // The circle takes the largest radius in the selection, never less than 5 before the
            // screen bounds are applied.
            float worldSize = kPadSmallestDestinationSize;
            for (Ent* ent : d.selection)
                worldSize = std::max(worldSize, pieFindMaxEntRadius(ent));
            float r = worldSize;
            int segments = settings.piePieces;
            pieScreenSizeOfCircleComputeMinMax(d.planePoint, settings.circleSizeMin, settings.circleSizeMax, worldSize,
                                               r, segments);
            // Within one unit of the plane the destination counts as lying on it and gets one
            // circle and one line. A box never takes the raised form, as its height shows in its
            // faces.
            const bool raised = (d.height > 1.0f || d.height < -1.0f) && d.shape == Shape_Disc;
            pieDrawCircleInXZ(d.planePoint, r, segments, raised ? planarColour : destColour);
            vector3 planeRim;
            // Lines end at the side of the circle facing the origin, so they do not cross its
            // inside.
            pieDetermineDiscConnectionInXZ(d.origin, d.planePoint, r, planeRim);
            if (!raised) {
                PadLine(d.origin, destColour, planeRim, destColour);
            } else {
                pieDrawCircleInXZ(d.destination, r, segments, destColour);
                vector3 destRim;
                pieDetermineDiscConnectionInXZ(d.origin, d.destination, r, destRim);
                // A raised destination gets three lines: origin to the circle on the plane, origin
                // to the circle at the destination, and one between the two circles that shows the
                // height.
                PadLine(d.origin, planarColour, planeRim, planarColour);
                PadLine(d.origin, destColour, destRim, destColour);
                PadLine(planeRim, planarColour, destRim, destColour);
            }
        }
        GFX_batchGeoStart(BATCH_Triangles, m_renderer->m_fill);
        GFX_batchGeoAutoSubviews(BATCH_Triangles, true, 3);
        const vector4 range = PadHalfAlpha(colours.range, !d.focused);
        if (d.shape == Shape_Disc) {
            pieDrawCircleInXZFill(d.origin, d.innerRadius, settings.piePieces, range);
        } else {
            // The box is centred on the origin and the angle shares the horizontal distance
            // between its sides. With the destination 100 away and an angle of 30 degrees it is
            // about 173 long and 100 wide, so its upright edges stay 100 from the centre at any
            // angle. It reaches as far below the origin as the destination lies above it.
            vector3 dir(d.destination.x - d.origin.x, 0.0f, d.destination.z - d.origin.z);
            vector3 perpendicular(-dir.z, 0.0f, dir.x);
            const float theta = d.boxAngle * (kPadTwoPi / 360.0f);
            const float h = d.destination.y - d.origin.y;
            const vector3 e1 = dir * (2.0f * std::cos(theta)), e2(0.0f, 2.0f * h, 0.0f),
                          e3 = perpendicular * (2.0f * std::sin(theta));
            vector3 corners[8];
            for (int i = 0; i < 8; ++i) {
                // Starts at the lowest corner of the three edge vectors; the bits of the number
                // then add edges, so corner 5 has the first and third. Corner 3 is the point
                // getBoxCorner returns.
                corners[i] = d.origin - (e1 + e2 + e3) * 0.5f;
                if (i & 1)
                    corners[i] += e1;
                if (i & 2)
                    corners[i] += e2;
                if (i & 4)
                    corners[i] += e3;
            }
            // Two triangles for each of the six sides, using the bit numbering of the corners;
            // changing that numbering breaks both this table and the edge table.
            static const unsigned short kFaces[36] = {0, 1, 2, 1, 3, 2, 4, 6, 5, 6, 7, 5, 0, 4, 1, 4, 5, 1,
                                                      2, 3, 6, 3, 7, 6, 4, 0, 6, 0, 2, 6, 1, 5, 3, 5, 7, 3};
            unsigned short* indices = nullptr;
            // If the batch has no room the faces are left out, but the edges are still drawn.
            if (batchVertex* v = GFX_batchGeoReserve(BATCH_Triangles, 8, 36, &indices); v != nullptr && indices) {
                for (int i = 0; i < 8; ++i) {
                    v[i].pos[0] = corners[i].x;
                    v[i].pos[1] = corners[i].y;
                    v[i].pos[2] = corners[i].z;
                    v[i].pos[3] = 1.0f;
                    PadColour(v[i], range);
                }
                std::memcpy(indices, kFaces, sizeof kFaces);
                GFX_batchGeoClaim(BATCH_Triangles, 8, 36);
            }
            // Twelve pairs of corners whose numbers differ in a single bit, which are exactly the
            // box's edges.
            static const int kEdges[24] = {0, 1, 1, 3, 3, 2, 2, 0, 4, 5, 5, 7, 7, 6, 6, 4, 0, 4, 1, 5, 2, 6, 3, 7};
            for (int i = 0; i < 24; i += 2)
                PadLine(corners[kEdges[i]], inner, corners[kEdges[i + 1]], inner);
        }
        GFX_batchGeoEnd(BATCH_Triangles);
    }
    // The lines batch can close only here, because the box edges are added to it while the fill
    // batch is open.
    GFX_batchGeoEnd(BATCH_Lines);
    if (on && d.focused) {
        const std::string text = readoutText();
        DebugRender::Text3D record;
        record.position = d.destination;
        record.setText(text.c_str());
        record.colour = kPadReadoutColour;
        // The number of lines after the first: 2 when both the angle and the cost are shown, 0 for
        // the distance alone.
        record.lineOffset = static_cast<int32_t>(std::count(text.begin(), text.end(), '\n'));
        DebugRender::Draw(record);
    }
}
