/*
 * Turns one camera and the renderer's list of sub-views into view records and renderer matrices,
 * and answers picking and visibility queries from those records. updateSubviews() reads the
 * camera's view, rotation, window and clip distances, so they must be up to date first. It fills
 * the primary record, then a record and the matrix slots of the sub-views, then the outputs, and
 * last stores the totals in the primary record. CameraInfo::build() derives the axes, eye and
 * frustum from a record's matrices. The static queries loop up to the stored record total, so they
 * find nothing before the first updateSubviews().
 */
#include "Source/Camera/Camera.h"

#include <algorithm>

#include "Source/Camera/CameraUtil.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxNamedData.h"

CameraInfo Camera::m_primaryCam;
CameraInfo Camera::m_subviewInfos[Camera::kMaxSubviews];
CameraInfo Camera::m_outputInfos[Camera::kMaxOutputs];
int32_t Camera::m_subviewCur = -1;
int32_t Camera::m_outputCur = -1;

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.295776f;

// Renderer parameters, named once at start.
const unsigned kParamMinFOV = GFX_identGenStr("Param_MinFOV", true);
const unsigned kParamVertFOV = GFX_identGenStr("Param_VertFOV", true);
const unsigned kParamBackFOV = GFX_identGenStr("Param_BackFOV", true);
const unsigned kParamActiveFarClip = GFX_identGenStr("Param_Active_FarClip", true);
const unsigned kParamActiveNearClip = GFX_identGenStr("Param_Active_NearClip", true);
// The head-mounted display's inputs of each eye: orientation, offset and eye extents.
struct EyeInputs {
    unsigned orient;
    unsigned offset;
    unsigned eye;
};
// Index 0 is the left eye and 1 the right, the same numbers as CameraInfo::vrEye.
const EyeInputs kEyeInputs[2] = {
    {GFX_identGenStr("VR_Input_HeadOrientL", true), GFX_identGenStr("VR_Input_HeadOffsetL", true),
     GFX_identGenStr("VR_Input_HeadEyeL", true)},
    {GFX_identGenStr("VR_Input_HeadOrientR", true), GFX_identGenStr("VR_Input_HeadOffsetR", true),
     GFX_identGenStr("VR_Input_HeadEyeR", true)},
};
const unsigned kHeadOrientL = kEyeInputs[0].orient;

// The option "facetAutoFOV", read while it is below 0.5.
float s_facetAutoFOV = -1.0f;

// Sub-view matrix slots.
enum : int {
    kSlotProjection = 1,
    kSlotView = 2,
    kSlotPrevView = 4,
    kSlotPrevProjection = 5,
    kSlotBackView = 6,
    kSlotBackProjection = 7,
};

// Takes its argument by value, so the caller's matrix stays as it was.
matrix4 Transposed(matrix4 m)
{
    m.Transpose();
    return m;
}

// The identity with -t in the translation row.
matrix4 Translation(const vector3& t)
{
    matrix4 m = matrix4::ident;
    m.m[12] = -t.x;
    m.m[13] = -t.y;
    m.m[14] = -t.z;
    return m;
}

// matrix3::MakeRotateY(a) with row and column 3 = 0, 0, 0, 1.
matrix4 RotateY4(float a)
{
    matrix3 r;
    r.MakeRotateY(a);
    return matrix4(r.m[0], r.m[1], r.m[2], 0.0f, r.m[3], r.m[4], r.m[5], 0.0f, r.m[6], r.m[7], r.m[8], 0.0f,
                   0.0f, 0.0f, 0.0f, 1.0f);
}

void CopySlot(int global, int fromSlot, int toSlot)
{
    matrix4 m;
    GFX_subviewsGetMatrix(global, fromSlot, &m);
    GFX_subviewsSetMatrix(global, toSlot, m);
}

// The fields every view record takes from the frame.
void FillView(CameraInfo& r, float nearClip, float farClip, float aspect, const matrix4& view, const matrix4& projection,
              float fov)
{
    r.nearClip = nearClip;
    r.farClip = farClip;
    r.aspect = aspect;
    r.view = view;
    r.projection = projection;
    r.verticalFOV = fov;
}

vector3 UnitOrDefault(const vector3& d)
{
    const float len = d.length();
    // The negated comparison also sends a NaN length to the default direction.
    if (!(len > 0.0f))
        return vector3(0.0f, 0.0f, 1.0f);
    return d / len;
}

}  // namespace

void CameraInfo::build()
{
    tanHalfFOV = fmTan(verticalFOV * kDegToRad * 0.5f);
    // A zero tangent or near distance gives 1 here, so no infinity enters the record.
    invTanHalfFOV = tanHalfFOV == 0.0f ? 1.0f : 1.0f / tanHalfFOV;
    invNearClip = nearClip == 0.0f ? 1.0f : 1.0f / nearClip;
    inverseView = view;
    inverseView.Invert();
    eye = vector3(inverseView.m[12], inverseView.m[13], inverseView.m[14]);
    right = vector3(view.m[0], view.m[4], view.m[8]);
    up = vector3(view.m[1], view.m[5], view.m[9]);
    const vector3 column2(view.m[2], view.m[6], view.m[10]);
    direction = -column2;
    // Column 2 points backwards, so subtracting it moves forward to the near plane: an eye at the
    // origin with column 2 = (0, 0, 1) and a near distance of 3 gives (0, 0, -3).
    nearCentre = eye - column2 * nearClip;
    if (fovExtents[0] == -1.0f)
        frustum.setFromMatrix(projection);
    else
        frustum.setFromFOVs(nearClip, fovExtents[0], fovExtents[1], fovExtents[2], fovExtents[3]);
    // The axes and eye must be set by now: a frustum made from the projection or the slopes knows
    // nothing of the camera's placement.
    frustum.transform(direction, up, right, eye);
}

void Camera::updateSubviews(bool resetHistory)
{
    // The primary view.
    float fov = getVerticalFOV();
    const int n = GFX_subviewsApplyMask(SUBVIEW_Scene);
    int facetLimit = -1;
    for (int i = 0; i < n; ++i)
        facetLimit = std::max(facetLimit, GFX_subviewsGetFacet(GFX_subviewsGetGlobalIndex(i), nullptr));
    // The limit starts at -1, so without sub-views the count is 0 and the block below is skipped.
    const int facets = facetLimit + 1;
    if (facets > 0) {
        // The option is read again on each call that has facets while the value is below 0.5. A
        // value from 0.5 to 1 ends the reading but leaves the automatic angle off.
        if (s_facetAutoFOV < 0.5f) {
            CmdLine::Get("facetAutoFOV", s_facetAutoFOV);
            s_facetAutoFOV = std::clamp(s_facetAutoFOV, 0.0f, 360.0f);
        }
        if (s_facetAutoFOV > 1.0f) {
            displayRect whole{};
            GFX_displayGetViewport(&whole);
            // The option's angle is shared equally by the facets and converted to a vertical
            // angle, which can only narrow fov. Three facets on 5760 x 1080 with the option at 180
            // get 60 degrees each: a = 1.778, t = 0.577, and the vertical angle is about 36
            // degrees.
            const float a = (static_cast<float>(whole.width) / static_cast<float>(facets)) / static_cast<float>(whole.height);
            const float t = fmTan(s_facetAutoFOV * kDegToRad * 0.5f / static_cast<float>(facets));
            fov = std::min(fov, 2.0f * fmATan(t / a) * kRadToDeg);
        }
    }
    GFX_paramSet(kParamVertFOV, fov);
    const float nearA = GFX_paramGet(kParamActiveNearClip, 3.0f);
    const float farA = GFX_paramGet(kParamActiveFarClip, 50000.0f);

    // The transpose of a pure rotation is its inverse. The left eye's orientation serves the
    // primary view and the sub-views that are no eye.
    const matrix4 head = Transposed(GFX_vrGetMatrix(kHeadOrientL));
    const matrix4 view0 = m_view * head;
    const matrix4 back0 = m_viewRotation * head;

    const float aspect0 = GFX_displayGetViewportAspect();
    matrix4 projection0 = matrix4::ident;
    GFX_matrixGenPerspectiveWindow(projection0, fov, aspect0, nearA, farA, m_window);

    const float tanHalf = fmTan(0.5f * fov * kDegToRad);
    // Starts as the smaller of the horizontal and vertical angles. For fov 70 and aspect 0.5 the
    // horizontal one is about 38.6 degrees and wins.
    float minFOV = std::min(2.0f * fmATan(aspect0 * tanHalf) * kRadToDeg, fov);

    CameraInfo& primary = m_primaryCam;
    int32_t viewsFilled = 0, outputs = 0, records = 0, facetTotal = 0, eyes = 0;

    primary.viewport = m_window;
    FillView(primary, nearA, farA, aspect0, view0, projection0, fov);
    std::fill(primary.fovExtents, primary.fovExtents + 4, -1.0f);

    // The back view's angle follows fov in proportion, with 70 as the neutral value: at the
    // default of 55, a fov of 35 gives 27.5. Its clip distances are fixed and do not follow the
    // active ones.
    const float backFOV = fov / 70.0f * GFX_paramGet(kParamBackFOV, 55.0f);
    matrix4 backProjection0 = matrix4::ident;
    GFX_matrixGenPerspectiveWindow(backProjection0, backFOV, aspect0, 2.0f, 5000.0f, m_window);
    primary.backFOV = backFOV;
    primary.backView = back0;
    primary.backProjection = backProjection0;

    // The sub-views of the scene, in the renderer's order.
    for (int i = 0; i < n && i < kMaxSubviews; ++i) {
        const int g = GFX_subviewsGetGlobalIndex(i);
        if (g < 0)
            continue;
        CameraInfo& R = m_subviewInfos[i];
        R.globalIndex = g;
        ++records;

        const int mask = GFX_subviewsGetMask(g);
        // Records are reused from call to call, so the extents and eye number are reset; otherwise
        // a record that once held an eye would still pass for one.
        std::fill(R.fovExtents, R.fovExtents + 4, -1.0f);
        R.vrEye = -1;
        matrix4 orient = head, offset = head;
        // The right eye is tested after the left, so it wins when both bits are set.
        const int32_t eyeBits[2] = {SUBVIEW_LeftEye, SUBVIEW_RightEye};
        for (int e = 0; e < 2; ++e) {
            if (!(mask & eyeBits[e]))
                continue;
            R.vrEye = e;
            orient = GFX_vrGetMatrix(kEyeInputs[e].orient);
            offset = GFX_vrGetMatrix(kEyeInputs[e].offset);
            const matrix4 eye = GFX_vrGetMatrix(kEyeInputs[e].eye);
            // The last row of this matrix carries the four slopes. They replace the -1 marker, so
            // build() takes the frustum from them and not from the projection.
            std::copy(eye.m + 12, eye.m + 16, R.fovExtents);
        }
        const bool isEye = R.vrEye >= 0;
        if (isEye) {
            // Translation() negates t and the transposed orientation undoes the turn, so points
            // are first shifted by -t and then rotated. The product is the inverse of the eye's
            // pose.
            const vector3 t(offset.m[12], offset.m[13], offset.m[14]);
            orient.Transpose();
            offset = Translation(t) * orient;
        }

        float facetValue = 0.0f;
        R.facet = GFX_subviewsGetFacet(g, &facetValue);
        displayRect rect{};
        GFX_subviewsGetViewport(g, &rect, &R.viewport);
        R.pixelRect = rect;
        R.output = GFX_subviewsGetOutput(g);

        // The view slot still holds the matrix of the previous call, so it has to be saved before
        // the new one is written further down.
        if (!resetHistory) {
            CopySlot(g, kSlotProjection, kSlotPrevProjection);
            CopySlot(g, kSlotView, kSlotPrevView);
        }

        const float aspect = rect.height == 0 ? 1.0f : static_cast<float>(rect.width) / static_cast<float>(rect.height);
        const float hfov = 2.0f * fmATan(tanHalf * aspect);
        const bool isFacet = (mask & SUBVIEW_Facet) != 0;
        // Facets do not lower the minimum, since each shows only a slice of the whole angle.
        if (!isFacet)
            minFOV = std::min(minFOV, hfov * kRadToDeg);

        matrix4 P = matrix4::ident;
        if (!isEye) {
            GFX_matrixGenPerspectiveWindow(P, fov, aspect, m_nearClip, m_farClip, m_window);
            GFX_subviewsSetMatrix(g, kSlotProjection, P);
        } else {
            // An eye's projection is read and never generated here, so its slot must be filled
            // before this call. The same holds for its back projection below.
            GFX_subviewsGetMatrix(g, kSlotProjection, &P);
        }

        matrix4 V = m_view * offset;
        matrix4 B = m_viewRotation * orient;
        if (isFacet) {
            // Each facet is turned about y by its own horizontal angle times its facet value, so
            // facets whose values differ by 1 meet edge to edge: at 60 degrees, values of -1, 0
            // and 1 turn by -60, 0 and 60. The back view has a different angle of view and
            // therefore a different turn.
            const float backHalf = fmTan(0.5f * backFOV * kDegToRad);
            B = B * Transposed(RotateY4(2.0f * fmATan(backHalf * aspect) * facetValue));
            V = V * Transposed(RotateY4(hfov * facetValue));
            ++facetTotal;
        }

        matrix4 BP = matrix4::ident;
        if (!isEye) {
            GFX_matrixGenPerspectiveWindow(BP, backFOV, aspect, 2.0f, 5000.0f, m_window);
            GFX_subviewsSetMatrix(g, kSlotBackProjection, BP);
        } else {
            GFX_subviewsGetMatrix(g, kSlotBackProjection, &BP);
        }
        GFX_subviewsSetMatrix(g, kSlotBackView, B);
        R.backFOV = backFOV;
        R.backView = B;
        R.backProjection = BP;
        if (isEye)
            ++eyes;

        GFX_subviewsSetMatrix(g, kSlotView, V);
        // Must follow the writes of both current slots, so that the previous matrices equal the
        // new ones.
        if (resetHistory) {
            CopySlot(g, kSlotProjection, kSlotPrevProjection);
            CopySlot(g, kSlotView, kSlotPrevView);
        }

        R.ordinal = viewsFilled;
        R.maskBit = 1 << viewsFilled;
        ++viewsFilled;
        FillView(R, nearA, farA, aspect, V, P, fov);
        R.build();

        // The range check protects the array index. When several sub-views share an output, the
        // last one's eye remains.
        if (R.output >= 0 && R.output < kMaxOutputs)
            m_outputInfos[R.output].eye = R.eye;
    }

    // The outputs.
    const int k = GFX_outputsGetCount();
    for (int j = 0; j < k && j < kMaxOutputs; ++j) {
        CameraInfo& o = m_outputInfos[j];
        o.output = j;
        GFX_outputsGetViewport(j, &o.pixelRect, &o.viewport);
    }
    // This is the renderer's full count, which may exceed the kMaxOutputs records filled above, so
    // a loop over it needs its own bound.
    outputs = k;

    GFX_paramSet(kParamMinFOV, minFOV);
    // Three filled views have the bits 1, 2 and 4, which make 7. The limit of 24 sub-views keeps
    // the shift within 32 bits.
    primary.maskBit = (1 << viewsFilled) - 1;
    primary.ordinal = viewsFilled;
    primary.output = outputs;
    primary.globalIndex = records;
    primary.facet = facetTotal;
    primary.vrEye = eyes;
    primary.build();

    static const unsigned cameraInfoId = GFX_identGenStr("cameraInfo", false);
    const float values[4] = {primary.eye.x, primary.eye.y, primary.eye.z, static_cast<float>(facetTotal)};
    GFX_globalSetDataSingle(cameraInfoId, DT_Float, values, 16);

    m_subviewCur = -1;
    m_outputCur = -1;
}

int Camera::calcNearView(const vector3& p, int)
{
    int best = -1;
    float bestDistance = 0.0f;
    for (int i = 0; i < m_primaryCam.globalIndex && i < kMaxSubviews; ++i) {
        // Squared lengths sort in the same order as lengths, so no square root is needed.
        const float d = (m_subviewInfos[i].nearCentre - p).lengthSquared();
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

vector3 Camera::calcViewRay(float x, float y, int)
{
    int best = -1;
    float bestDistance = 0.0f;
    for (int i = 0; i < m_primaryCam.globalIndex && i < kMaxSubviews; ++i) {
        const vector4& v = m_subviewInfos[i].viewport;
        // The viewport holds left, right, bottom, top in x, y, z, w, so x + y and z + w give the
        // centre. The nearest centre wins even if the point lies outside that viewport.
        const float dx = (v.x + v.y) / 2.0f - x;
        const float dy = (v.z + v.w) / 2.0f - y;
        const float d = dx * dx + dy * dy;
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    if (best < 0)
        return vector3(0.0f, 0.0f, 1.0f);
    const CameraInfo& R = m_subviewInfos[best];
    const float u = (x - R.viewport.x) / (R.viewport.y - R.viewport.x);
    const float v = (y - R.viewport.z) / (R.viewport.w - R.viewport.z);
    // The picture is taken as 1 unit high, which places it 0.5 / tan(half angle) in front of the
    // eye. At 90 degrees the top centre (u = 0.5, v = 1) goes 0.5 up and 0.5 forward, which is 45
    // degrees.
    const vector3 d = R.right * ((u - 0.5f) * R.aspect) + R.up * (v - 0.5f) + R.direction * (0.5f * R.invTanHalfFOV);
    return UnitOrDefault(d);
}

bool Camera::calcInFrustums(const vector3& centre, float radius)
{
    // Without sub-views the answer is false.
    for (int i = 0; i < m_primaryCam.globalIndex && i < kMaxSubviews; ++i) {
        if (m_subviewInfos[i].frustum.isSphereInside(centre, radius))
            return true;
    }
    return false;
}
