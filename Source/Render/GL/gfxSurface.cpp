// Surfaces and surface instances. Reading the scripts needs no device; binding a layer selects its
// program (gfxProgram.cpp) and feeds it the layer's constants and the instance's values.
#include "Source/Render/GL/gfxSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxProgram.h"
#include "Source/Render/GL/gfxProgramScript.h"
#include "Source/Render/GL/gfxGL.h"
#include "Source/Render/GL/gfxScript.h"
#include "Source/Render/GL/gfxTexture.h"

namespace {

// The trailing () zero-fills the buffer, so bytes the caller does not write stay zero. A size of 0
// gives a record without data, which is the form an alias takes.
namedData* NewValue(uint32_t identifier, dataType type, int32_t size)
{
    auto* value = new namedData;
    value->identifier = identifier;
    value->type = type;
    value->size = size;
    value->data = size > 0 ? new char[static_cast<size_t>(size)]() : nullptr;
    value->index = 0;
    value->revision = -1;
    return value;
}

void SortByIdentifier(std::vector<namedData*>& values) { GFX_namedDataSetSort(&values); }

// A "local" line's value: "int|float|vec[N] name n1 n2 n3 n4" or "tex name texture". Null when the
// line declares nothing.
namedData* ParseLocal(const char* typeWord, const char* rest)
{
    dataType type;
    int count = 0;
    // Besides the type this yields the number of components, which sets the size of the value and
    // how many of the four parsed numbers are stored.
    if (!HELP_ParseValueType(typeWord, type, count))
        return nullptr;
    char name[128] = "";
    if (type == DT_Texture) {
        char texture[64] = "";
        // Only the name is required. A texture line without a texture name still declares the
        // value, holding an invalid handle.
        if (std::sscanf(rest, "%127s %63s", name, texture) < 1)
            return nullptr;
        namedData* value = NewValue(GFX_identGenStr(name, false), DT_Texture, kSurfTextureBytes);
        const dynHandle named = texture[0] != '\0' ? GFX_textureGetNamed(GFX_identGenStr(texture, false))
                                                   : kInvalidHandle;
        // The value starts with two handles, both naming the same texture; bytes of the buffer
        // beyond them stay zero.
        const dynHandle handles[2] = {named, named};
        std::memcpy(value->data, handles, sizeof(handles));
        return value;
    }
    float numbers[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Numbers left out keep their zero: "local vec3 tint 1 0.5" stores 1, 0.5 and 0, and a fourth
    // number on that line would be read but not stored.
    if (std::sscanf(rest, "%127s %f %f %f %f", name, &numbers[0], &numbers[1], &numbers[2], &numbers[3]) < 1)
        return nullptr;
    namedData* value = NewValue(GFX_identGenStr(name, false), type, 4 * count);
    auto* bytes = static_cast<char*>(value->data);
    for (int i = 0; i < count; ++i) {
        if (type == DT_Int) {
            // The numbers of an int value are read as floats as well and cut toward zero, so 2.9
            // becomes 2 and -1.7 becomes -1.
            const int32_t whole = static_cast<int32_t>(std::trunc(numbers[i]));
            std::memcpy(bytes + 4 * i, &whole, 4);
        } else {
            std::memcpy(bytes + 4 * i, &numbers[i], 4);
        }
    }
    return value;
}

// The cast holds because GFX_surfInstanceCreate and GFX_surfInstanceClone put nothing but surfInst
// objects into this table.
surfInst* FindInstance(dynHandle handle) { return static_cast<surfInst*>(gG3WS.surfaceInstances.Get(handle)); }

dynHandle HandleOf(const dynPayload* object)
{
    dynHandle handle;
    handle.index = object->index;
    handle.serial = static_cast<int16_t>(object->serial);
    return handle;
}

// An instance's handle also carries the low 16 bits of its surface's index in `spare`, or 0
// without a surface. A change of surface therefore changes the handle, which is why
// GFX_surfInstanceChangeRes returns a new one.
dynHandle InstanceHandle(const surfInst* instance)
{
    dynHandle handle = HandleOf(instance);
    handle.spare = static_cast<uint16_t>(instance->surface != nullptr ? instance->surface->index & 0xFFFF : 0);
    return handle;
}

// The instance owns its values but not its surface, which stays in the workspace's table for other
// instances.
void DeleteInstance(surfInst* instance)
{
    GFX_namedDataSetFree(&instance->values, true);
    delete instance;
}

}  // namespace

// ---- Loading ------------------------------------------------------------------------------------

surfRes::~surfRes() { Clear(); }

// Takes the surface back to its state before loading, for the destructor and for a reload. The
// name and path stay, so Load can read the same script again; programs are only referred to by
// layers and are not deleted here.
void surfRes::Clear()
{
    for (surfLayer* layer : layers) {
        GFX_namedDataSetFree(&layer->values, true);
        delete layer;
    }
    layers.clear();
    GFX_namedDataSetFree(&params, true);
    hasProgram = false;
    flags = 0;
    protectedState = gen3State();
    protectedState.mask = 0;
}

// Reads the script in two parts: lines before the first "layer" describe the whole surface, and
// later ones belong to the layer opened last. The old layers are deleted first, so a surface being
// reloaded must not be selected. True means that some layer names a program, not that the program
// loaded.
bool surfRes::Load()
{
    Clear();
    HELP_Spool spool(path, DEF_Surface);
    surfLayer* open = nullptr;
    bool protecting = false;
    // The first line the script's grammar has no place for (ignored, and told once).
    std::string misread;
    auto unread = [&misread](const char* line) {
        if (misread.empty())
            misread = line;
    };
    // Finishes the open layer and hands it to `layers`, which owns it from then on. It runs at
    // every "layer" line and once after the loop, since nothing in the script marks the end of a
    // layer.
    auto close = [&]() {
        if (open == nullptr)
            return;
        SortByIdentifier(open->values);
        layers.push_back(open);
        open = nullptr;
    };
    while (const char* line = spool.Next()) {
        char keyword[16] = "", argument[64] = "";
        // Stays -1 when the line has a single word, because sscanf then stops before reaching %n;
        // the rest of the line counts as empty.
        int restAt = -1;
        if (std::sscanf(line, "%15s %63s %n", keyword, argument, &restAt) < 1)
            continue;
        const char* rest = restAt >= 0 ? line + restAt : "";
        if (strcasecmp(keyword, "layer") == 0) {
            // True only at the first "layer" line. The parameters must be in their final order
            // before any layer is read, because an alias stores a position in `params`; sorting
            // later would leave it pointing at another parameter.
            if (layers.empty() && open == nullptr)
                SortByIdentifier(params);
            close();
            open = new surfLayer;
            open->state.mask = 0;
            // A layer without a name gets key 0, which is what GFX_surfInstanceNextLayer must be
            // given to find it.
            open->key = argument[0] != '\0' ? GFX_identGenStr(argument, false) : 0;
            continue;
        }
        if (strcasecmp(keyword, "local") == 0) {
            if (namedData* value = ParseLocal(argument, rest)) {
                if (open != nullptr) {
                    // -1 marks a value the layer holds itself, as opposed to an alias, whose index
                    // is a position in `params`.
                    value->index = -1;
                    open->values.push_back(value);
                } else {
                    params.push_back(value);
                }
            } else {
                unread(line);
            }
            continue;
        }
        if (open == nullptr) {
            if (strcasecmp(keyword, "sort") == 0) {
                if (strcasecmp(argument, "alpha") == 0)
                    flags |= SURF_AlphaSort;
                else if (strcasecmp(argument, "scissor") == 0)
                    flags |= SURF_ScissorSort;
                else
                    unread(line);
            } else if (strcasecmp(keyword, "deathscissor") == 0) {
                flags |= SURF_DeathScissor;
            } else if (strcasecmp(keyword, "notextures") == 0) {
                flags |= SURF_NoTextures;
            } else if (strcasecmp(keyword, "protect") == 0) {
                // From here to the first layer, lines that are not surface options are taken as
                // state words to protect.
                protecting = true;
            } else if (protecting) {
                // parseScript takes a writable buffer, so it gets a copy. Only the bit of the word
                // is kept; the value to restore is filled in by SelectSurface when the surface is
                // selected.
                std::string words = line;
                if (!protectedState.parseScript(words.data(), true))
                    unread(line);
            } else {
                unread(line);
            }
            continue;
        }
        if (strcasecmp(keyword, "program") == 0) {
            if (argument[0] == '\0') {
                unread(line);
                continue;
            }
            open->program = GFX_progGet(gG3WS.LoadProgram(argument, false));
            // Set for a named program even when GFX_progGet gives none; TellFaults looks at
            // whether the programs loaded.
            hasProgram = true;
            continue;
        }
        // The "program" line must come before the states and aliases of its layer, which are
        // otherwise reported as unread. Only "local" lines may precede it.
        if (open->program == nullptr) {
            unread(line);
            continue;
        }
        std::string words = line;
        // State words are tried first. A known state word with wrong values also fails here and,
        // not being an alias, ends up as unread.
        if (open->state.parseScript(words.data(), false))
            continue;
        if (strcasecmp(keyword, "alias") == 0) {
            char uniform[64] = "";
            if (std::sscanf(rest, "%63s", uniform) != 1) {
                unread(line);
                continue;
            }
            // "alias tint uColor" lets the layer feed its uniform uColor from the surface
            // parameter tint. If tint is at position 2 in `params`, the record has uColor's
            // identifier, tint's type, no data and index 2. With duplicate parameter names the
            // first one found is used.
            const uint32_t parameter = GFX_identGenStr(argument, false);
            bool found = false;
            for (size_t i = 0; i < params.size() && !found; ++i) {
                if (params[i]->identifier != parameter)
                    continue;
                namedData* alias = NewValue(GFX_identGenStr(uniform, false), params[i]->type, 0);
                alias->index = static_cast<int32_t>(i);
                open->values.push_back(alias);
                found = true;
            }
            if (!found)
                unread(line);
            continue;
        }
        unread(line);
    }
    // A script without any "layer" line never reached the sort in the loop.
    if (layers.empty() && open == nullptr)
        SortByIdentifier(params);
    close();
    // Few surfaces name the polygon offsets, so the next surface rarely sets them back: a surface
    // whose layers turn an offset on protects the offset states, which come back as they were
    // before it was bound once another surface (or none) is bound.
    constexpr int32_t kOffsets = STATE_OfsDepths | STATE_OfsPoints | STATE_OfsLines | STATE_OfsPolys;
    for (const surfLayer* layer : layers) {
        const gen3State& state = layer->state;
        // Both the mask bit and the flag are needed: a layer that names an offset only to turn it
        // off protects nothing. One enabled switch protects all four states, so the factor and
        // units come back together with the switches.
        if (((state.mask & STATE_OfsPoints) != 0 && state.offsetPoints) ||
            ((state.mask & STATE_OfsLines) != 0 && state.offsetLines) ||
            ((state.mask & STATE_OfsPolys) != 0 && state.offsetPolys))
            protectedState.mask |= kOffsets;
    }
    consulted = spool.conditionsConsulted();
    // A surface that draws nothing loses the sorting flags its script set.
    if (!hasProgram)
        flags = SURF_NoTextures;
    TellFaults(spool, misread);
    return hasProgram;
}

// Reports the misread line, then at most one reason why something does not draw. Earlier faults of
// this script are cleared only when it gets through all checks.
void surfRes::TellFaults(const HELP_Spool& spool, const std::string& misread) const
{
    // A script that cannot be read is told by the reader.
    if (!spool.firstFileRead())
        return;
    if (!misread.empty())
        HELP_ScriptFault(path, "parse", "Render surface %s: a line it cannot use is ignored: '%s'", path, misread.c_str());
    if (!hasProgram) {
        HELP_ScriptFault(path, "program", "Render surface %s draws nothing: %s", path,
                         spool.linesReturned() == 0 ? "the script is empty" : "no layer names a program");
        return;
    }
    // Without a device no program builds: that is no fault of the script.
    if (HELP_GLLoaded()) {
        for (size_t i = 0; i < layers.size(); ++i) {
            const progRes* program = layers[i]->program;
            // Only the first layer whose program failed is told, counted from 1 in the message.
            // Layers without a program object are passed over.
            if (program == nullptr || program->loaded)
                continue;
            HELP_ScriptFault(path, "program", "Render surface %s: layer %zu draws nothing: its program '%s' (%s) does not load",
                             path, i + 1, program->name, program->path);
            return;
        }
    }
    if (misread.empty())
        HELP_ScriptFaultsClear(path);
}

// ---- The workspace's surfaces -------------------------------------------------------------------

surfRes* gen3WS::LoadSurface(const char* surfaceName, bool reload)
{
    // A null name is looked up as the empty name.
    const char* text = surfaceName != nullptr ? surfaceName : "";
    const uint32_t identifier = GFX_identGenStr(text, true);
    if (auto* found = static_cast<surfRes*>(surfaces.Find(identifier))) {
        if (reload) {
            // Load deletes the layers and clears the protected state, so whatever is selected is
            // let go first. SelectSurface(nullptr) must run before Load because it requests the
            // saved values back from that very record.
            currentSurfaceInstance = kInvalidHandle;
            layerIndex = -1;
            SelectSurface(nullptr);
            found->Load();
        }
        return found;
    }
    auto* surface = new surfRes;
    surface->setName(text);
    surface->identifier = identifier;
    // The path is built from the stored name, so setName has to come first.
    std::snprintf(surface->path, sizeof(surface->path), "data:shaders\\gl_surf\\%s.surf", surface->name);
    // The surface stays in the table whatever Load returns. Later calls find it and do not read
    // the script again unless they ask for a reload.
    surfaces.Add(surface);
    surface->Load();
    return surface;
}

// Swaps the selected surface and keeps the states it protects: their requested values are saved
// into protectedState on entry and requested again on leaving. False means that no surface is
// selected afterwards.
bool gen3WS::SelectSurface(surfRes* surface)
{
    // Selecting the same surface again must not reach QueryState. If the polygon offset was 0
    // before and a layer has since requested -1, a second query would save -1 and the 0 would be
    // lost.
    if (surface == currentSurface)
        return surface != nullptr;
    // The old surface's values go back before the new one saves its own; otherwise the new surface
    // would save, and later restore, what the old one had set.
    if (currentSurface != nullptr && currentSurface->protectedState.mask != 0)
        CacheState(&currentSurface->protectedState);
    currentSurface = nullptr;
    if (surface == nullptr || !surface->hasProgram)
        return false;
    currentSurface = surface;
    // Fills in the current requested value of each field in the mask; the mask itself stays as the
    // script set it.
    if (surface->protectedState.mask != 0)
        QueryState(&surface->protectedState);
    return true;
}

bool gen3WS::SelectSurfaceInst(dynHandle handle)
{
    surfInst* instance = FindInstance(handle);
    // Binding the bound instance again keeps its current layer.
    if (instance != nullptr && handle == currentSurfaceInstance)
        return currentSurface != nullptr;
    // The index refers to the layers of the surface being left, so it goes before anything else is
    // selected.
    layerIndex = -1;
    if (instance == nullptr) {
        currentSurfaceInstance = kInvalidHandle;
        SelectSurface(nullptr);
        return false;
    }
    currentSurfaceInstance = handle;
    // When both instances share a surface, SelectSurface returns at once and the saved states stay
    // untouched.
    return SelectSurface(instance->surface);
}

void gen3WS::ExitSurfaces()
{
    // Their faults go with them: scripts read again are told of afresh.
    HELP_ScriptFaultsForget();
    DropSurfaces();
}

// Lets go of the selection directly instead of through SelectSurface, so no protected state is
// requested back. The objects are deleted before each table is cleared, and the instances go first
// because they point to surfaces.
void gen3WS::DropSurfaces()
{
    currentSurfaceInstance = kInvalidHandle;
    layerIndex = -1;
    surfaceInstances.ForEach([](dynPayload* instance) { DeleteInstance(static_cast<surfInst*>(instance)); });
    surfaceInstances.Clear();
    currentSurface = nullptr;
    surfaces.ForEach([](identPayload* surface) { delete static_cast<surfRes*>(surface); });
    surfaces.Clear();
}

dynHandle GFX_surfLoad(const char* name, bool reload)
{
    const surfRes* surface = gG3WS.LoadSurface(name, reload);
    return surface != nullptr ? HandleOf(surface) : kInvalidHandle;
}

surfRes* GFX_surfGet(dynHandle surface) { return static_cast<surfRes*>(gG3WS.surfaces.Get(surface)); }

surfInst* GFX_surfInstanceGet(dynHandle instance) { return FindInstance(instance); }

// Selects a surface without an instance, enough for its protected states but not for drawing
// layers: GFX_surfInstanceNextLayer needs a bound instance. A handle that finds no surface
// deselects the current one.
bool GFX_surfBind(dynHandle surface)
{
    gG3WS.currentSurfaceInstance = kInvalidHandle;
    gG3WS.layerIndex = -1;
    return gG3WS.SelectSurface(GFX_surfGet(surface));
}

// ---- Instances ----------------------------------------------------------------------------------

dynHandle GFX_surfInstanceCreate(dynHandle surface)
{
    surfRes* resource = GFX_surfGet(surface);
    if (resource == nullptr)
        return kInvalidHandle;
    auto* instance = new surfInst;
    instance->surface = resource;
    // The instance gets its own copy of the parameters, so values set on it leave the surface's
    // defaults and its other instances alone.
    GFX_namedDataSetClone(&instance->values, &resource->params, true);
    gG3WS.surfaceInstances.Add(instance);
    // The handle is read from the instance's index and serial, so it can only be made after Add.
    return InstanceHandle(instance);
}

dynHandle GFX_surfInstanceClone(dynHandle source, uint32_t* flags)
{
    surfInst* from = FindInstance(source);
    if (from == nullptr) {
        // The flags are written on failure too, so the caller never reads an old value.
        if (flags != nullptr)
            *flags = 0;
        return kInvalidHandle;
    }
    if (flags != nullptr)
        *flags = from->surface != nullptr ? from->surface->flags : 0;
    auto* instance = new surfInst;
    instance->surface = from->surface;
    // Copies the values the source has now, not the defaults of the surface.
    GFX_namedDataSetClone(&instance->values, &from->values, true);
    dynHandle handle = gG3WS.surfaceInstances.Add(instance);
    handle.spare = source.spare;
    return handle;
}

dynHandle GFX_surfInstanceGetRes(dynHandle instance)
{
    const surfInst* found = FindInstance(instance);
    return found != nullptr && found->surface != nullptr ? HandleOf(found->surface) : kInvalidHandle;
}

dynHandle GFX_surfInstanceChangeRes(dynHandle instance, dynHandle surface, const std::vector<namedData*>* values)
{
    surfInst* found = FindInstance(instance);
    surfRes* resource = GFX_surfGet(surface);
    // The unchanged handle tells the caller that nothing was replaced.
    if (found == nullptr || resource == nullptr)
        return instance;
    std::vector<namedData*> fresh;
    // The new set is built aside from the new surface's defaults, then the caller's values, then
    // the instance's earlier ones. The old set can be freed only after that last step has read it.
    GFX_namedDataSetClone(&fresh, &resource->params, true);
    GFX_namedDataSetApply(&fresh, values, false);
    GFX_namedDataSetApply(&fresh, &found->values, false);
    GFX_namedDataSetFree(&found->values, true);
    found->values.swap(fresh);
    found->surface = resource;
    // The bound instance is bound again by its next user, with its new surface.
    if (instance == gG3WS.currentSurfaceInstance)
        gG3WS.SelectSurfaceInst(kInvalidHandle);
    return InstanceHandle(found);
}

// Stores the values in the instance and, if one of its layers is current, passes them to the
// program at once. GFX_surfInstanceNextLayer fed that program before this change, so the next draw
// would otherwise use the old values.
void HELP_surfInstanceSetData(surfInst* instance, const std::vector<namedData*>* values)
{
    if (instance == nullptr || values == nullptr)
        return;
    ++instance->setsApplied;
    GFX_namedDataSetApply(&instance->values, values, false);
    gen3WS& ws = gG3WS;
    if (FindInstance(ws.currentSurfaceInstance) != instance || ws.currentProgram == nullptr || ws.layerIndex < 0 ||
        ws.currentSurface == nullptr || ws.layerIndex >= static_cast<int32_t>(ws.currentSurface->layers.size()))
        return;
    const surfLayer* layer = ws.currentSurface->layers[static_cast<size_t>(ws.layerIndex)];
    ws.currentProgram->UpdateLocalBinds(&layer->values, &instance->values);
}

void GFX_surfInstanceSetData(dynHandle instance, const std::vector<namedData*>* values)
{
    HELP_surfInstanceSetData(FindInstance(instance), values);
}

bool GFX_surfInstanceBind(dynHandle instance) { return gG3WS.SelectSurfaceInst(instance); }

// Makes the next layer with this key current and returns the position to continue from, or -1 at
// the end. With layer keys A, B, A and key A, start 0 returns 1, start 1 skips B and returns 3,
// and start 3 returns -1. A negative start only leaves the current layer.
int GFX_surfInstanceNextLayer(int start, uint32_t key)
{
    gen3WS& ws = gG3WS;
    surfInst* instance = FindInstance(ws.currentSurfaceInstance);
    if (instance == nullptr || ws.currentSurface == nullptr)
        return -1;
    if (start < 0) {
        ws.layerIndex = -1;
        return -1;
    }
    const std::vector<surfLayer*>& layers = ws.currentSurface->layers;
    size_t i = static_cast<size_t>(start);
    while (i < layers.size() && layers[i]->key != key)
        ++i;
    if (i >= layers.size()) {
        ws.layerIndex = -1;
        return -1;
    }
    surfLayer* layer = layers[i];
    ws.CacheState(&layer->state);
    ws.SelectProgram(layer->program);
    // Without a program the layer does not become current, but the return value still moves the
    // caller past it.
    if (ws.currentProgram != nullptr) {
        ws.layerIndex = static_cast<int32_t>(i);
        ws.currentProgram->UpdateLocalBinds(&layer->values, &instance->values);
    }
    return static_cast<int>(i) + 1;
}

void GFX_surfInstanceDestroy(dynHandle* instance)
{
    if (instance == nullptr)
        return;
    // Has to be settled before Remove, after which the handle no longer finds the instance.
    const bool bound = FindInstance(*instance) != nullptr && *instance == gG3WS.currentSurfaceInstance;
    surfInst* removed = static_cast<surfInst*>(gG3WS.surfaceInstances.Remove(*instance));
    if (removed == nullptr)
        return;
    // Unbinding also gives back the states protected by the surface.
    if (bound)
        gG3WS.SelectSurfaceInst(kInvalidHandle);
    DeleteInstance(removed);
}

// Counts texture parameters only, in their sorted order, and returns the surface's default rather
// than the instance's own value.
const namedData* GFX_surfInstanceIndexTexture(dynHandle instance, int n)
{
    const surfInst* found = FindInstance(instance);
    if (found == nullptr || found->surface == nullptr || n < 0)
        return nullptr;
    for (const namedData* param : found->surface->params)
        if (param->type == DT_Texture && n-- == 0)
            return param;
    return nullptr;
}

// The result still belongs to the instance: destroying it or changing its surface frees the value.
const namedData* GFX_surfInstanceFindValue(dynHandle instance, uint32_t identifier)
{
    const surfInst* found = FindInstance(instance);
    if (found == nullptr)
        return nullptr;
    for (const namedData* value : found->values)
        if (value->identifier == identifier)
            return value;
    return nullptr;
}

dynHandle GFX_surfAliasResolve(uint32_t identifier, char* name, size_t size)
{
    const auto* alias = static_cast<const aliasEntry*>(gG3WS.aliases.Find(identifier));
    // Emptied before the lookup result is checked, so an unknown alias leaves an empty string.
    if (name != nullptr && size > 0)
        name[0] = '\0';
    if (alias == nullptr)
        return kInvalidHandle;
    if (name != nullptr && size > 0)
        std::snprintf(name, size, "%s", alias->argument);
    // An alias without a surface gives an invalid handle, although its argument has been copied,
    // cut to `size` with its terminator.
    return alias->surface != nullptr ? HandleOf(alias->surface) : kInvalidHandle;
}
