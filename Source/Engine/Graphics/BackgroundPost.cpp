// The sky's per-frame post-processing values: depth of field, motion blur, god rays from the sun
// and bloom, handed to the rendering core's filters; and the parallax offset of the post pass.
#include <algorithm>
#include <cmath>
#include <memory>

#include "Source/Camera/Camera.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/gameRender.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxEnv.h"
#include "Source/Render/GL/gfxFilter.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxNamedData.h"

namespace {

// The parameter sets below keep raw pointers into the single instance of this struct, so its
// values are changed in place. A grSource[3] of -1 is what setupFilters writes when there are no
// god rays.
struct CameraPost {
    float motionInfo[4] = {0, 0, 0, 0};
    float dofLens[4] = {0, 0, 0, 0};
    float dofConfig[4] = {1.0f, 0.75f, 0, 0};
    float dofBlend = 0.0f;
    float nearFactor = 0.75f;
    float farFactor = 1.25f;
    float grSource[4] = {0, 0, 0, -1};
    float grScale[4] = {0, 0, 0, 0};
    float grMotion[4] = {0, 0, 0, 0};
    float grShape[4] = {0, 0, 0, 0};
    float bloomLumi[3] = {0, 0, 0};
    float bloomIn[3] = {0, 0, 0};
    float bloomOut[4] = {0, 0, 0, 0};
};
CameraPost cameraPostWS;

// The camera as setupFilters last saw it, used for movement and turn between frames. While
// BTG_HasCam is false it is out of date, and updateFilters replaces it with the current camera.
CameraInfo BTG_LastCam;
bool BTG_HasCam = false;

struct ParamSet {
    uint32_t filter = 0;
    // What the filter is handed, and the records themselves: the sets live to the end of the
    // process and free their records with them.
    std::vector<namedData*> values;
    std::vector<std::unique_ptr<namedData>> owned;
};

// Builds one filter's parameter list from names, addresses and byte sizes. The records sit on the
// heap, so the pointers in values stay valid when the set is moved to its caller. The addressed
// floats must outlive the set.
ParamSet MakeSet(const char* filter, std::initializer_list<std::pair<const char*, std::pair<void*, int>>> values)
{
    ParamSet set;
    set.filter = GFX_identGenStr(filter, false);
    for (const auto& [name, field] : values) {
        set.owned.push_back(std::make_unique<namedData>());
        namedData* value = set.owned.back().get();
        value->identifier = GFX_identGenStr(name, false);
        value->data = field.first;
        value->size = field.second;
        value->type = DT_Float;
        set.values.push_back(value);
    }
    GFX_namedDataSetSort(&set.values);
    return set;
}

ParamSet& DofSet()
{
    // Built on the first call and kept, so later frames only change the floats behind the
    // pointers. Sizes are in bytes: 16 is four floats, and the 12 used for bloom is three.
    static ParamSet set = MakeSet("FILTER_DoF", {{"DOF_Lens", {cameraPostWS.dofLens, 16}},
                                                 {"DOF_Config", {cameraPostWS.dofConfig, 16}}});
    return set;
}
ParamSet& MotionSet()
{
    static ParamSet set = MakeSet("FILTER_MotionBlur", {{"MotionInfo", {cameraPostWS.motionInfo, 16}}});
    return set;
}
ParamSet& GodRaySet()
{
    static ParamSet set = MakeSet("FILTER_GodRays", {{"GR_Source", {cameraPostWS.grSource, 16}},
                                                     {"GR_Scale", {cameraPostWS.grScale, 16}},
                                                     {"GR_Motion", {cameraPostWS.grMotion, 16}},
                                                     {"GR_Shape", {cameraPostWS.grShape, 16}}});
    return set;
}
ParamSet& BloomParams()
{
    static ParamSet set = MakeSet("FILTER_Bloom", {{"ConfigLumi", {cameraPostWS.bloomLumi, 12}},
                                                   {"ConfigIn", {cameraPostWS.bloomIn, 12}},
                                                   {"ConfigOut", {cameraPostWS.bloomOut, 16}}});
    return set;
}

void Hand(ParamSet& set) { GFX_filterSetParams(set.filter, &set.values); }

int EnvEntry(const char* name, bool statically)
{
    const unsigned id = GFX_identGenStr(name, true);
    return statically ? GFX_envGetEntryStatic(id) : GFX_envGetEntry(id);
}

vector3 UnitOr(const vector3& v, const vector3& fallback)
{
    const float length = std::sqrt(dot(v, v));
    return length > 0.0f ? v * (1.0f / length) : fallback;
}

// The cinematics' depth of field (installed by the cinematics; none: no cinematic gives one).
bool (*gCameraDOF)(float& amount, float& distance) = nullptr;

bool CameraCut() { return g_pCameraCommand != nullptr && g_pCameraCommand->m_cameraCut; }

float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

}  // namespace

void BackgroundSetCameraDOFSource(bool (*source)(float& amount, float& distance)) { gCameraDOF = source; }

// ---- Pure parts ---------------------------------------------------------------------------------

vector4 BackgroundPost::DofLens(float distance)
{
    // f runs from 0 at distance 50 to 1 at 2000 and blends the last two lens values. Distance 1025
    // gives f = 0.5 and the lens (768.75, 1281.25, 19, 12.25).
    const float f = Clamp01((distance - 50.0f) / 1950.0f);
    return vector4(0.75f * distance, 1.25f * distance, 35.0f * f + 3.0f * (1.0f - f), 22.0f * f + 2.5f * (1.0f - f));
}

float BackgroundPost::DofBlend(float blend, float dt, bool cinematic, float cinematicAmount, bool active, bool sensors)
{
    // A cinematic sets the blend directly, without easing, unless the sensors view is on.
    if (cinematic && !sensors)
        return Clamp01(cinematicAmount);
    const float start = cinematic ? cinematicAmount : blend;
    // Outside a cinematic the blend rises from 0 to 1 in two thirds of a second and falls back in
    // one third.
    return Clamp01(start + dt * (active && !sensors ? 1.5f : -3.0f));
}

float BackgroundPost::MotionBlur(float c, float dt)
{
    // The negated tests also return 0 for NaN input. A cosine of 0.9999 or more, a turn under
    // about 0.8 degrees, counts as no turn.
    if (!(dt > 0.0f) || !(c < 0.9999f))
        return 0.0f;
    const float angle = std::acos(std::max(-1.0f, c));
    // Works on the turning speed in degrees per second: none up to 90, full from 270. A turn of 3
    // degrees in 1/60 s is 180 degrees per second and gives 0.5.
    return Clamp01(((angle / dt) * 57.295776f - 90.0f) / 180.0f);
}

bool BackgroundPost::GodRayShape(float a, float scaleSetting, float density, float exposure, float falloff, int basis,
                                 float deviceWidth, vector4& shape)
{
    // s is the ray length factor. With a = 0.25, scaleSetting 100 and density 0.45 it is 0.5 *
    // 0.45 = 0.225; a width of 1920 and basis 100 then give 21.6, cut to 21 samples.
    float s = std::sqrt(std::max(0.0f, a)) * 0.01f * scaleSetting;
    if (s <= 0.0f)
        s = 1.0f;
    s = Clamp01(s * density);
    const int samples = static_cast<int>((deviceWidth / 2000.0f) * static_cast<float>(basis > 0 ? basis : 100) * s);
    // With four samples or fewer shape is left untouched, and setupFilters turns the rays off.
    if (samples <= 4)
        return false;
    const float n = static_cast<float>(samples);
    // q is the n-th root of falloff, so n steps of q multiply up to falloff whatever the sample
    // count. Dividing exposure by the sum of the weights 1, q, q^2 and so on keeps the total
    // brightness equal to exposure when n changes.
    const float q = std::pow(falloff, 1.0f / n);
    float series = 0.0f, term = 1.0f;
    for (int i = 0; i < samples; ++i) {
        series += term;
        term *= q;
    }
    shape = vector4(n, s / n, q, exposure / series);
    return true;
}

float BackgroundPost::BloomWeight(const Background::BloomNode* nodes, int count, const vector3& forward)
{
    float largest = 0.0f, smallest = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Background::BloomNode& node = nodes[i];
        const float span = node.faceOut - node.faceIn;
        // Equal faceIn and faceOut would divide by zero, so such a node is skipped.
        if (span == 0.0f)
            continue;
        // t goes from 0 at faceIn to 1 at faceOut. With the defaults 1 and -1, looking straight at
        // the node gives t = 0 and bloomIn, looking sideways gives 0.5, and looking away gives 1
        // and bloomOut.
        const float t = (dot(node.direction, forward) - node.faceIn) / span;
        if (!(t >= 0.0f && t <= 1.0f))
            continue;
        const float v = (1.0f - t) * node.bloomIn + t * node.bloomOut;
        // Nodes do not add up: the strongest positive value and the strongest negative one are
        // kept and summed. Values 0.6, 0.4 and -0.3 give 0.3.
        if (v < 0.0f)
            smallest = std::min(smallest, v);
        else
            largest = std::max(largest, v);
    }
    const float u = largest + smallest;
    return u > 1.0f ? 1.0f : std::max(0.0f, u);
}

vector3 BackgroundPost::PostOffset(Background::Data& d, const vector3& movement, const vector3& eye)
{
    vector3 offset(0, 0, 0);
    const float R = d.deltaRadius;
    if (R > 0.0f) {
        // The scaled movement accumulates in the sky's data from frame to frame, and its length is
        // held to deltaRadius, so the extra shift stays bounded however far the camera travels.
        d.delta = d.delta + vector3(movement.x * d.deltaScale.x, movement.y * d.deltaScale.y, movement.z * d.deltaScale.z);
        float length = std::sqrt(dot(d.delta, d.delta));
        if (length > R) {
            d.delta = d.delta * (R / length);
            length = R;
        }
        const float p = d.deltaCurve;
        // Reshapes the length of delta but keeps its direction. A curve of 1 leaves delta as it
        // is; with curve 2 and R = 10, A is 140, and a length of 5 gives B = 45 and an offset
        // about 6.8 long. The test below avoids dividing by a zero length or a zero A.
        const float A = std::pow(R + p, p) - p * p;
        const float B = std::pow(R + p - length, p) - p * p;
        if (length > 0.0f && A != 0.0f)
            offset = d.delta * ((1.0f - B / A) * R / length);
    }
    return vector3(eye.x * d.globalScale.x, eye.y * d.globalScale.y, eye.z * d.globalScale.z) + offset;
}

// ---- The frame ----------------------------------------------------------------------------------

vector4 HELP_CalcInfPos(const vector3& dir, int& subview)
{
    subview = -1;
    const int count = std::min(Camera::m_primaryCam.globalIndex, Camera::kMaxSubviews);
    const vector3 unit = UnitOr(dir, vector3(0, 0, 1));
    // Lies below any cosine, so the first subview is accepted even when it faces away from the
    // direction.
    float best = -10.0f;
    for (int i = 0; i < count; ++i) {
        const float d = dot(Camera::m_subviewInfos[i].direction, unit);
        if (d > best) {
            best = d;
            subview = i;
        }
    }
    if (subview < 0)
        return vector4(0, 0, 0, 0);
    // A direction at infinity: the view without its translation (the sky's own matrices), or the
    // point would sit at the world's origin.
    const CameraInfo& view = Camera::m_subviewInfos[subview];
    const vector4 inView = vector4(dir.x, dir.y, dir.z, 1.0f) * view.backView;
    const vector4 clip = inView * view.backProjection;
    // The point cannot be projected; the zero depth makes setupFilters leave the god rays off.
    if (clip.w == 0.0f)
        return vector4(0, 0, 0, 1);
    const float x = clip.x / clip.w, y = clip.y / clip.w;
    const vector4& w = view.viewport;
    // Maps -1..1 to the subview's rectangle, x between w.x and w.y and y between w.z and w.w: a
    // range of 0 to 0.5 puts x = 0 at 0.25. The third value is positive for a direction in front
    // of the camera.
    return vector4((w.y - w.x) * (x * 0.5f + 0.5f) + w.x, (w.w - w.z) * (y * 0.5f + 0.5f) + w.z, -inView.z, 1.0f);
}

void Background::updateFilters(float dt)
{
    // On the first frame and on a camera cut the last camera becomes the current one, so the
    // movement computed below is zero and the sky's offset does not jump.
    if (!BTG_HasCam || CameraCut()) {
        BTG_LastCam = Camera::m_primaryCam;
        BTG_HasCam = true;
    }
    BackgroundDebug& debug = backgroundDebug();
    if (debug.timer > 0.0f)
        debug.delay -= dt;
    if (debug.colors >= 0.0f) {
        debug.colors += dt;
        const float period = 3.0f * debug.colorPref;
        // Wraps the counter into 0..period; a period of zero or less would keep this loop from
        // ending, hence the test above.
        if (period > 0.0f)
            while (debug.colors >= period)
                debug.colors -= period;
    }
    const int level = EnvEntry("CFG_DoF_FX", false);
    bool active = false, cinematic = false;
    float amount = 0.0f, distance = 1000.0f;
    // Level 0 switches depth of field off, 1 allows just the cinematic source, and 2 or more also
    // focuses at the camera's distance when getFocusLocation returns false and a focus selection
    // exists.
    if (level > 0) {
        if (gCameraDOF != nullptr && gCameraDOF(amount, distance)) {
            cinematic = true;
            active = true;
        } else if (level >= 2 && g_pCameraCommand != nullptr) {
            vector3 location;
            if (!g_pCameraCommand->getFocusLocation(location) && g_pCameraCommand->getFocusSelection() != nullptr) {
                distance = g_pCameraCommand->getDistance();
                active = true;
            }
        }
        // When nothing is active the last lens stays in place, so the picture keeps its focus
        // while the blend fades out.
        if (active) {
            const vector4 lens = BackgroundPost::DofLens(distance);
            cameraPostWS.dofLens[0] = lens.x;
            cameraPostWS.dofLens[1] = lens.y;
            cameraPostWS.dofLens[2] = lens.z;
            cameraPostWS.dofLens[3] = lens.w;
        }
    }
    cameraPostWS.dofBlend = BackgroundPost::DofBlend(cameraPostWS.dofBlend, dt, cinematic, amount, active,
                                                     SensorsManager::isEnabled());
    if (Background* sky = gameRenderGetBackground()) {
        // Last eye minus current eye: a move from x = 0 to x = 5 gives -5. This needs the previous
        // frame's camera, so it must run before setupFilters overwrites BTG_LastCam.
        const vector3 movement = BTG_LastCam.eye - Camera::m_primaryCam.eye;
        sky->data().postOffset = BackgroundPost::PostOffset(sky->data(), movement, Camera::m_primaryCam.eye);
    }
}

void Background::setupFilters(float dt)
{
    Background* sky = gameRenderGetBackground();
    const CameraInfo& camera = Camera::m_primaryCam;
    float zoom = SensorsManager::getZoomState();
    if (sky != nullptr) {
        Data& d = sky->data();
        d.sensorsZoom = zoom;
        // The sky's field of view follows the camera's relative to 70: a verticalFOV of 35 halves
        // it.
        d.fovScale = camera.verticalFOV / 70.0f;
        d.fov = backgroundDefaultFOV() * d.fovScale;
    }
    cameraPostWS.dofConfig[2] = cameraPostWS.dofConfig[3] = cameraPostWS.dofBlend;
    Hand(DofSet());

    const vector3 lastForward = UnitOr(BTG_LastCam.direction, vector3(0, 0, 1));
    const vector3 forward = UnitOr(camera.direction, vector3(0, 0, 1));
    const float blur = BackgroundPost::MotionBlur(dot(lastForward, forward), dt);

    // Hands the current and last cameras' matrices to the renderer. The selected matrix type is
    // saved here and restored afterwards, so the caller's later matrix calls still reach its own
    // type.
    const matrixType previous = GFX_matrixSetType(MATRIX_Spare8);
    GFX_matrixSet(camera.view);
    GFX_matrixSetType(MATRIX_Spare9);
    GFX_matrixSet(camera.projection);
    GFX_matrixSetType(MATRIX_LastCamera);
    GFX_matrixSet(BTG_LastCam.view);
    GFX_matrixSetType(MATRIX_LastCameraProj);
    GFX_matrixSet(BTG_LastCam.projection);
    GFX_matrixSetType(previous);
    // Must come after the blur and the last-camera matrices above, which need the old value. After
    // a cut BTG_HasCam goes false, so the next updateFilters starts afresh.
    BTG_LastCam = camera;
    const bool cut = CameraCut();
    BTG_HasCam = !cut;

    // Blur is suppressed on a cut, where the turn is not real motion, and when there is more than
    // one subview.
    const bool still = cut || camera.globalIndex > 1;
    cameraPostWS.motionInfo[0] = cameraPostWS.motionInfo[1] = cameraPostWS.motionInfo[2] = 0.0f;
    cameraPostWS.motionInfo[3] = still ? 0.0f : blur;
    Hand(MotionSet());

    // God rays from the sun.
    int view = -1;
    const vector4 source = sky != nullptr ? HELP_CalcInfPos(sky->data().sunPosition, view) : vector4(0, 0, 0, 0);
    float* gr = cameraPostWS.grSource;
    gr[0] = source.x;
    gr[1] = source.y;
    gr[2] = source.z;
    gr[3] = -1.0f;
    // Rays need a sky and a sun in front of the camera; otherwise the fourth source value stays
    // -1.
    if (sky != nullptr && source.z > 0.0f) {
        const Data& d = sky->data();
        gr[2] = 1.0f;
        const float ax = (source.x - 0.5f) * 1.5f, ay = (source.y - 0.5f) * 1.5f;
        // a is 1 with the sun at (0.5, 0.5) and falls to 0 at a distance of two thirds from there;
        // the sun at (1, 0.5) gives 0.25. The sensors zoom fades it to 0 as it reaches 1.
        const float a = std::max(0.0f, 1.0f - std::sqrt(ax * ax + ay * ay)) * (1.0f - zoom);
        gr[3] = d.rayBoost * a;
        int w = 0, h = 0;
        GFX_displayGetDeviceDims(w, h);
        if (w <= 0 || h <= 0)
            w = h = 1;
        // Scales the first three arc ranges by screen height over twice the field of view: height
        // 1080 and 55 give about 9.8, so a range of 12 becomes about 118. A zero field of view
        // counts as 1.
        const float k = static_cast<float>(h) / (2.0f * (d.fov != 0.0f ? d.fov : 1.0f));
        for (int i = 0; i < 3; ++i)
            cameraPostWS.grScale[i] = d.rayArcRange[i] * k;
        cameraPostWS.grScale[3] = d.rayArcRange[3];
        cameraPostWS.grMotion[0] = d.rayArcMotion[0];
        cameraPostWS.grMotion[1] = d.rayArcMotion[1];
        cameraPostWS.grMotion[2] = d.rayArcCurve[0];
        cameraPostWS.grMotion[3] = d.rayArcCurve[1];
        vector4 shape;
        if (BackgroundPost::GodRayShape(a, static_cast<float>(EnvEntry("CFG_GodRays_Scale", true)), d.rayDensity,
                                        d.rayExposure, d.rayFalloff, EnvEntry("CFG_GodRays_Basis", true),
                                        static_cast<float>(w), shape)) {
            cameraPostWS.grShape[0] = shape.x;
            cameraPostWS.grShape[1] = shape.y;
            cameraPostWS.grShape[2] = shape.z;
            cameraPostWS.grShape[3] = shape.w;
        } else {
            gr[3] = -1.0f;
        }
    }
    Hand(GodRaySet());

    // Bloom between the sky's two sets by where the camera looks.
    if (sky != nullptr) {
        const Data& d = sky->data();
        // A weight of 0 gives the bloomMin set and 1 the bloomMax set. Without a sky nothing is
        // handed over here, and the bloom values stay as they were.
        const float u = BackgroundPost::BloomWeight(d.bloomNodes, d.bloomNodeCount, forward);
        for (int i = 0; i < 3; ++i) {
            cameraPostWS.bloomLumi[i] = d.bloomMin.lumi[i] * (1.0f - u) + d.bloomMax.lumi[i] * u;
            cameraPostWS.bloomIn[i] = d.bloomMin.in[i] * (1.0f - u) + d.bloomMax.in[i] * u;
        }
        for (int i = 0; i < 4; ++i)
            cameraPostWS.bloomOut[i] = d.bloomMin.out[i] * (1.0f - u) + d.bloomMax.out[i] * u;
        Hand(BloomParams());
    }
}

const float* BackgroundPostValues(const char* which)
{
    // which must not be null. The pointers returned lead to the live arrays, so their contents
    // change with the next frame or a reset.
    const std::string name = which;
    if (name == "MotionInfo") return cameraPostWS.motionInfo;
    if (name == "DOF_Lens") return cameraPostWS.dofLens;
    if (name == "DOF_Config") return cameraPostWS.dofConfig;
    if (name == "GR_Source") return cameraPostWS.grSource;
    if (name == "GR_Scale") return cameraPostWS.grScale;
    if (name == "GR_Motion") return cameraPostWS.grMotion;
    if (name == "GR_Shape") return cameraPostWS.grShape;
    if (name == "ConfigLumi") return cameraPostWS.bloomLumi;
    if (name == "ConfigIn") return cameraPostWS.bloomIn;
    if (name == "ConfigOut") return cameraPostWS.bloomOut;
    return nullptr;
}

void BackgroundPostReset()
{
    // Assigns into the same object, so the pointers held by the parameter sets stay valid. The
    // remembered camera is only marked out of date; the next updateFilters refills it.
    cameraPostWS = CameraPost{};
    BTG_HasCam = false;
}
