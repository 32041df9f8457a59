// The renderer library "GL": its entry points, the fill of the function table with the name
// registry the diagnostics read, the library's one error text and its driver status flags.
#include <cstring>

#include "Source/Platform/SharedLibraryGL.h"
#include "Source/Render/GL/rglTable.h"

// Hands the renderer's operations to whoever loads the library. GL_RegisterLibrary gives the
// platform layer three callbacks; a lookup through GL_GetProcAddress then yields
// GL_setupFunctionTable, which fills a table and rebuilds the name registry that
// rglGetFunctionName searches. Loading only sets a flag, while freeing shuts down textures,
// primitives and vertex buffers. Errors share one string, which rglGetError empties as it reads
// it.
rndTable gl;
std::vector<NameReference> g_nameReference;

bool s_badDriversWorkedAround = false;
bool suppressDriverMessage = false;
bool s_disabledEmulatedFeatures = false;

namespace {

bool gbLoaded = false;
std::string errorString;

// Gives functions of different signatures one common pointer type for the registry, where the
// address serves as an identity. It must be cast back to its real type before any call.
template <typename F>
void (*AsEntry(F function))()
{
    return reinterpret_cast<void (*)()>(function);
}

void Fill(rndTable& table)
{
// Expanded once per operation in the slot list: it stores the function and registers it under the
// slot's name, so table and registry cannot drift apart. Plain members expand to nothing and keep
// the value they had.
#define RGL_FILL(result, slot, operation, parameters)                     \
    table.slot = operation;                                                \
    g_nameReference.push_back(NameReference{#slot, AsEntry(operation)});
#define RGL_FILL_NOTHING(member)
    RGL_SLOT_LIST(RGL_FILL, RGL_FILL_NOTHING)
#undef RGL_FILL
#undef RGL_FILL_NOTHING
    // Both texture-target slots are filled and registered a second time, as the library always did:
    // the registry holds 242 entries after a fill.
    table.setTextureTarget = rglSetTextureTarget;
    g_nameReference.push_back(NameReference{"setTextureTarget", AsEntry(rglSetTextureTarget)});
    table.getTextureTarget = rglGetTextureTarget;
    g_nameReference.push_back(NameReference{"getTextureTarget", AsEntry(rglGetTextureTarget)});
}

// The platform callbacks return nothing, so these drop the bool.
void LoadForPlatform() { GL_LoadLibrary(); }
void FreeForPlatform() { GL_FreeLibrary(); }

}  // namespace

extern "C" uint32_t GL_getLibraryID() { return 3; }

extern "C" bool GL_setupFunctionTable(rndTable* table)
{
    if (table == nullptr)
        return false;
    // Clears the members the fill skips. This relies on rndTable being plain data.
    std::memset(static_cast<void*>(table), 0, sizeof(rndTable));
    // Without this a second setup would append a duplicate of every name.
    while (!g_nameReference.empty())
        g_nameReference.pop_back();
    Fill(*table);
    return true;
}

void* GL_GetProcAddress(const char* name)
{
    if (name == nullptr)
        return nullptr;
    if (std::strcmp(name, "getLibraryID") == 0)
        return reinterpret_cast<void*>(GL_getLibraryID);
    if (std::strcmp(name, "setupFunctionTable") == 0)
        return reinterpret_cast<void*>(GL_setupFunctionTable);
    return nullptr;
}

bool GL_LoadLibrary()
{
    // Returns whether the library was already loaded: false on the first call, true on a repeat.
    const bool was = gbLoaded;
    gbLoaded = true;
    return was;
}

bool GL_FreeLibrary()
{
    // Keeps the shutdowns from running twice or before a load.
    if (!gbLoaded)
        return false;
    rglShutdownTexture();
    rglShutdownPrimitive();
    rglShutdownVertexBuffer();
    gbLoaded = false;
    return true;
}

void GL_RegisterLibrary()
{
    SharedLibraryGLFunctions functions;
    functions.getProcAddress = GL_GetProcAddress;
    functions.load = LoadForPlatform;
    functions.free = FreeForPlatform;
    SharedLibraryRegisterGL(functions);
}

void rglSetError(const char* where, const char* what)
{
    // Replaces any unread error, giving text such as "mapBlend : unsupported blend".
    errorString = where;
    errorString += " : ";
    errorString += what;
}

void rglGetError(std::string& out)
{
    out = errorString;
    errorString.clear();
}

const char* rglGetFunctionName(uintptr_t key)
{
    // The first match wins, so the doubly registered slots do no harm. The returned text lasts
    // until the table is next set up.
    for (const NameReference& entry : g_nameReference)
        if (reinterpret_cast<uintptr_t>(entry.function) == key)
            return entry.name.c_str();
    return nullptr;
}

bool rglWorkedAroundBadDrivers() { return s_badDriversWorkedAround && !suppressDriverMessage; }
bool rglDisabledEmulatedFeatures() { return s_disabledEmulatedFeatures; }
bool rglNeedNewerDriver() { return false; }
bool rglCardIsPCI() { return false; }
