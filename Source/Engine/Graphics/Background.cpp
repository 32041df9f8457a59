/*
 * Loads a sky by name and holds what it is drawn from: meshes, star lists, cube maps, lens flares,
 * animators and settings. load() resets the shared Data and reads the model file through chunk
 * handlers that fill it. Then come the light file and the animations those handlers named, the two
 * Lua files, and last the cube maps, whose choice depends on a Lua switch. Handlers reach the sky
 * through a SkyParse passed as their user pointer. Problems are gathered as text and load()
 * carries on past them. After loading, updateSim advances the animators.
 */
#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/Graphics/ShipPass.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>

#include "Source/Engine/EntStaticLoad.h"
#include "Source/Engine/Graphics/LuaSkyLib.h"
#include "Source/Engine/Graphics/StarField.h"
#include "Source/Engine/RenderAnim/AnimatorMad.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/MadHeader.h"
#include "Source/Engine/gameRender.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/Cubemap.h"
#include "Source/Render/Objects/Image.h"
#include "Source/Render/Objects/LensFlare.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/PMXRead.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// These three count characters without the closing zero. Longer text is cut to them by Truncated,
// not refused.
constexpr size_t kSkyPathMax = 351;
constexpr size_t kSkyNameMax = 127;
constexpr size_t kFilterNameMax = 255;

std::string Truncated(std::string text, size_t most)
{
    if (text.size() > most)
        text.resize(most);
    return text;
}

// The format must hold exactly two %s. snprintf cuts the result at 1023 characters and still
// closes it with a zero, so an overlong name gives a shortened path.
std::string Format2(const char* format, const char* a, const char* b)
{
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

// Scales by length / l in one step: (3, 0, 4) has l = 5, so for length 10 the factor is 2 and the
// result (6, 0, 8). A zero vector has no direction to keep and comes back unchanged, so a caller
// that needs a unit vector must test for it first.
vector3 NormalisedTo(const vector3& v, float length)
{
    const float l = std::sqrt(dot(v, v));
    return l > 0.0f ? v * (length / l) : v;
}

// strcasecmp needs two real strings, so a null b is answered before the call and equals nothing,
// not even an empty a.
bool SameNoCase(const std::string& a, const char* b) { return b != nullptr && strcasecmp(a.c_str(), b) == 0; }

}  // namespace

// The sky's script library exists while the program runs (this file is always linked).
LuaSkyLib& gSkyLibrary = LuaSkyLib::instance();

// ---- Filters ------------------------------------------------------------------------------------

bool PMX_Filter::passes(const char* jointName) const
{
    // A prefix test without regard to case: the filter "PRE_" has length 4, so it passes
    // "pre_Planet" and "PRE_" but not "PR". A filter of length 0 would pass every joint that has a
    // name, which is why EditFilter refuses an empty one.
    return jointName != nullptr && strncasecmp(jointName, name.c_str(), length) == 0;
}

// Switches one named filter on or off in the pre or the post list. Switching on a name that is
// there changes nothing, so a list holds no name twice; switching off a name that is not there
// does nothing. Removed filters leave null slots, which later additions fill, so readers of the
// lists must expect nulls.
void Background::Data::EditFilter(const char* name, bool post, bool enable)
{
    if (name == nullptr || name[0] == '\0')
        return;
    std::vector<std::unique_ptr<PMX_Filter>>& list = post ? postFilters : preFilters;
    // An index and not a pointer, since push_back may move the list's storage; -1 means no free
    // slot was met.
    int firstEmpty = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == nullptr) {
            if (firstEmpty < 0)
                firstEmpty = static_cast<int>(i);
            continue;
        }
        if (!SameNoCase(list[i]->name, name))
            continue;
        if (enable)
            return;
        // The slot is emptied but not erased, so the other filters keep their places and the
        // loop's index stays right.
        list[i].reset();
        if (firstEmpty < 0)
            firstEmpty = static_cast<int>(i);
    }
    if (!enable)
        return;
    auto filter = std::make_unique<PMX_Filter>();
    filter->name = name;
    // The length has to match the name, because passes() compares just that many characters.
    filter->length = filter->name.size();
    if (firstEmpty >= 0)
        list[static_cast<size_t>(firstEmpty)] = std::move(filter);
    else
        list.push_back(std::move(filter));
}

// ---- Animations ---------------------------------------------------------------------------------

void Background::Data::AddAnim(const char* name, float rate, int loops)
{
    // Without both the imported animations and the joint hierarchy there is nothing to play on.
    // For a name already playing, only rate and loop count change; otherwise a new animator takes
    // the first free slot or a new one at the end. A negative loop count means forever.
    if (animations == nullptr || animHierarchy == nullptr || name == nullptr)
        return;
    int firstEmpty = -1;
    for (size_t i = 0; i < animators.size(); ++i) {
        AnimatorMad* animator = animators[i];
        if (animator == nullptr) {
            if (firstEmpty < 0)
                firstEmpty = static_cast<int>(i);
            continue;
        }
        const MadAnimation* animation = animator->getAnimation();
        // Names are compared without regard to case, so "Spin" and "spin" share one animator.
        if (animation != nullptr && animation->name != nullptr && strcasecmp(animation->name, name) == 0) {
            animator->setPlayRate(rate);
            if (loops >= 0)
                animator->setLoopCount(loops);
            else
                animator->setLoopForever();
            return;
        }
    }
    MadAnimation* animation = animations->findAnimationByName(name);
    if (animation == nullptr)
        return;
    // The sources are static state that the animator's constructor works with, so they are set
    // just before it and put back to null just after; otherwise a later animator made elsewhere
    // would start with this sky's data.
    AnimatorMad::SetMADSource(animations);
    AnimatorMad::SetHierSource(animHierarchy);
    auto* animator = new AnimatorMad(animation, nullptr,
                                     [](EntWithMesh* ent, AnimatorMad* a, AnimatorMad::CallbackEvent event) {
                                         BKG_AnimFinished(ent, a, event);
                                     });
    AnimatorMad::SetMADSource(nullptr);
    AnimatorMad::SetHierSource(nullptr);
    animator->setPlayRate(rate);
    if (loops >= 0)
        animator->setLoopCount(loops);
    else
        animator->setLoopForever();
    size_t slot;
    if (firstEmpty >= 0) {
        slot = static_cast<size_t>(firstEmpty);
        animators[slot] = animator;
    } else {
        slot = animators.size();
        animators.push_back(animator);
    }
    // The animator carries its own slot number, so that BKG_AnimFinished can find the slot without
    // a search. Slots must therefore never be reordered or erased while an animator is in them.
    animator->setUserData(static_cast<int32_t>(slot));
}

// Only flags the first animator of that name and leaves its slot filled; BKG_AnimFinished is what
// empties the slot. Deleting it here would leave the joint hierarchy with a dead pointer.
void Background::Data::DelAnim(const char* name)
{
    if (name == nullptr)
        return;
    for (AnimatorMad* animator : animators) {
        const MadAnimation* animation = animator != nullptr ? animator->getAnimation() : nullptr;
        if (animation != nullptr && animation->name != nullptr && strcasecmp(animation->name, name) == 0) {
            animator->flagForDeletion();
            return;
        }
    }
}

// Runs as the animators' callback and empties the slot of the one that reports. It looks in the
// current game's sky, which need not be the sky that made the animator, so the slot number alone
// proves nothing.
void BKG_AnimFinished(EntWithMesh*, AnimatorMad* animator, int)
{
    Background* sky = gameRenderGetBackground();
    if (sky == nullptr || animator == nullptr)
        return;
    std::vector<AnimatorMad*>& slots = sky->data().animators;
    const int32_t slot = animator->getUserData();
    // The range test covers a list that has been swapped away, as reset() does; the pointer test
    // covers a slot that now belongs to another animator. In both cases nothing changes.
    if (slot >= 0 && static_cast<size_t>(slot) < slots.size() && slots[static_cast<size_t>(slot)] == animator)
        slots[static_cast<size_t>(slot)] = nullptr;
}

// ---- Life ---------------------------------------------------------------------------------------

BackgroundDebug& backgroundDebug()
{
    // Created on first use and shared by all skies, so settings that load() writes here outlast
    // the sky being loaded.
    static BackgroundDebug state;
    return state;
}

float& backgroundDefaultFOV()
{
    // Returned by reference so that load() can replace it from "BACK_FOV"; the new value then
    // holds for every later reset(), not for one sky.
    static float fov = 55.0f;
    return fov;
}

// reset() also does the first set-up, so the pointers in Data must start out null: it releases
// whatever is not null before it fills in the defaults.
Background::Background() : m_data(std::make_unique<Data>()) { reset(); }

Background::~Background()
{
    // reset() frees the old contents but also creates a fresh sky surface, which is why the
    // surface has to be destroyed once more after it.
    reset();
    GFX_surfInstanceDestroy(&m_data->skySurface);
}

Background* Background::create() { return new Background(); }

void Background::addProblem(const std::string& text) { m_problems.push_back(text); }

// Quarter turns about x and y and none about z. load() turns the positions of the mesh's lights by
// it.
matrix3 Background::SkyRotation()
{
    matrix3 rotation = matrix3::ident;
    rotation.MakeRotateXYZ(3.14159265f / 2.0f, 3.14159265f / 2.0f, 0.0f);
    return rotation;
}

// The lights' spaces are the ship pass's: unit axes square to the light at every angle, so that a
// light straight down or up still projects along itself (a formula whose axes shrink towards the
// vertical and turn to the identity straight down would cast shadows sideways).
matrix4 Background::LightMatrix(const vector3& direction) { return ShadowLightMatrix(direction); }

// Ties shader value names to fields of Data. Each entry keeps the field's address and not a copy,
// so a later change to, say, envParams shows through the set without a rebuild, and Data must stay
// where it is while the set is in use.
void Background::buildShaderValues()
{
    Data& d = *m_data;
    struct Entry {
        const char* name;
        void* field;
        int bytes;
    };
    const Entry entries[] = {{"bgSensorsZoom", &d.sensorsZoom, 4},     {"bgSensorsFade", &d.colourMultiplier, 16},
                             {"bgAddLight", &d.addLight, 16},          {"bgEnvParams", &d.envParams, 16},
                             {"bgBackExps", &d.backExps, 16},          {"bgShipExps", &d.shipExps, 16}};
    // The vector gets its full size before addresses of its elements go into the set; growing it
    // inside the loop could move them and leave dangling pointers.
    d.shaderValues.assign(std::size(entries), namedData{});
    d.shaderValueSet.clear();
    for (size_t i = 0; i < std::size(entries); ++i) {
        namedData& value = d.shaderValues[i];
        value.identifier = GFX_identGenStr(entries[i].name, false);
        value.size = entries[i].bytes;
        value.type = DT_Float;
        value.data = entries[i].field;
        d.shaderValueSet.push_back(&value);
    }
    // The set is put in order once it is complete, as entries are pushed in table order and not by
    // identifier.
    GFX_namedDataSetSort(&d.shaderValueSet);
}

// Gives back both cube maps. Each pointer is nulled even when there is no registry left to release
// to, so a second call, as from release() and then the destructor, finds nothing to do.
void Background::freeResources()
{
    Data& d = *m_data;
    TextureRegistry* textures = TextureRegistry::current();
    for (Texture** cube : {&d.cubeMap, &d.sharpCubeMap}) {
        if (*cube != nullptr && textures != nullptr)
            textures->releaseTexture(*cube);
        *cube = nullptr;
    }
}

// Returns the sky to its defaults and frees what a previous load built. It serves the constructor,
// the destructor and the start of load(), so it must work on a half-filled sky. Lens flares are
// not touched; release() deletes those.
void Background::reset()
{
    Data& d = *m_data;
    d.colourMultiplier = vector4(1, 1, 1, 1);
    d.addLight = vector4(0, 0, 0, 0);
    d.envParams = vector4(1, 0, 0, 0);
    // Copied from the shared default, so a change to the default reaches this sky only at its next
    // reset.
    d.fov = backgroundDefaultFOV();
    d.fovScale = 1.0f;
    d.sensorsZoom = 0.0f;
    d.preFilters.clear();
    d.postFilters.clear();
    // The lists are cleared first, so each ends up with exactly one default filter. A sky's Lua
    // file may replace them later.
    d.EditFilter("PRE_", false, true);
    d.EditFilter("POST_", true, true);
    d.deltaCurve = 1.0f;
    d.deltaRadius = 0.0f;
    d.globalScale = d.deltaScale = d.delta = d.postOffset = vector3(0, 0, 0);
    d.backExps = d.shipExps = vector4(1, 1, 1, 1);
    // The old instance must go before the pointer is overwritten, or it could no longer be
    // destroyed.
    GFX_surfInstanceDestroy(&d.skySurface);
    d.skySurface = GFX_surfInstanceCreate(GFX_surfLoad("bg_skysphere", false));
    d.rayBoost = 1.1f;
    d.rayDensity = 0.45f;
    d.rayExposure = 0.8f;
    d.rayFalloff = 0.25f;
    const float range[4] = {12, 24, 64, 0.25f};
    std::copy(std::begin(range), std::end(range), d.rayArcRange);
    d.rayArcCurve[0] = 5.0f;
    d.rayArcCurve[1] = 0.75f;
    d.rayArcMotion[0] = 0.04f;
    d.rayArcMotion[1] = 0.17f;
    buildShaderValues();
    // The animators leave the hierarchy (which deletes them); their callbacks find no slot.
    std::vector<AnimatorMad*> animators;
    // The swap leaves the member list empty before any animator is removed, so a callback fails
    // the range test in BKG_AnimFinished and writes to no slot.
    animators.swap(d.animators);
    if (d.animHierarchy != nullptr)
        for (AnimatorMad* animator : animators)
            if (animator != nullptr)
                d.animHierarchy->removeAnimator(animator);
    // Users go before what they use: the dynamic hierarchy before the static one it mirrors, the
    // mesh instance before its mesh, and the animations after the animators that point into them.
    delete d.animHierarchy;
    d.animHierarchy = nullptr;
    delete d.hierarchy;
    d.hierarchy = nullptr;
    // Meshes and their instances are given up by release() and not by delete, so a new kind of
    // resource here must follow its own rule.
    if (d.meshInstance != nullptr)
        d.meshInstance->release();
    d.meshInstance = nullptr;
    if (d.mesh != nullptr)
        d.mesh->release();
    d.mesh = nullptr;
    delete[] d.animations;
    d.animations = nullptr;
    d.starLists.clear();
    d.backgroundMeshes.clear();
    d.bloomMin = d.bloomMax = BloomSet{};
    for (BloomNode& node : d.bloomNodes)
        node = BloomNode{};
    d.bloomNodeCount = 0;
    d.sunPosition = vector3(0, 0, 0);
    d.sunFollow.clear();
    d.useSharp = d.drawPre = d.drawPost = d.clearDepth = false;
    d.drawSphere = d.drawStars = true;
    freeResources();
}

// Ends an object made by create(). The lens flares live in their manager, so they are deleted
// there by the ids kept at loading, while Data still exists.
bool Background::release()
{
    freeResources();
    GFX_surfInstanceDestroy(&m_data->skySurface);
    if (LensFlareManager* flares = LensFlareManager::Instance())
        for (int i = 0; i < m_data->flareCount; ++i)
            flares->ObjectDelete(m_data->flareIds[i]);
    m_data->flareCount = 0;
    // Nothing may touch the sky after this, members included; the destructor runs reset() on what
    // is left.
    delete this;
    return true;
}

// ---- Loading ------------------------------------------------------------------------------------

int Background::load(const char* name)
{
    if (name == nullptr)
        name = "";
    BackgroundDebug& debug = backgroundDebug();
    int eyeTest = 0;
    // Numbers given on the command line are written to the shared debug state, so they also affect
    // skies loaded later.
    if (CmdLine::Get("BACK_EyeTest", eyeTest)) {
        debug.colors = 0.0f;
        debug.colorPref = static_cast<float>(eyeTest);
    }
    float swapTimer = 0.0f;
    if (CmdLine::Get("BACK_SwapTimer", swapTimer))
        debug.timer = swapTimer;
    // Tests the stored timer and not the option, so once it is set, each later load restarts the
    // delay and rebuilds the list.
    if (debug.timer > 0.0f) {
        debug.delay = debug.timer;
        debug.list.clear();
        std::string names;
        if (CmdLine::Get("BACK_List", names)) {
            size_t from = 0;
            // Splits at commas and drops empty items: "M01,,M02" gives M01 and M02. With a comma
            // at the end, from equals the size, which substr allows; it yields an empty item and
            // the loop ends.
            while (from <= names.size()) {
                const size_t comma = names.find(',', from);
                const std::string item = names.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
                if (!item.empty())
                    debug.list.push_back(item);
                if (comma == std::string::npos)
                    break;
                from = comma + 1;
            }
        } else {
            debug.list = {"M01", "M02", "M03"};
        }
    }
    float fov = 0.0f;
    // Has to come before reset(), which copies the default field of view into the sky.
    if (CmdLine::Get("BACK_FOV", fov)) {
        backgroundDefaultFOV() = fov;
        GFX_paramSet(GFX_identGenStr("Param_BackFOV", true), fov);
    }

    reset();
    m_problems.clear();
    // The image detail scale is global: it is 3 while the sky loads and must be set to 1 again
    // before the function ends.
    imageSetDetailScale(3);
    // After reset(), since it hands on the field of view set there, and before the star lists are
    // built by the chunk handlers.
    StarList::SetDisplaySettings(m_data->fov, 10.0f);

    Data& d = *m_data;
    d.lightFileName.clear();
    d.animFileName.clear();
    loadPMXFile(name, nullptr);
    // Filled by HandleBGLT only when the sky file holds a "BGLT" chunk; otherwise there is no
    // second file to read.
    if (d.lightFileName.size() > 1) {
        // Copies, because reading the light file may run HandleBGLT again and reassign the very
        // strings whose c_str() is passed in.
        const std::string light = d.lightFileName;
        const std::string folder = d.baseName;
        loadPMXFile(light.c_str(), folder.c_str());
    }
    // HandleHIER sets this name, so only a sky with joints looks for animations. A missing file is
    // normal and reports no problem.
    if (d.animFileName.size() > 1 && d.hierarchy != nullptr) {
        std::unique_ptr<ByteStream> probe(FilePath::OpenStream(d.animFileName.c_str(), SM_Read));
        if (probe != nullptr) {
            // Closes the probe before import opens the same file by name.
            probe.reset();
            d.animations = MadHeader::import(d.animFileName.c_str(), d.hierarchy);
        }
    }
    d.lightFileName.clear();
    d.animFileName.clear();

    // After the animations, because the "anims" table in the extra settings can only start those
    // already imported.
    loadLUAFile(name);
    loadExtraSettingsLUAFile(name);

    if (d.mesh != nullptr) {
        d.meshInstance = MeshInstance::create();
        d.meshInstance->attachMesh(d.mesh);
        if (LightManager* lights = LightManager::i()) {
            uint32_t handles[kMaxLITEs] = {};
            // The count is capped at the array's size, so the loop below stays inside it even if
            // the query reports more lights.
            const uint32_t count = std::min<uint32_t>(lights->queryLITEs(handles, kMaxLITEs, LightManager::OwnerMesh),
                                                      kMaxLITEs);
            const matrix3 rotation = SkyRotation();
            for (uint32_t i = 0; i < count; ++i) {
                const LightHandle handle(handles[i]);
                // A handle may no longer lead to a light; such a one is skipped. The position is
                // turned in place.
                if (Light* light = handle.getLightPtrForModification())
                    light->position = light->position * rotation;
            }
        }
    }

    const char* faces[] = {"posX", "negX", "posY", "negY", "posZ", "negZ"};
    // Builds the six face names for one cube. For the sky "M01" the first is
    // "data:Background/M01/M01_posX.dds", and with the infix "_HQ_" it is
    // "data:Background/M01/M01_HQ_posX.dds". The strings live in the array until the call returns,
    // which keeps the pointers to them valid.
    auto cube = [&](const char* infix) -> Texture* {
        std::string names[6];
        const char* pointers[6];
        for (int i = 0; i < 6; ++i) {
            names[i] = Format2("data:Background/%s/%s", name, name) + infix + faces[i] + ".dds";
            pointers[i] = names[i].c_str();
        }
        return Cubemap::createTexture(pointers);
    };
    d.cubeMap = cube("_");
    // useSharp comes from the extra settings, so this cannot move ahead of the Lua files.
    d.sharpCubeMap = d.useSharp ? cube("_HQ_") : nullptr;
    imageSetDetailScale(1);
    return 1;
}

namespace {

// The sky file's reading state beside the background: whether a handler ended the file.
struct SkyParse {
    Background* sky;
    std::string fileName;
    bool ended = false;
};

// Chunk handlers are static and get only a plain pointer; it must be the SkyParse of the running
// loadPMXFile call.
Background* SkyOf(void* user) { return static_cast<SkyParse*>(user)->sky; }

// The common way out for a cut-off or unreadable chunk: it marks the read as ended, which makes
// loadPMXFile return false, adds the problem with the stream's name, and gives back the code the
// handler has to return.
int EndRead(void* user, IFFChunk* chunk, const char* what)
{
    auto* parse = static_cast<SkyParse*>(user);
    parse->ended = true;
    const std::string text = std::string("Background file (") + PMX::StreamName(chunk) + "): " + what;
    parse->sky->addProblem(text);
    return PMX::Malformed(chunk, what);
}

}  // namespace

// Reads one model file of a sky. With no folder the file's name is the folder too: "M01" reads
// "data:Background/M01/M01.pmx", while "M01_light" in the folder "M01" reads
// "data:Background/M01/M01_light.pmx". True only when the parse gave 0 and no handler ended it.
bool Background::loadPMXFile(const char* file, const char* folder)
{
    if (file == nullptr)
        return false;
    // The light file (read from the sky's folder) brings only lights: its drawable mesh form goes
    // to a mesh of its own, dropped after the read, so that it never replaces the sky's mesh.
    const bool lightFile = folder != nullptr;
    if (folder == nullptr)
        folder = file;
    // Cut before the extension is added, so even an overlong path still ends in ".pmx". HandleHIER
    // builds the animation file's name from the same path.
    const std::string path = Truncated(Format2("data:Background/%s/%s", folder, file), kSkyPathMax);
    m_data->path = path;
    const std::string fullName = path + ".pmx";
    {
        // Opened only to tell a missing file from an unreadable one in the report; the scope
        // closes it before the real read.
        std::unique_ptr<ByteStream> probe(FilePath::OpenStream(fullName.c_str(), SM_Read));
        if (probe == nullptr) {
            dbFatalfAux("Background file (%s) not found", fullName.c_str());
            addProblem("Background file (" + fullName + ") not found");
            return false;
        }
    }
    RamStream stream;
    if (!ModelChunks::ReadWholeFile(fullName.c_str(), stream)) {
        addProblem("Background file (" + fullName + ") could not be read");
        return false;
    }
    // Lives on the stack and is passed to the handlers by address, so it has to outlast
    // iff.parse().
    SkyParse parse{this, file};
    std::string errorText;
    IFF iff;
    iff.attach(&stream);
    iff.addHandler(IFF_ID("VERS"), IFF_FORM, HandleVERS, &parse, nullptr, 1);
    iff.addHandler(IFF_ID("DTRM"), IFF_FORM, HandleDTRM, &parse, nullptr, 0);
    iff.addHandler(IFF_ID("BGLT"), IFF_NRML, HandleBGLT, &parse, nullptr, 0);
    iff.addHandler(IFF_ID("BGMS"), IFF_FORM, HandleBGMS, &parse, nullptr, 0);
    iff.addHandler(IFF_ID("BGSG"), IFF_FORM, HandleBGSG, &parse, nullptr, 0);
    iff.addHandler(IFF_ID("STRF"), IFF_NRML, HandleSTRF, &parse, nullptr, 0);
    Mesh* lightMesh = nullptr;
    // The loader writes through the addresses given here: a light file fills the local pointer,
    // the sky file the sky's own mesh.
    MeshLoader::addIFFParseHandlers(&iff, lightFile ? &lightMesh : &m_data->mesh, &errorText);
    const int result = iff.parse();
    // Cleared while lightMesh and errorText, whose addresses the loader was given, still exist.
    MeshLoader::clearIFFParseHandlers();
    if (lightMesh != nullptr)
        lightMesh->release();
    if (!errorText.empty())
        addProblem("Background file (" + fullName + "): " + errorText);
    if (m_data->mesh != nullptr) {
        m_data->mesh->setMinLOD(1.0f);
        m_data->mesh->setDetailLevel(1.0f);
    }
    return result == 0 && !parse.ended;
}

// The version number is read but not compared, so every version is accepted; only one that is cut
// off ends the file.
int Background::HandleVERS(IFF*, IFFChunk* chunk, void* user, void*)
{
    uint32_t version = 0;
    if (!PMX::ReadU32(chunk, version))
        return EndRead(user, chunk, "the version is cut off");
    return 0;
}

// A container: it adds handlers for the chunks inside it and parses on. The user pointer is passed
// along unchanged, so nested handlers report to the same SkyParse. Stars may thus stand inside
// this form or at the file's top level.
int Background::HandleDTRM(IFF* iff, IFFChunk*, void* user, void*)
{
    iff->addHandler(IFF_ID("HIER"), IFF_FORM, HandleHIER, user, nullptr, 0);
    iff->addHandler(IFF_ID("STRF"), IFF_NRML, HandleSTRF, user, nullptr, 0);
    return iff->parse();
}

// Reads the joints and makes the moving copy that the animators act on. Both hierarchies are
// replaced together, since the dynamic one mirrors the static one.
int Background::HandleHIER(IFF*, IFFChunk* chunk, void* user, void*)
{
    Data& d = SkyOf(user)->data();
    // Imported into a local owner first, so a failed import frees itself and leaves the sky's
    // present hierarchies alone.
    auto hierarchy = std::make_unique<HierarchyStatic>();
    if (!hierarchy->import(chunk))
        return EndRead(user, chunk, "the joint hierarchy cannot be read");
    delete d.animHierarchy;
    delete d.hierarchy;
    d.hierarchy = hierarchy.release();
    d.hierarchy->setParentMesh(d.mesh);
    d.animHierarchy = new HierarchyDynamic();
    d.animHierarchy->mirrorStatic(d.hierarchy);
    // Only names the file; load() opens it after the parse is over, when the hierarchy it needs is
    // complete.
    d.animFileName = d.path + ".mad";
    return 0;
}

// The chunk's presence is the whole message, and its contents are not read. For "M01" it asks
// load() for "M01_light" from the folder "M01"; a nested read here would run inside the parse
// still going on.
int Background::HandleBGLT(IFF*, IFFChunk*, void* user, void*)
{
    auto* parse = static_cast<SkyParse*>(user);
    Data& d = parse->sky->data();
    d.baseName = parse->fileName;
    d.lightFileName = parse->fileName + "_light";
    return 0;
}

int Background::HandleBGMS(IFF* iff, IFFChunk*, void* user, void*)
{
    iff->addHandler(IFF_ID("BMSH"), IFF_NRML, HandleBMSH, user, nullptr, 0);
    return iff->parse();
}

int Background::HandleBMSH(IFF* iff, IFFChunk* chunk, void* user, void*)
{
    // A leading number stands before the mesh data; it has to be read to reach the mesh, though
    // its value is not used.
    uint32_t unused = 0;
    if (!PMX::ReadU32(chunk, unused))
        return EndRead(user, chunk, "the sphere mesh is cut off");
    BasicMesh* mesh = BasicMesh::create();
    const int result = mesh->load(iff, chunk, nullptr, nullptr);
    // Does not go through EndRead, so that the mesh loader's own result code is returned. The mesh
    // is not yet in the list and must be released by hand.
    if (result != 0) {
        mesh->release();
        static_cast<SkyParse*>(user)->ended = true;
        SkyOf(user)->addProblem(std::string("Background file (") + PMX::StreamName(chunk) +
                                "): a sphere mesh cannot be read");
        return result;
    }
    mesh->optimize();
    // From here the list owns the mesh. The deleter calls release(), as a plain delete would
    // bypass the mesh's own way of ending.
    SkyOf(user)->data().backgroundMeshes.emplace_back(mesh, [](BasicMesh* m) { m->release(); });
    return 0;
}

namespace {

// Appends stars as lists of at most StarList::kMaxStars (16-bit indices).
void AppendStarLists(Background::Data& d, StarList::StarType type, Texture* texture, const std::string& textureName,
                     const std::vector<StarList::Star>& stars)
{
    size_t from = 0;
    // A do loop, so that a chunk with no stars still adds one empty list. With more than kMaxStars
    // stars, full lists come first and the rest goes into the last one.
    do {
        const size_t count = std::min(StarList::kMaxStars, stars.size() - from);
        auto list = std::make_shared<StarList>(type);
        if (type == StarList::Textured && texture != nullptr)
            list->setTexture(textureName.c_str());
        list->addStars(std::vector<StarList::Star>(stars.begin() + static_cast<std::ptrdiff_t>(from),
                                                   stars.begin() + static_cast<std::ptrdiff_t>(from + count)));
        // Built only after its stars are added, and before the list is shared with the sky.
        list->build();
        d.starLists.push_back(std::move(list));
        from += count;
    } while (from < stars.size());
}

// The `count` star records of `Floats` floats that follow in the chunk, each made into a star by
// `make`; the chunk's end is checked first, so that a count past it reads nothing (reported).
template <size_t Floats, class Make>
int ReadStarRecords(IFFChunk* chunk, void* user, uint32_t count, const char* pastEnd, std::vector<StarList::Star>& stars,
                    Make make)
{
    // Multiplied in 64 bits: 134217728 records of 8 floats need 4294967296 bytes, which would wrap
    // to 0 in 32 bits and pass the test. Checking before the resize also keeps a false count from
    // asking for a huge allocation.
    if (uint64_t(count) * Floats * 4u > PMX::BytesLeft(chunk))
        return EndRead(user, chunk, pastEnd);
    stars.resize(count);
    for (StarList::Star& star : stars) {
        float v[Floats];
        for (float& f : v)
            PMX::ReadF32(chunk, f);
        star = make(v);
    }
    return 0;
}

}  // namespace

// Reads a group of textured stars: the texture's name, a count, then 8 floats per star. The stars
// are read before the texture is looked for, so a group with both faults reports the cut-off data.
int Background::HandleBGSG(IFF*, IFFChunk* chunk, void* user, void*)
{
    std::string name;
    uint32_t count = 0;
    if (!PMX::ReadString(chunk, name, 1024) || !PMX::ReadU32(chunk, count))
        return EndRead(user, chunk, "the star group's texture or count is cut off");
    std::vector<StarList::Star> stars;
    // Position, size, colour.
    if (const int result = ReadStarRecords<8>(chunk, user, count, "the star group's stars run past the chunk", stars,
                                              [](const float* v) {
                                                  // The file has the size fourth, but Star takes it
                                                  // last, so v[3] moves behind the four colour values.
                                                  return StarList::Star{v[0], v[1], v[2], v[4], v[5], v[6], v[7], v[3]};
                                              }))
        return result;
    const std::string textureName = "Data:/Background/Stars/" + name;
    Texture* texture = TextureRegistry::find(textureName, true, true, false, "def");
    // A missing texture ends the file and adds no list; the stars already read are dropped.
    if (texture == nullptr) {
        static_cast<SkyParse*>(user)->ended = true;
        SkyOf(user)->addProblem(std::string("Background file (") + PMX::StreamName(chunk) +
                                "): the star texture " + textureName + " was not found");
        return PMX::kMalformed;
    }
    AppendStarLists(SkyOf(user)->data(), StarList::Textured, texture, textureName, stars);
    // Gives back the reference that find() took for this function. It comes after the lists are
    // built, since they look the texture up by name.
    if (TextureRegistry* textures = TextureRegistry::current())
        textures->releaseTexture(texture);
    return 0;
}

// Reads untextured stars: a count, then 7 floats per star. The size is already last in the file,
// and alpha, which the file lacks, is put in before it.
int Background::HandleSTRF(IFF*, IFFChunk* chunk, void* user, void*)
{
    uint32_t count = 0;
    if (!PMX::ReadU32(chunk, count))
        return EndRead(user, chunk, "the star count is cut off");
    std::vector<StarList::Star> stars;
    // Position, colour, size; alpha 1.
    if (const int result = ReadStarRecords<7>(chunk, user, count, "the stars run past the chunk", stars,
                                              [](const float* v) {
                                                  return StarList::Star{v[0], v[1], v[2], v[3], v[4], v[5], 1.0f, v[6]};
                                              }))
        return result;
    AppendStarLists(SkyOf(user)->data(), StarList::Point, nullptr, std::string(), stars);
    return 0;
}

// ---- Lua files ----------------------------------------------------------------------------------

namespace {

// Opens and closes the file just to see whether it is there. Both Lua files are optional, so the
// callers use this to leave quietly, without a reported problem.
bool LuaFileExists(const std::string& path)
{
    std::unique_ptr<ByteStream> probe(FilePath::OpenStream(path.c_str(), SM_Read));
    return probe != nullptr;
}

// The positions 1, 2, ... of the current table that are tables, in order, until one is missing;
// `each` runs with that table pushed.
template <class Each>
void ForEachNumbered(LuaConfig& config, Each each)
{
    // Counts from 1 as Lua arrays do. With tables at 1, 2 and 4 it runs twice and never reaches 4.
    // The callback may return early, but it must pop whatever it pushes itself, or the pop after
    // it would close the wrong table.
    for (int i = 1;; ++i) {
        const std::string key = std::to_string(i);
        if (config.GetType(key.c_str()) != LuaConfig::LT_Table)
            return;
        config.PushTable(key.c_str());
        each();
        config.PopTable();
    }
}

// Up to `most` values of an array into the first places of `out` (more than that: none).
void ReadUpTo(LuaConfig& config, const char* key, float* out, uint32_t most)
{
    float values[16];
    const uint32_t n = config.GetFloatArray(key, values, most);
    std::copy(values, values + n, out);
}

// All or nothing: out is written only when the array has exactly the wanted number of values, so
// the caller's defaults survive a missing or wrong entry.
bool ReadVector(LuaConfig& config, const char* key, float* out, uint32_t exact)
{
    float values[16];
    // Asks for up to 16 values, not just the wanted number, so that an array that is too long is
    // seen as such: 4 values where 3 are wanted give n = 4 and false.
    const uint32_t n = config.GetFloatArray(key, values, 16);
    if (n != exact)
        return false;
    std::copy(values, values + n, out);
    return true;
}

}  // namespace

// Creates the lens flares listed in the sky's main Lua file and keeps their ids for release(). A
// missing file or table means a sky without flares.
void Background::loadLUAFile(const char* name)
{
    if (name == nullptr)
        return;
    const std::string path = Format2("data:background/%s/%s.lua", name, name);
    if (!LuaFileExists(path))
        return;
    LuaConfig config(path.c_str());
    if (!config.LoadFile(path.c_str())) {
        addProblem("Background file (" + path + ") failed to load");
        return;
    }
    if (config.GetType("lensflares") != LuaConfig::LT_Table)
        return;
    LensFlareManager* flares = LensFlareManager::Instance();
    config.PushTable("lensflares");
    LuaConfig::Iterator it;
    while (config.NextEntry(it)) {
        // The first entry that is not a table ends the list, and flares already created stay.
        if (it.type != LuaConfig::LT_Table)
            break;
        config.PushTable(it.name.c_str());
        std::string flareName;
        config.GetString("name", flareName);
        flareName = Truncated(flareName, kSkyNameMax);
        float position[3] = {1, 1, 1};
        // The result is ignored on purpose: a position without exactly three numbers stays (1, 1,
        // 1).
        ReadVector(config, "position", position, 3);
        bool infinite = true;
        config.GetBool("infinite", infinite, true);
        std::string follow;
        config.GetString("follow", follow);
        follow = Truncated(follow, kSkyNameMax);
        // Popped before the tests below, so that their break and continue leave the table stack as
        // NextEntry and the last PopTable expect it.
        config.PopTable();
        if (m_data->flareCount >= kMaxFlares) {
            dbWarningfAux(0, "Background file (%s): more than %d lens flares; the rest are ignored.", path.c_str(),
                          kMaxFlares);
            addProblem("Background file (" + path + "): more than 32 lens flares");
            break;
        }
        // Without a manager nothing is created and no id is stored, so release() has no flares to
        // delete.
        if (flares == nullptr)
            continue;
        const LensFlareManager::ObjectId id =
            flares->ObjectCreate(flareName.c_str(), vector3(position[0], position[1], position[2]), infinite);
        m_data->flareIds[m_data->flareCount++] = id;
        if (!follow.empty())
            flares->ObjectSetFollow(id, follow.c_str());
    }
    config.PopTable();
}

// Reads the optional settings file. Defaults are set before anything can return, so a missing or
// broken file leaves a sky that draws its sphere and stars and nothing extra. Order matters in
// places: "superChrome" multiplies the value read from "env", and a bad "sun" ends the rest.
void Background::loadExtraSettingsLUAFile(const char* name)
{
    Data& d = *m_data;
    d.useSharp = d.drawPre = d.drawPost = d.clearDepth = false;
    d.drawSphere = d.drawStars = true;
    if (name == nullptr)
        return;
    const std::string path = Format2("data:background/%s/%s_extra.lua", name, name);
    std::unique_ptr<LuaConfig> config;
    if (LuaFileExists(path)) {
        config = std::make_unique<LuaConfig>(path.c_str());
        if (!config->LoadFile(path.c_str())) {
            addProblem("Background file (" + path + ") failed to load");
            config.reset();
        }
    }
    auto readSwitches = [&](LuaConfig& c) {
        for (auto [key, field] : {std::pair<const char*, bool*>{"usesharp", &d.useSharp}, {"draw_pre", &d.drawPre},
                                  {"draw_sphere", &d.drawSphere}, {"draw_stars", &d.drawStars},
                                  {"draw_post", &d.drawPost}, {"clear_depth", &d.clearDepth}}) {
            float value = 0.0f;
            // Switches are numbers, 0 for off and any other for on. An entry of another type, or
            // none, keeps the default already in the field.
            if (c.GetType(key) == LuaConfig::LT_Number && c.GetFloat(key, value))
                *field = value != 0.0f;
        }
    };
    if (config != nullptr) {
        readSwitches(*config);
        if (config->GetType("env") == LuaConfig::LT_Table) {
            config->PushTable("env");
            config->GetFloat("refl_scale", d.envParams.x, 1.0f);
            // Put back to 1 first, because ReadUpTo fills only the leading places: two given
            // values leave the last two at 1.
            d.backExps = vector4(1, 1, 1, 1);
            d.shipExps = vector4(1, 1, 1, 1);
            ReadUpTo(*config, "back_exps", &d.backExps.x, 4);
            ReadUpTo(*config, "ship_exps", &d.shipExps.x, 4);
            config->PopTable();
        }
    }
    bool chrome = false;
    // Works without a settings file as well. A refl_scale of 0.5 becomes 5 when the option is on,
    // and off multiplies by 1.
    if (CmdLine::Get("superChrome", chrome))
        d.envParams.x *= chrome ? 10.0f : 1.0f;
    if (config == nullptr)
        return;
    LuaConfig& c = *config;

    if (c.GetType("sun") == LuaConfig::LT_Table) {
        c.PushTable("sun");
        float position[8] = {};
        // One or two numbers are enough, since the missing ones stay 0; only an empty result
        // counts as no position.
        const uint32_t n = c.GetType("position") == LuaConfig::LT_Table ? c.GetFloatArray("position", position, 3) : 0;
        if (n == 0) {
            // A sun without a usable position ends the file here.
            c.PopTable();
            return;
        }
        // Only the direction of the given position survives: (0, 3, 4) is stored as (0, 6, 8),
        // length 10.
        d.sunPosition = NormalisedTo(vector3(position[0], position[1], position[2]), 10.0f);
        std::string follow;
        if (c.GetString("follow", follow) && !follow.empty())
            d.sunFollow = Truncated(follow, kSkyNameMax);
        // Each current value is also its own default, so a missing entry keeps what reset() set.
        c.GetFloat("rayBoost", d.rayBoost, d.rayBoost);
        c.GetFloat("rayDensity", d.rayDensity, d.rayDensity);
        c.GetFloat("rayExposure", d.rayExposure, d.rayExposure);
        c.GetFloat("rayFalloff", d.rayFalloff, d.rayFalloff);
        ReadVector(c, "rayArcRange", d.rayArcRange, 4);
        ReadVector(c, "rayArcCurve", d.rayArcCurve, 2);
        ReadVector(c, "rayArcMotion", d.rayArcMotion, 2);
        c.PopTable();
    }

    if (c.GetType("post_offset") == LuaConfig::LT_Table) {
        c.PushTable("post_offset");
        // Cleared first, so that with fewer than three numbers the remaining axes are 0 and not
        // left from before.
        d.globalScale = d.deltaScale = vector3(0, 0, 0);
        ReadUpTo(c, "global_scale", &d.globalScale.x, 3);
        ReadUpTo(c, "delta_scale", &d.deltaScale.x, 3);
        c.GetFloat("delta_radius", d.deltaRadius, 0.0f);
        c.GetFloat("delta_curve", d.deltaCurve, 1.0f);
        c.PopTable();
    }

    if (c.GetType("ship_gamma") == LuaConfig::LT_Table) {
        c.PushTable("ship_gamma");
        float curves[3];
        // Without exactly three curves the global value is left alone, and a gammaScale entry by
        // itself has no effect.
        if (ReadVector(c, "gammaCurves", curves, 3)) {
            float gamma[4] = {1, 1, 1, 1};
            namedData value;
            value.identifier = GFX_identGenStr("gammaScale", false);
            value.size = 16;
            value.type = DT_Float;
            value.data = gamma;
            std::vector<namedData*> set{&value};
            // The present global is fetched before it is changed: the three curves overwrite the
            // first places, while the fourth keeps what was fetched unless the file names a
            // gammaScale.
            GFX_globalGetData(&set);
            std::copy(curves, curves + 3, gamma);
            c.GetFloat("gammaScale", gamma[3], gamma[3]);
            // A revision of -1 becomes 1; any other is moved on by one bump from the fetched one.
            value.revision = value.revision == -1 ? 1 : HELP_BumpRevision(value.revision);
            GFX_globalSetData(&set, true);
        }
        c.PopTable();
    }

    if (c.GetType("bloom") == LuaConfig::LT_Table) {
        c.PushTable("bloom");
        ReadVector(c, "lumiMin", d.bloomMin.lumi, 3);
        ReadVector(c, "inMin", d.bloomMin.in, 3);
        ReadVector(c, "lumiMax", d.bloomMax.lumi, 3);
        ReadVector(c, "inMax", d.bloomMax.in, 3);
        for (auto [key, out] : {std::pair<const char*, float*>{"outMin", d.bloomMin.out}, {"outMax", d.bloomMax.out}}) {
            float values[4] = {0, 0, 0, 0};
            const uint32_t n = c.GetFloatArray(key, values, 4);
            if (n == 3)
                values[3] = 0.0f;
            // Three numbers get a 0 in the fourth place, four are taken as they are, and any other
            // count leaves the default.
            if (n == 3 || n == 4)
                std::copy(values, values + 4, out);
        }
        if (c.GetType("nodes") == LuaConfig::LT_Table) {
            c.PushTable("nodes");
            bool warned = false;
            ForEachNumbered(c, [&] {
                float direction[3];
                // A node without a three-number direction is passed over and takes up no place;
                // numbering goes on with the next.
                if (!ReadVector(c, "direction", direction, 3))
                    return;
                if (d.bloomNodeCount >= kMaxBloomNodes) {
                    if (!warned)
                        dbWarningfAux(0, "Background file (%s): more than %d bloom nodes; the rest are ignored.",
                                      path.c_str(), kMaxBloomNodes);
                    if (!warned)
                        addProblem("Background file (" + path + "): more than 16 bloom nodes");
                    // Set after both messages, so a file with 20 valid nodes is reported once and
                    // not four times.
                    warned = true;
                    return;
                }
                BloomNode& node = d.bloomNodes[d.bloomNodeCount++];
                const vector3 v(direction[0], direction[1], direction[2]);
                // A zero direction cannot be made a unit vector and NormalisedTo would return it
                // as it is, so the z axis stands in for it.
                node.direction = dot(v, v) > 0.0f ? NormalisedTo(v, 1.0f) : vector3(0, 0, 1);
                c.GetFloat("faceIn", node.faceIn, 1.0f);
                c.GetFloat("faceOut", node.faceOut, -1.0f);
                c.GetFloat("bloomIn", node.bloomIn, 1.0f);
                c.GetFloat("bloomOut", node.bloomOut, 1.0f);
            });
            c.PopTable();
        }
        c.PopTable();
    }

    for (const auto& entry : {std::pair<const char*, bool>{"filtersPre", false}, {"filtersPost", true}}) {
        // Not a structured binding: the lambda below captures it, which C++17 allows only for
        // plain variables.
        const char* key = entry.first;
        const bool post = entry.second;
        // Without the table the default filter from reset() stays. With it the list is emptied
        // first, so the file's names replace the default, and an empty table leaves no filter at
        // all.
        if (c.GetType(key) != LuaConfig::LT_Table)
            continue;
        (post ? d.postFilters : d.preFilters).clear();
        c.PushTable(key);
        ForEachNumbered(c, [&] {
            std::string filter;
            if (c.GetString("name", filter))
                d.EditFilter(Truncated(filter, kFilterNameMax).c_str(), post, true);
        });
        c.PopTable();
    }

    // Skipped when no animation file was imported, as AddAnim would find nothing by name.
    if (d.animations != nullptr && c.GetType("anims") == LuaConfig::LT_Table) {
        c.PushTable("anims");
        ForEachNumbered(c, [&] {
            std::string animName;
            c.GetString("Anim_Name", animName);
            float rate = 1.0f;
            // Without an entry the count is 0, which is passed on as a count; to loop forever the
            // file has to give a negative number.
            int loops = 0;
            c.GetFloat("Anim_Rate", rate, 1.0f);
            c.GetInt("Anim_Loops", loops, 0);
            d.AddAnim(Truncated(animName, kFilterNameMax).c_str(), rate, loops);
        });
        c.PopTable();
    }
}

// ---- The tick -----------------------------------------------------------------------------------

// stand-in: none
void Background::updateSim(float dt)
{
    // Animations advance only for a sky with both a mesh and joints. An animator may report to
    // BKG_AnimFinished from within the update, which empties its slot but does not resize the
    // list.
    StandIn::record("Background::updateSim");
    if (m_data->mesh != nullptr && m_data->animHierarchy != nullptr)
        m_data->animHierarchy->updateAnimators(dt);
}
