// The driver configuration script "bin:driverConfig.lua", run at each attach with the library
// "lualibinterface": it may ask for the driver's strings and extensions and correct the usability
// and native flags for a particular driver.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "Source/Render/GL/rglDriverConfig.h"
#include "Source/Render/GL/rglInternal.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// Exposes driver queries and flag setters to a Lua script and runs that script once per call of
// rglRunDriverConfig. A static library object adds itself to LuaLibMan by name; Register then
// binds the functions and the feature numbers into a LuaConfig, and DeRegister takes them out. The
// bound functions work directly on the shared strings and flags, so they are useful only once the
// attach has read the strings and rglDetectCaps has run. A script that is missing or fails is
// logged and does not stop the attach.
char rglDriverDLL[261] = "";

namespace {

// The position in this table is the number the script gets for the name, and SetCan uses that
// number to index rglCan. The order must therefore follow the eCan enumeration exactly: a swapped
// pair would compile and change the wrong flag, and a missing name would leave a null at the end.
const char* const kFeatureNames[eCanCount] = {
    "eCanCompileArrays",      "eCanIndepCompile",       "eCanMultiTexture",        "eCanPackPixels",
    "eCanAddTexture",         "eCanArrayRange",         "eCanStencilCap",          "eCanRescaleNormal",
    "eCanColourMaterial",     "eCanCullVertex",         "eCanDxtcTexture",         "eCanDestAlpha",
    "eCanTextureBias",        "eCanDisplayList",        "eCanPreferFewPrims",      "eCanClampToEdge",
    "eCanCubeMap",            "eCanReflectionMapGen",   "eCanNormalMapGen",        "eCanPointSize",
    "eCanLineWidth",          "eCanPointSmooth",        "eCanLineSmooth",          "eCanPolygonSmooth",
    "eCanRegisterCombiner",   "eCanSeparateSpecular",   "eCanCombineTexture",      "eCanCrossbarTexture",
    "eCanDot3Texture",        "eCanCombine3Texture",    "eCanRouteTexture",        "eCanRegisterCombiner2",
    "eCanAnisotropic",        "eCanVertexProgram",      "eCanClipPlane",           "eCanPbuffer",
    "eCanTextureShader",      "eCanTexture3D",          "eCanMipmapAutoGen",       "eCanShadowBuffer",
    "eCanRenderToTexture",    "eCanRenderToDepthTexture", "eCanMultisample",       "eCanFragmentProgram",
    "eCanFragmentShader",     "eCanVertexBufferObject", "eCanTextureRectangle",    "eCanClearStencil",
};

// The driver's string, lowered, holds the text as the script gave it.
bool LowerContains(const char* text, const char* word)
{
    // A string not yet read from the driver matches nothing.
    if (text == nullptr || word == nullptr)
        return false;
    // Only the driver's text is lowered, so the script must pass lower case: "abc" is found in
    // "ABC Corp", while "ABC" never is.
    std::string lower = text;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower.find(word) != std::string::npos;
}

bool IsVendor(const char* name) { return LowerContains(rglStrVendor, name); }
bool IsRenderer(const char* name) { return LowerContains(rglStrRenderer, name); }

// Sets the flag and returns its earlier value, so the script can tell whether a workaround was
// already recorded. Nothing here sets it back to false.
bool WorkedAroundBadDriver()
{
    const bool was = s_badDriversWorkedAround;
    s_badDriversWorkedAround = true;
    return was;
}

// Works like WorkedAroundBadDriver: the first call reports the old value, and later ones report
// true.
bool DisabledEmulatedFeatures()
{
    const bool was = s_disabledEmulatedFeatures;
    s_disabledEmulatedFeatures = true;
    return was;
}

bool OsNT() { return GL_osNT(); }
bool DllIsOlder(const char*, float) { return false; }
const char* GetSystemDir() { return rglSystemDir; }
void SetAssumedDriverVersion(float) {}

void SetAssumedDriverDLL(const char* name)
{
    // A longer name is cut to the 260 characters the buffer holds.
    std::snprintf(rglDriverDLL, sizeof rglDriverDLL, "%s", name != nullptr ? name : "");
}

const char* GetAssumedDriverDLL() { return rglDriverDLL; }

float GetOpenGLVersion()
{
    unsigned int major = 0, minor = 0, release = 0;
    return rglGetVersion(major, minor, release);
}

bool HaveExtension(const char* name) { return haveExtension(name); }
void SuppressDriverError() { suppressDriverMessage = true; }

// The state the library was last registered in: the driver script's, while it runs.
LuaConfig* s_scriptState = nullptr;

// GL_setCan and GL_setEmulated index the 48 flags by a number the script gives: a number outside
// them is the script's error, raised in Lua with the function's name rather than written past the
// flags (false, nothing written, where no script state is known).
bool FeatureInRange(unsigned int feature, const char* function)
{
    if (feature < unsigned(eCanCount))
        return true;
    // Static because lua_error leaves this function by a jump and does not return; the text must
    // outlive the frame that is abandoned.
    static char message[96];
    std::snprintf(message, sizeof message, "%s: feature number %u is outside 0-%d", function, feature,
                  int(eCanCount) - 1);
    if (s_scriptState != nullptr)
        lua_error(s_scriptState->GetState(), message);
    dbTracefAux("%s", message);
    return false;
}

// Returns the earlier value, so a script can restore it. Turning a feature on is not checked
// against the driver here; the attach rechecks only render-to-texture afterwards.
bool SetCan(unsigned int feature, bool on)
{
    if (!FeatureInRange(feature, "GL_setCan"))
        return false;
    const bool previous = rglCan[feature];
    rglCan[feature] = on;
    return previous;
}

bool SetEmulated(unsigned int feature, bool emulated)
{
    if (!FeatureInRange(feature, "GL_setEmulated"))
        return false;
    // The array stores the opposite of what the script says: passing true writes false, and the
    // next call then returns true.
    const bool wasEmulated = !rglNotEmulated[feature];
    rglNotEmulated[feature] = !emulated;
    return wasEmulated;
}

// Calls a global function without arguments or results. A missing function and one that fails are
// logged alike, and the caller is not told.
void CallScriptFunction(LuaConfig& config, const char* name)
{
    lua_State* L = config.GetState();
    const int top = lua_gettop(L);
    lua_getglobal(L, name);
    // The type test comes first, so a name the script did not define is never called.
    const bool ran = lua_isfunction(L, -1) && lua_call(L, 0, 0) == 0;
    // Puts the stack back to its earlier height whether or not the call ran, so nothing piles up
    // between calls.
    lua_settop(L, top);
    if (!ran)
        dbTracefAux("error executing %s() in driverConfig.lua", name);
}

}  // namespace

// Constructed at program start, which is what makes the name "lualibinterface" available before
// the first attach.
LuaGlInterfaceLib s_LuaGlInterfaceLib;

LuaGlInterfaceLib::LuaGlInterfaceLib() { LuaLibMan::AddLibrary("lualibinterface", this); }

LuaGlInterfaceLib::~LuaGlInterfaceLib() { LuaLibMan::RemLibrary("lualibinterface", this); }

bool LuaGlInterfaceLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    // Remembered so that FeatureInRange can raise its error in the running script. It is a
    // borrowed pointer, valid only until DeRegister.
    s_scriptState = &state;
    StoreLuaBindingObj(state, Bind(&state, "GL_isVendor", "GL_isVendor(name)", IsVendor));
    StoreLuaBindingObj(state, Bind(&state, "GL_isRenderer", "GL_isRenderer(name)", IsRenderer));
    StoreLuaBindingObj(state, Bind(&state, "GL_workedAroundBadDriver", "GL_workedAroundBadDriver()",
                                   WorkedAroundBadDriver));
    StoreLuaBindingObj(state, Bind(&state, "GL_disabledEmulatedFeatures", "GL_disabledEmulatedFeatures()",
                                   DisabledEmulatedFeatures));
    StoreLuaBindingObj(state, Bind(&state, "GL_setCan", "GL_setCan(feature, on)", SetCan));
    StoreLuaBindingObj(state, Bind(&state, "GL_setEmulated", "GL_setEmulated(feature, on)", SetEmulated));
    StoreLuaBindingObj(state, Bind(&state, "GL_osNT", "GL_osNT()", OsNT));
    StoreLuaBindingObj(state, Bind(&state, "GL_dllIsOlder", "GL_dllIsOlder(name, version)", DllIsOlder));
    StoreLuaBindingObj(state, Bind(&state, "GL_getSystemDir", "GL_getSystemDir()", GetSystemDir));
    StoreLuaBindingObj(state, Bind(&state, "GL_setAssumedDriverVersion", "GL_setAssumedDriverVersion(version)",
                                   SetAssumedDriverVersion));
    StoreLuaBindingObj(state,
                       Bind(&state, "GL_setAssumedDriverDLL", "GL_setAssumedDriverDLL(name)", SetAssumedDriverDLL));
    StoreLuaBindingObj(state, Bind(&state, "GL_getAssumedDriverDLL", "GL_getAssumedDriverDLL()", GetAssumedDriverDLL));
    StoreLuaBindingObj(state, Bind(&state, "GL_getOpenGLVersion", "GL_getOpenGLVersion()", GetOpenGLVersion));
    StoreLuaBindingObj(state, Bind(&state, "GL_haveExtension", "GL_haveExtension(name)", HaveExtension));
    StoreLuaBindingObj(state, Bind(&state, "GL_suppressDriverError", "GL_suppressDriverError()", SuppressDriverError));
    // Defines each feature name as a global number, so the script can write GL_setCan(eCanPbuffer,
    // false) without knowing the index.
    for (int feature = 0; feature < int(eCanCount); ++feature)
        state.SetNumber(kFeatureNames[feature], feature);
    return true;
}

void LuaGlInterfaceLib::DeRegister(LuaConfig& state)
{
    ClearLuaBindingObj(state);
    // Clears the pointer only if it is this state's, so that removing an older state does not cut
    // off a newer one.
    if (s_scriptState == &state)
        s_scriptState = nullptr;
}

void rglRunDriverConfig()
{
    LuaConfig config("");
    // Must precede LoadFile, because the script's top-level code may already use the GL_ functions
    // and the eCan names.
    config.RegisterLibrary("lualibinterface");
    if (!config.LoadFile("bin:driverConfig.lua"))
        dbTracefAux("driverConfig.lua: bin:driverConfig.lua is missing or failed; the detected features stand");
    // Both calls are tried even after a failed load; each then logs its own line if the function
    // is not there.
    CallScriptFunction(config, "GetAssumedLatestDll");
    CallScriptFunction(config, "GetAssumedLatestDllVersion");
    // The library still refers to the local config, so it is taken out before config is destroyed.
    config.DeRegisterLibrary("lualibinterface");
}

bool rglReadConfig() { return true; }
