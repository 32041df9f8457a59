#include "Source/Render/GL/gen3WS.h"

#include <algorithm>

#include "Source/Platform/CmdLine.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxIdent.h"

gen3WS gG3WS;

subviewStub::subviewStub()
{
    for (matrix4& m : matrices)
        m = matrix4::ident;
}

namespace {

constexpr int kMaxFacets = 24;

float StoreStereo(unsigned, float, float value)
{
    gG3WS.subviews.stereo = value;
    return value;
}

float StoreBarrel(unsigned, float, float value)
{
    gG3WS.subviews.barrel = value;
    return value;
}

void Normalise(const displayRect& r, int width, int height, float* out)
{
    out[0] = static_cast<float>(r.x) / static_cast<float>(width);
    out[1] = out[0] + static_cast<float>(r.width) / static_cast<float>(width);
    out[2] = static_cast<float>(r.y) / static_cast<float>(height);
    out[3] = out[2] + static_cast<float>(r.height) / static_cast<float>(height);
}

}  // namespace

void subviewWS::init()
{
    stereo = CmdLine::Exist("lawnmower") ? 1.0f : 0.0f;
    barrel = CmdLine::Exist("eyeBarrel") ? 1.0f : 0.0f;
    DisplayParamStub::registerParam(GFX_identGenStr("Lawnmower_Active", true), stereo, StoreStereo);
    DisplayParamStub::registerParam(GFX_identGenStr("Lawnmower_Barrel", true), barrel, StoreBarrel);
    DisplayParamStub::registerParam(GFX_identGenStr("Lawnmower_EyeSep", true), 2.5f, nullptr);
    DisplayParamStub::registerParam(GFX_identGenStr("Lawnmower_DoSensors", true), 0.0f, nullptr);
    facetCount = 1;
    int facets = 0;
    if (CmdLine::Get("facetCount", facets))
        facetCount = std::min(facets, kMaxFacets);
}

void subviewWS::updateViews()
{
    const bool isStereo = stereo >= 0.5f;
    setupViews(static_cast<int>(gG3WS.device.width), static_cast<int>(gG3WS.device.height), isStereo ? 1 : 0,
               isStereo ? 1 : facetCount);
}

void subviewWS::setupViews(int width, int height, int isStereo, int facets)
{
    if (facets <= 0)
        facets = 1;
    const int32_t layout[4] = {width, height, isStereo, facets};
    if (std::equal(layout, layout + 4, lastLayout))
        return;
    std::copy(layout, layout + 4, lastLayout);

    views.assign(isStereo ? 4 : static_cast<size_t>(facets) + 2, subviewStub());
    activeList.clear();
    current = -1;
    passMask = 0;

    const displayRect whole{0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    views[0].mask = SUBVIEW_Final;
    views[1].mask = SUBVIEW_Interface;
    views[0].viewport = views[1].viewport = whole;
    int outputCount = 1;
    if (!isStereo) {
        int x = 0;
        for (int i = 0; i < facets; ++i) {
            subviewStub& v = views[2 + i];
            const int w = (width - x) / (facets - i);
            v.mask = SUBVIEW_Scene | SUBVIEW_Facet;
            v.viewport = displayRect{x, 0, static_cast<uint32_t>(w), static_cast<uint32_t>(height)};
            v.facet = i;
            v.facetOffset = static_cast<float>(i) - static_cast<float>(facets - 1) * 0.5f;
            v.output = 0;
            x += w;
        }
    } else {
        const int32_t b = barrel >= 0.5f ? SUBVIEW_Barrel : 0;
        const int half = width / 2;
        views[2].mask = SUBVIEW_Scene | SUBVIEW_LeftEye | b;
        views[2].viewport = displayRect{0, 0, static_cast<uint32_t>(half), static_cast<uint32_t>(height)};
        views[2].output = 0;
        views[3].mask = SUBVIEW_Scene | SUBVIEW_RightEye | b;
        views[3].viewport = displayRect{half, 0, static_cast<uint32_t>(width - half), static_cast<uint32_t>(height)};
        views[3].output = 1;
        outputCount = 2;
    }
    for (subviewStub& v : views)
        Normalise(v.viewport, width, height, v.normalised);

    outputs.assign(static_cast<size_t>(outputCount), outputStub());
    currentOutput = -1;
    for (int o = 0; o < outputCount; ++o) {
        const int active = GFX_subviewsApplyMask(SUBVIEW_Scene);
        bool any = false;
        int64_t left = 0, bottom = 0, right = 0, top = 0;
        for (int p = 0; p < active; ++p) {
            GFX_subviewsSetCurrent(p, true);
            const subviewStub& v = views[static_cast<size_t>(activeList[static_cast<size_t>(p)])];
            if (v.output != o)
                continue;
            const int64_t l = v.viewport.x, bt = v.viewport.y;
            const int64_t r = l + v.viewport.width, t = bt + v.viewport.height;
            if (!any) {
                left = l, bottom = bt, right = r, top = t;
                any = true;
            } else {
                left = std::min(left, l), bottom = std::min(bottom, bt);
                right = std::max(right, r), top = std::max(top, t);
            }
        }
        outputStub& out = outputs[static_cast<size_t>(o)];
        out.viewport = displayRect{static_cast<int32_t>(left), static_cast<int32_t>(bottom),
                                   static_cast<uint32_t>(right - left), static_cast<uint32_t>(top - bottom)};
        Normalise(out.viewport, width, height, out.normalised);
    }
}

void vrWS::init()
{
    if (CmdLine::Exist("vrProto")) {
        state = 0;
        block.assign(1, 0);
    }
}

void gen3WS::Init()
{
    initialised = true;
    subviews.init();
    subviews.updateViews();
    vr.init();
    VRK::StdLib::Sort::sort(globals.begin(), globals.end(),
              [](const namedData* a, const namedData* b) { return a->identifier < b->identifier; });
    globalRevision = HELP_BumpRevision(globalRevision);
}
