/*
 * Holds the rendering workspace's start-up and shut-down, the reading of shader manifests and the
 * layout of sub-views and outputs. Init sets up state and textures, reads the two manifests into
 * the surface, program, alias and global stores, then lays out the views; Exit and the destructor
 * release those stores. The layout code works from the device size, the stereo value and the facet
 * count, and does nothing while these are unchanged. Display parameter callbacks write straight
 * into gG3WS, so a new stereo value counts from the next updateViews.
 */
#include "Source/Render/GL/gen3WS.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/gfxContext.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxEnv.h"
#include "Source/Render/GL/gfxGL.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxProgram.h"
#include "Source/Render/GL/gfxScript.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxTexture.h"

gen3WS gG3WS;

// Each matrix starts as the identity, so a view rebuilt by setupViews has usable matrices before
// anyone sets them.
subviewStub::subviewStub()
{
    for (matrix4& m : matrices)
        m = matrix4::ident;
}

namespace {

constexpr int kMaxFacets = 24;

// Only stores the value; the views change when updateViews next runs. The value is returned
// unaltered.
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

// The output order is left, right, bottom, top. A rectangle at x 960 with width 960 on a device
// 1920 wide gives left 0.5 and right 1.0.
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
    // Without the option there is one facet. Only the upper limit is applied here; setupViews
    // raises a count of zero or less to 1.
    facetCount = 1;
    int facets = 0;
    if (CmdLine::Get("facetCount", facets))
        facetCount = std::min(facets, kMaxFacets);
}

// Stereo takes precedence over facets: from 0.5 upwards the facet count is passed as 1, whatever
// the option asked for.
void subviewWS::updateViews()
{
    const bool isStereo = stereo >= 0.5f;
    setupViews(static_cast<int>(gG3WS.device.width), static_cast<int>(gG3WS.device.height), isStereo ? 1 : 0,
               isStereo ? 1 : facetCount);
}

void subviewWS::setupViews(int width, int height, int isStereo, int facets)
{
    // This comes before the comparison, so that requests for 0 and for 1 facet count as the same
    // layout. It also means the initial -1 entries never match, and the first call builds the
    // lists.
    if (facets <= 0)
        facets = 1;
    const int32_t layout[4] = {width, height, isStereo, facets};
    // Returning here keeps the existing views with their matrices and current selection; a rebuild
    // resets them all.
    if (std::equal(layout, layout + 4, lastLayout))
        return;
    std::copy(layout, layout + 4, lastLayout);

    // Entries 0 and 1 are the final and interface views; scene views start at 2. Stereo needs two
    // of those, hence 4, and three facets need 5 entries.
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
            // Each facet takes an equal share of the width still left, so rounding loses no
            // column. A width of 1000 over 3 facets gives 333, then 667 / 2 = 333, then 334.
            const int w = (width - x) / (facets - i);
            v.mask = SUBVIEW_Scene | SUBVIEW_Facet;
            v.viewport = displayRect{x, 0, static_cast<uint32_t>(w), static_cast<uint32_t>(height)};
            v.facet = i;
            // Offsets are centred on zero: three facets get -1, 0 and 1, two get -0.5 and 0.5.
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
        // The right eye takes the remainder, so an odd width is covered in full: 1921 splits into
        // 960 and 961.
        views[3].viewport = displayRect{half, 0, static_cast<uint32_t>(width - half), static_cast<uint32_t>(height)};
        views[3].output = 1;
        outputCount = 2;
    }
    for (subviewStub& v : views)
        Normalise(v.viewport, width, height, v.normalised);

    outputs.assign(static_cast<size_t>(outputCount), outputStub());
    currentOutput = -1;
    // Each output's rectangle is the box around the scene views assigned to it. Three facets on a
    // device 1000 wide share output 0, which spans 0 to 1000; in stereo each eye has an output of
    // its own. This has to follow the filling of the views, because the mask selects from them.
    for (int o = 0; o < outputCount; ++o) {
        const int active = GFX_subviewsApplyMask(SUBVIEW_Scene);
        bool any = false;
        // 64-bit edges keep the sum of a signed position and an unsigned 32-bit size from
        // overflowing.
        int64_t left = 0, bottom = 0, right = 0, top = 0;
        for (int p = 0; p < active; ++p) {
            GFX_subviewsSetCurrent(p, true);
            const subviewStub& v = views[static_cast<size_t>(activeList[static_cast<size_t>(p)])];
            if (v.output != o)
                continue;
            const int64_t l = v.viewport.x, bt = v.viewport.y;
            const int64_t r = l + v.viewport.width, t = bt + v.viewport.height;
            // The first matching view sets the box. Starting from the zeros instead would stretch
            // the right eye's box back to x 0.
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

gen3WS::gen3WS() = default;

namespace {

// The order must follow the CONFIG_ enumeration, since PullState stores the setting named by entry
// i in config[i].
const char* const kConfigNames[CONFIG_Count] = {
    "CFG_Anti_Alias", "CFG_Frame_Sync", "CFG_DepthBias_FX", "CFG_DoF_FX",  "CFG_MotionBlur_FX",
    "CFG_GodRays_FX", "CFG_Bloom_FX",   "CFG_Shadow_Quality", "CFG_UI_FX",
};

// The largest element count a manifest's "global" value may declare.
constexpr long kGlobalMaxElements = 4096;

// A manifest's "global" line: type (prefix "float", "vec" or "int" and an element count), name and
// up to four numbers. False for a line that declares nothing.
bool AddGlobal(std::vector<namedData*>& globals, const char* line)
{
    char keyword[64] = "", type[128] = "", name[128] = "";
    float numbers[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Keyword, type and name are required; numbers that are absent stay zero. The field widths are
    // one below the buffer sizes, leaving room for the terminator.
    if (std::sscanf(line, "%63s %127s %127s %f %f %f %f", keyword, type, name, &numbers[0], &numbers[1], &numbers[2],
                    &numbers[3]) < 3)
        return false;
    dataType kind;
    const char* count = nullptr;
    if (strncasecmp(type, "float", 5) == 0) {
        kind = DT_Float;
        count = type + 5;
    } else if (strncasecmp(type, "vec", 3) == 0) {
        kind = DT_Float;
        count = type + 3;
    } else if (strncasecmp(type, "int", 3) == 0) {
        kind = DT_Int;
        count = type + 3;
    } else {
        return false;
    }
    // The count is the number after the type's prefix: "vec4" gives 4. A bare "float" has no
    // digits, gives 0 and is refused, so a single value is written "float1".
    const long elements = std::strtol(count, nullptr, 10);
    if (elements < 1 || elements > kGlobalMaxElements)
        return false;
    auto* value = new namedData;
    value->identifier = GFX_identGenStr(name, false);
    // Both kinds use 4 bytes per element, so "vec4" takes 16 bytes.
    value->size = static_cast<int32_t>(elements * 4);
    value->type = kind;
    value->revision = 1;
    // Elements beyond the four a line can give are zero.
    auto* bytes = new char[static_cast<size_t>(value->size)]();
    for (long i = 0; i < std::min(elements, 4L); ++i) {
        if (kind == DT_Float) {
            std::memcpy(bytes + 4 * i, &numbers[i], 4);
        } else {
            // Numbers are parsed as floats for both kinds, and an integer drops its fraction
            // towards zero: 2.9 becomes 2 and -2.9 becomes -2.
            const int32_t whole = static_cast<int32_t>(std::trunc(numbers[i]));
            std::memcpy(bytes + 4 * i, &whole, 4);
        }
    }
    value->data = bytes;
    // From here the list owns the record and its data; GFX_namedDataSetFree releases them in Exit
    // or in the destructor.
    globals.push_back(value);
    return true;
}

void AddAlias(identHeap& aliases, const char* line)
{
    char keyword[64] = "", surface[128] = "", alias[256] = "", argument[256] = "";
    if (std::sscanf(line, "%63s %127s %255s %255s", keyword, surface, alias, argument) < 3)
        return;
    const uint32_t identifier = GFX_identGenStr(alias, true);
    // The first declaration of an alias wins. A repeated one returns before its surface is loaded.
    if (identifier == 0 || aliases.Find(identifier) != nullptr)
        return;
    auto* entry = new aliasEntry;
    entry->setName(alias);
    entry->identifier = identifier;
    entry->surface = gG3WS.LoadSurface(surface, false);
    std::snprintf(entry->argument, sizeof(entry->argument), "%s", argument);
    aliases.Add(entry);
}

// The entries are deleted before the heap forgets them, since Clear follows with no other pointer
// to them kept here. The surfaces they point to belong to the surface heap and are left alone.
void DropAliases(identHeap& aliases)
{
    aliases.ForEach([](identPayload* entry) { delete static_cast<aliasEntry*>(entry); });
    aliases.Clear();
}

}  // namespace

gen3WS::~gen3WS()
{
    // A process that never attached a window (the tools, the servers, the test programs) loads
    // surfaces and programs all the same, and a process may end with its window attached: what the
    // loads made goes with the workspace. Nothing is sent to GL from here: at the process's end the
    // context may be gone with its window, and its objects go with it. Only the workspace's own
    // members are touched: the other render statics may be gone already.
    HELP_GLUnload();
    DropSurfaces();
    DropAliases(aliases);
    DropPrograms();
    GFX_namedDataSetFree(&globals, true);
}

void gen3WS::Init()
{
    initialised = true;
    InitState();
    InitTextures();
    defs.setSpoolVal("part_id", GFX_glGetPartNumber(), DEF_Base);
    LoadManifest("dev_config.manifest", DEF_Base);
    defs.scanCmdLine();
    LoadManifest("master.manifest", DEF_Master);
    subviews.init();
    // The layout is built from the device size held in the workspace, so that has to be set before
    // Init.
    subviews.updateViews();
    vr.init();
    InitFilters();
    // AddGlobal appends in file order, so sorting waits until both manifests have been read.
    GFX_namedDataSetSort(&globals);
    globalRevision = HELP_BumpRevision(globalRevision);
}

void gen3WS::Exit()
{
    ExitFilters();
    ExitSurfaces();
    DropAliases(aliases);
    ExitPrograms();
    GFX_namedDataSetFree(&globals, true);
    HELP_ExitTextures();
}

// Handles three kinds of line, with keywords in either case: "load" with "surface" or "program",
// "pmx_alias" and "global". Anything else is skipped, and reading goes on.
int gen3WS::LoadManifest(const char* name, HELP_DefProc scope)
{
    char path[400];
    if (name != nullptr && std::strcmp(name, "dev_config.manifest") == 0)
        std::snprintf(path, sizeof(path), "macmanifest:%s", name);
    else
        std::snprintf(path, sizeof(path), "data:shaders\\%s", name != nullptr ? name : "");
    HELP_Spool spool(path, scope);
    // The first line that declares nothing (ignored, and told once).
    std::string misread;
    while (const char* line = spool.Next()) {
        char keyword[64] = "", second[128] = "", third[256] = "";
        const int tokens = std::sscanf(line, "%63s %127s %255s", keyword, second, third);
        bool used = false;
        if (strcasecmp(keyword, "load") == 0) {
            if (tokens >= 3 && strcasecmp(second, "surface") == 0) {
                GFX_surfLoad(third, false);
                used = true;
            } else if (tokens >= 3 && strcasecmp(second, "program") == 0) {
                GFX_progLoad(third, false);
                used = true;
            }
        } else if (strcasecmp(keyword, "pmx_alias") == 0) {
            AddAlias(aliases, line);
            // A repeated alias still counts as used, so it is not reported as a misread line.
            used = tokens >= 3;
        } else if (strcasecmp(keyword, "global") == 0) {
            used = AddGlobal(globals, line);
        }
        // Only the first misread line is kept, which limits the report to one per manifest however
        // many lines are wrong.
        if (!used && misread.empty())
            misread = line;
    }
    // A manifest that cannot be read is told by the reader; the development manifest holds
    // definitions only.
    if (spool.firstFileRead()) {
        if (!misread.empty())
            HELP_ScriptFault(path, "parse", "Shader manifest %s: a line that declares nothing is ignored: '%s'", path,
                             misread.c_str());
        if (scope == DEF_Master && spool.linesReturned() == 0)
            HELP_ScriptFault(path, "empty", "Shader manifest %s declares nothing: no program, surface or shader value loads from it",
                             path);
    }
    return 1;
}

void gen3WS::ResetShaders()
{
    // Programs are reloaded before surfaces. Those that consulted no definition are skipped, as a
    // changed definition does not affect their scripts.
    programs.ForEach([](identPayload* object) {
        auto* program = static_cast<progRes*>(object);
        if (program->consulted > 0)
            program->Load();
    });
    // The bound instance, its layer and the surface are let go before any surface reloads, so no
    // binding to the old contents stays current. Drawing afterwards has to bind its instance
    // again.
    currentSurfaceInstance = kInvalidHandle;
    layerIndex = -1;
    SelectSurface(nullptr);
    surfaces.ForEach([](identPayload* object) {
        auto* surface = static_cast<surfRes*>(object);
        if (surface->consulted > 0)
            surface->Load();
    });
}

void gen3WS::PullState()
{
    for (int i = 0; i < CONFIG_Count; ++i)
        config[i] = GFX_envGetEntry(GFX_identGenStr(kConfigNames[i], true));
    // This reads the slot the loop has just filled, so it has to come after it.
    SetFrameSync(config[CONFIG_FrameSync]);
}
