// The post-processing filters: full-target passes through the filter surfaces, the step sequences
// of the bloom and the interface composition, and the chain run at "PHASE_SceneENTPreLens".
#include "Source/Render/GL/gfxFilter.h"

#include <algorithm>
#include <string>

#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxTexture.h"

namespace {

// "BloomAxis" (2 floats), "BloomSpace" (2), "BloomCurves" (3), all zero, sorted: given to every
// bloom pass.
struct BloomInfo {
    float axis[2] = {0.0f, 0.0f};
    float space[2] = {0.0f, 0.0f};
    float curves[3] = {0.0f, 0.0f, 0.0f};
    namedData values[3];
    // Points at the members of values, which in turn point at the three arrays above, so the
    // object must stay where it was built; a copy would still refer to the first one.
    std::vector<namedData*> set;

    BloomInfo()
    {
        // Sizes are in bytes: two floats are 8, three are 12.
        Fill(values[0], "BloomAxis", axis, 8);
        Fill(values[1], "BloomSpace", space, 8);
        Fill(values[2], "BloomCurves", curves, 12);
        for (namedData& value : values)
            set.push_back(&value);
        GFX_namedDataSetSort(&set);
    }
    static void Fill(namedData& value, const char* name, float* data, int32_t size)
    {
        value.identifier = GFX_identGenStr(name, false);
        value.size = size;
        value.type = DT_Float;
        value.data = data;
    }
};

const std::vector<namedData*>* BloomInfoDataSet()
{
    static BloomInfo info;
    return &info.set;
}

// A buffer standing for a named texture (the composition's empty units).
BufInfo* NamedBuffer(const char* name)
{
    struct Named {
        BufInfo black, zero, black2;
    };
    // One buffer per name, kept for the whole run, because the composition can hold all three
    // pointers at once. A name other than the first two gets the third buffer.
    static Named named;
    BufInfo* buf = std::string(name) == "default_black" ? &named.black
                   : std::string(name) == "default_zero" ? &named.zero
                                                         : &named.black2;
    // Without a texture, HELP_DrawFromBufs binds the fallback handle instead.
    buf->texture = nullptr;
    buf->fallback = GFX_textureGetNamed(GFX_identGenStr(name, false));
    return buf;
}

// A free full-size temporary holding a copy of the source (colour and depth), marked in use; -1
// when none is free. The source is current afterwards.
int CopySource(FBOInfo* source)
{
    gen3FiltWS& fw = gFiltWS;
    // HELP_CaptureToFBO copies from the current target, so the source has to be current before the
    // capture below.
    fw.SetCurFBO(source, false);
    const int temp = fw.ChooseTemp(1, 1);
    if (temp < 0)
        return -1;
    // The mark keeps ChooseTemp from handing the copy out again while the filter still reads it;
    // the caller gives it back with Release.
    fw.tempInUse[temp] = 1;
    HELP_CaptureToFBO(&fw.tempFBOs[temp], true, true);
    return temp;
}

// The target a filter reads its colour from: the source, or its copy when it writes to itself.
FBOInfo* Readable(FiltInfo& info, int& copy)
{
    copy = -1;
    if (info.source != info.destination)
        return info.source;
    copy = CopySource(info.source);
    return copy >= 0 ? &gFiltWS.tempFBOs[copy] : info.source;
}

void Release(int temp)
{
    // Accepts -1, so filters can release a temporary without checking whether they got one.
    if (temp >= 0)
        gFiltWS.tempInUse[temp] = 0;
}

BufInfo* DepthOf(FBOInfo* target) { return target != nullptr ? target->depth : nullptr; }

}  // namespace

// ---- Parameters ---------------------------------------------------------------------------------

void GFX_filterSetParams(uint32_t filter, const std::vector<namedData*>* values)
{
    gen3FiltWS& fw = gFiltWS;
    const filterRow* rows = HELP_FilterRows();
    // The loop runs on after a match because one filter can own several surfaces: god rays has two
    // rows and bloom a whole range, and each instance needs the values. Rows with surface -1, such
    // as "FILTER_MSAA", have no instance to set.
    for (int r = 0; r < kFilterRows; ++r)
        if (rows[r].filter == filter && rows[r].surface >= 0)
            GFX_surfInstanceSetData(fw.instances[rows[r].surface], values);
    float strength = 0.0f;
    const int slot = HELP_FilterStrength(filter, values, strength);
    // When the values carry no usable strength the slot is -1 and the strength set earlier stays
    // in force.
    if (slot >= 0)
        fw.strengths[slot] = strength;
}

// ---- Passes -------------------------------------------------------------------------------------

void HELP_DrawFromBufs(BufInfo* const* buffers, int count, dynHandle instance, const std::vector<namedData*>* values,
                       const float* rect, void (*draw)(dynHandle))
{
    gen3WS& ws = gG3WS;
    // The index is also the texture unit, so a null buffer leaves its unit untouched without
    // shifting the ones after it. At most 16 units are filled.
    for (int i = 0; i < count && i < 16; ++i) {
        BufInfo* buf = buffers[i];
        if (buf == nullptr)
            continue;
        if (buf->texture != nullptr && buf->texture->glName != 0)
            buf->texture->Bind(i);
        else
            GFX_texHandleBind(buf->fallback, i);
    }
    // The matrix type is remembered and both stacks are pushed, so the pass can set its own
    // projection and an identity model-view and leave the caller's matrices as they were.
    const matrixType previous = GFX_matrixSetType(MATRIX_Projection);
    GFX_matrixPush();
    GFX_matrixSetIdentity();
    GFX_matrixMultOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
    GFX_matrixSetType(MATRIX_ModelView);
    GFX_matrixPush();
    GFX_matrixSetIdentity();
    if (values != nullptr)
        GFX_surfInstanceSetData(instance, values);
    if (draw != nullptr) {
        draw(instance);
    } else {
        const float x0 = rect != nullptr ? rect[0] : 0.0f, y0 = rect != nullptr ? rect[1] : 0.0f;
        const float x1 = rect != nullptr ? rect[2] : 1.0f, y1 = rect != nullptr ? rect[3] : 1.0f;
        FatVertex quad[4] = {};
        const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        // Texture coordinates run from 0 to 1 over the quad whatever the rectangle is, so a
        // smaller rectangle shows the whole input scaled down rather than a cut-out of it.
        const float uvs[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        for (int v = 0; v < 4; ++v) {
            quad[v].pos[0] = corners[v][0];
            quad[v].pos[1] = corners[v][1];
            for (int set = 0; set < 2; ++set) {
                quad[v].uv[set][0] = uvs[v][0];
                quad[v].uv[set][1] = uvs[v][1];
            }
        }
        static const unsigned short kIndices[6] = {0, 1, 2, 0, 2, 3};
        // The surface is drawn once per layer: each GFX_surfInstanceNextLayer call selects the
        // next one until it returns -1. If the instance does not bind, nothing is drawn, but the
        // matrices below are still restored.
        if (GFX_surfInstanceBind(instance))
            for (int next = GFX_surfInstanceNextLayer(0, 0); next != -1; next = GFX_surfInstanceNextLayer(next, 0))
                GFX_drawDynamicFat(PRIM_Triangles, quad, 4, kIndices, 6, FAT_Pos2 | FAT_Uv0 | FAT_Uv1);
    }
    // Each pop acts on the selected type, so the type is chosen again before each one; the
    // caller's own type comes back last.
    GFX_matrixSetType(MATRIX_ModelView);
    GFX_matrixPop();
    GFX_matrixSetType(MATRIX_Projection);
    GFX_matrixPop();
    GFX_matrixSetType(previous);
    // The textures bound here may be the render target of the next pass, and GL leaves reading a
    // texture while drawing into it undefined.
    ws.ClearTextureUnits();
}

// ---- Step sequences -----------------------------------------------------------------------------

FilterWS::FilterWS(FBOInfo* start) : current(start)
{
    // A slot holds the index of a temporary, and -1 means empty; 0 is a valid index, so the slots
    // cannot start at zero.
    std::fill(std::begin(slots), std::end(slots), -1);
    width = static_cast<float>(gFiltWS.lastWidth);
    height = static_cast<float>(gFiltWS.lastHeight);
}

void FilterWS::Step(const FiltStep& step)
{
    gen3FiltWS& fw = gFiltWS;
    gG3WS.ClearTextureUnits();
    const int surface = HELP_StepSurface(step.operation);
    // A step whose operation has no surface draws nothing and leaves the current target alone, but
    // its release below still takes effect.
    if (step.operation >= 0 && surface >= 0) {
        BufInfo* inputs[4] = {nullptr, nullptr, nullptr, nullptr};
        int count = 0;
        for (int k = 0; k < 4 && step.inputs[k] != kStepEnd; ++k) {
            const int16_t in = step.inputs[k];
            // An input that is not the number of a filled slot reads the current target, which is
            // the result of the previous drawing step or, at first, the start target.
            FBOInfo* from = current;
            if (in >= 0 && in < kStepSlots && slots[in] >= 0)
                from = &fw.tempFBOs[slots[in]];
            inputs[count++] = gen3FiltWS::ColourOf(from);
        }
        int temp = -1;
        // A filled output slot is drawn into again instead of taking a new temporary. Bloom step
        // 27 does this: it reads slot 2 and draws into the temporary of slot 1.
        if (step.output >= 0 && step.output < kStepSlots && slots[step.output] >= 0)
            temp = slots[step.output];
        else
            temp = fw.ChooseTemp(step.widthDivisor, step.heightDivisor);
        FBOInfo* target = temp >= 0 ? &fw.tempFBOs[temp] : nullptr;
        fw.SetCurFBO(target, false);
        if (temp >= 0 && step.keep >= 0 && step.keep < kStepSlots) {
            // The slot should be empty by now. ReleaseAll frees only the temporaries the slots
            // name, so one overwritten here would stay marked in use. The bloom table keeps to
            // this: step 27 releases slot 2 before step 28 keeps its result there.
            slots[step.keep] = temp;
            fw.tempInUse[temp] = 1;
        }
        // Only the difference operation binds a second input; the others get just the first, even
        // when the step lists more.
        const int drawn = step.operation == STEP_Diff ? std::min(count, 2) : std::min(count, 1);
        HELP_DrawFromBufs(inputs, drawn, fw.instances[surface], BloomInfoDataSet(), nullptr, nullptr);
        current = target;
    }
    // Releasing comes after the draw, so a step can read a slot and give it up at once. The mark
    // is cleared but the image stays, so current may still point at a released temporary; it must
    // be read before another step chooses that one.
    if (step.release >= 0 && step.release < kStepSlots && slots[step.release] >= 0) {
        fw.tempInUse[slots[step.release]] = 0;
        slots[step.release] = -1;
    }
}

void FilterWS::ReleaseAll()
{
    for (int32_t& slot : slots) {
        if (slot >= 0)
            gFiltWS.tempInUse[slot] = 0;
        // Emptying the slot makes a second call harmless: it cannot free a temporary that someone
        // else has taken since.
        slot = -1;
    }
}

// ---- Filters ------------------------------------------------------------------------------------

void HELP_Filter_GodRays(FiltInfo& info)
{
    gen3FiltWS& fw = gFiltWS;
    int copy = -1;
    // When the filter writes to its own source, the copy must be made before any pass draws, while
    // the source still holds the unfiltered image.
    FBOInfo* readable = Readable(info, copy);
    const int mask = fw.ChooseTemp(1, 1);
    FBOInfo* maskTarget = mask >= 0 ? &fw.tempFBOs[mask] : nullptr;
    // Marked by hand because this filter runs outside a step sequence, where keep would do it.
    if (mask >= 0)
        fw.tempInUse[mask] = 1;
    fw.SetCurFBO(maskTarget, false);
    // The first pass draws into the mask, so it can read the source directly; the second writes
    // the destination and therefore takes its colour from the readable target.
    BufInfo* first[2] = {gen3FiltWS::ColourOf(info.source), DepthOf(info.source)};
    HELP_DrawFromBufs(first, 2, fw.instances[FSURF_GodRaysMask], nullptr, nullptr, nullptr);
    fw.SetCurFBO(info.destination, false);
    BufInfo* second[2] = {gen3FiltWS::ColourOf(readable), gen3FiltWS::ColourOf(maskTarget)};
    HELP_DrawFromBufs(second, 2, fw.instances[FSURF_GodRaysOut], nullptr, nullptr, nullptr);
    Release(mask);
    Release(copy);
}

void HELP_Filter_MotionB(FiltInfo& info)
{
    gen3FiltWS& fw = gFiltWS;
    int copy = -1;
    FBOInfo* readable = Readable(info, copy);
    const matrixType previous = GFX_matrixSetType(MATRIX_Camera);
    matrix4 saved[2];
    // For this pass the two matrix types from MATRIX_Camera on are replaced by the two from
    // MATRIX_Spare8 on, which relies on both pairs being neighbours in the enum. The draw brings
    // the program's matrix uniforms up to date, and so picks up the replacements.
    for (int k = 0; k < 2; ++k) {
        GFX_matrixSetType(static_cast<matrixType>(MATRIX_Camera + k));
        GFX_matrixGet(saved[k]);
        revMark mark = -1;
        const matrix4* replacement = matrixGetPtr(static_cast<matrixType>(MATRIX_Spare8 + k), &mark);
        GFX_matrixSet(*replacement);
    }
    fw.SetCurFBO(info.destination, false);
    // Flipping the lowest bit turns 0 into 1 and 1 into 0, which picks the depth texture not in
    // use this frame: the previous frame's depth.
    BufInfo* buffers[3] = {gen3FiltWS::ColourOf(readable), DepthOf(info.source), &fw.sceneDepth[fw.depthIndex ^ 1]};
    HELP_DrawFromBufs(buffers, 3, fw.instances[FSURF_MotionBlur], nullptr, nullptr, nullptr);
    // Both matrices are restored before the type itself, since GFX_matrixSet writes to whichever
    // type is selected.
    for (int k = 0; k < 2; ++k) {
        GFX_matrixSetType(static_cast<matrixType>(MATRIX_Camera + k));
        GFX_matrixSet(saved[k]);
    }
    GFX_matrixSetType(previous);
    Release(copy);
}

void HELP_Filter_DoF(FiltInfo& info)
{
    gen3FiltWS& fw = gFiltWS;
    int copy = -1;
    // A single pass, so the only temporary it can need is the copy of its source.
    FBOInfo* readable = Readable(info, copy);
    fw.SetCurFBO(info.destination, false);
    BufInfo* buffers[2] = {gen3FiltWS::ColourOf(readable), DepthOf(info.source)};
    HELP_DrawFromBufs(buffers, 2, fw.instances[FSURF_Complex], nullptr, nullptr, nullptr);
    Release(copy);
}

void HELP_Filter_Bloom(FiltInfo& info)
{
    gen3FiltWS& fw = gFiltWS;
    int copy = -1;
    FBOInfo* readable = Readable(info, copy);
    // The sequence starts from the readable target, which fills none of its slots; ReleaseAll
    // therefore never frees the copy, and Release does that below.
    FilterWS sequence(readable);
    for (const FiltStep& step : fw.bloomSteps)
        sequence.Step(step);
    gG3WS.ClearTextureUnits();
    fw.SetCurFBO(info.destination, false);
    // The last step's result is combined with the unblurred image. Both are read here, so the
    // slots and the copy are released only afterwards.
    BufInfo* buffers[2] = {gen3FiltWS::ColourOf(sequence.current), gen3FiltWS::ColourOf(readable)};
    HELP_DrawFromBufs(buffers, 2, fw.instances[FSURF_BloomOut], BloomInfoDataSet(), nullptr, nullptr);
    sequence.ReleaseAll();
    Release(copy);
}

void HELP_FILTER_UIScene()
{
    gen3FiltWS& fw = gFiltWS;
    // The order is the order of texture units: interface, scene, blurred interface, blurred scene.
    BufInfo* buffers[4] = {&fw.uiColour, nullptr, nullptr, nullptr};
    FilterWS scene(&fw.postFBO);
    FilterWS interface(&fw.uiFBO);
    if (gG3WS.sceneLayer) {
        buffers[1] = &fw.postColour;
        FiltStep steps[3];
        steps[0].operation = STEP_Down;
        steps[1].operation = STEP_GausYS;
        steps[2].operation = STEP_GausXS;
        for (FiltStep& step : steps)
            step.widthDivisor = step.heightDivisor = 4;
        // Keeping the last blur in slot 0 marks its temporary in use, so the interface's own
        // sequence below cannot choose it and draw over it.
        steps[2].keep = 0;
        for (const FiltStep& step : steps)
            scene.Step(step);
        // tempBufs and tempFBOs share their index, so the slot's number also finds the colour
        // buffer of that target.
        if (scene.slots[0] >= 0)
            buffers[3] = &fw.tempBufs[scene.slots[0]];
    }
    if (gG3WS.config[CONFIG_UIFX] >= 2) {
        FiltStep steps[2];
        steps[0].operation = STEP_GausXM;
        steps[1].operation = STEP_GausYM;
        steps[1].keep = 1;
        for (const FiltStep& step : steps)
            interface.Step(step);
        if (interface.slots[1] >= 0)
            buffers[2] = &fw.tempBufs[interface.slots[1]];
    }
    // Every unit gets a texture: an input left out above is replaced by a named default, so the
    // same surface serves all combinations.
    if (buffers[1] == nullptr)
        buffers[1] = NamedBuffer("default_black");
    if (buffers[2] == nullptr)
        buffers[2] = NamedBuffer("default_zero");
    if (buffers[3] == nullptr)
        buffers[3] = NamedBuffer("default_black_2");
    fw.SetCurFBO(nullptr, false);
    HELP_DrawFromBufs(buffers, 4, fw.instances[FSURF_UIScene], nullptr, nullptr, nullptr);
    scene.ReleaseAll();
    interface.ReleaseAll();
}

// ---- The chain ----------------------------------------------------------------------------------

void HELP_RunFilterChain()
{
    gen3FiltWS& fw = gFiltWS;
    const int32_t* config = gG3WS.config;
    struct Candidate {
        int kind;
        int32_t setting;
        void (*run)(FiltInfo&);
        const char* name;
    };
    // The order of this array is the order in which the filters run.
    const Candidate candidates[FILT_Count] = {
        {FILT_GodRays, config[CONFIG_GodRaysFX], HELP_Filter_GodRays, "FILTER_GodRays"},
        {FILT_MotionBlur, config[CONFIG_MotionBlurFX], HELP_Filter_MotionB, "FILTER_MotionBlur"},
        {FILT_DoF, config[CONFIG_DoFFX], HELP_Filter_DoF, "FILTER_DoF"},
        {FILT_Bloom, config[CONFIG_BloomFX], HELP_Filter_Bloom, "FILTER_Bloom"},
    };
    std::vector<const Candidate*> included;
    for (const Candidate& c : candidates)
        if (c.setting > 0 && fw.strengths[c.kind] > 0.0f)
            included.push_back(&c);
    FBOInfo* final = fw.postFBO.exists() ? &fw.postFBO : nullptr;
    if (included.empty()) {
        HELP_CaptureToFBO(final, true, true);
    } else {
        HELP_CaptureToFBO(&fw.sceneFBO, true, true);
        // Each filter but the last writes back into the scene target and so works through a copy.
        // With motion blur and bloom included, motion blur goes from sceneFBO to sceneFBO, then
        // bloom from sceneFBO to the final target.
        for (size_t i = 0; i < included.size(); ++i) {
            FiltInfo info;
            info.filter = GFX_identGenStr(included[i]->name, false);
            info.kind = included[i]->kind;
            info.source = &fw.sceneFBO;
            info.destination = i + 1 == included.size() ? final : &fw.sceneFBO;
            included[i]->run(info);
        }
    }
    if (fw.postFBO.exists()) {
        // The scene target is made current because the capture copies from it. Only depth is
        // taken, so the filtered colour already in postFBO is kept.
        fw.SetCurFBO(&fw.sceneFBO, false);
        HELP_CaptureToFBO(&fw.postFBO, false, true);
    }
    fw.SetCurFBO(final, true);
}
