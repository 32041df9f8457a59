/*
 * Lets level and mission scripts set the fog and the lights by binding plain functions into a
 * script state. EnsureRegistered puts the fog and light library objects into the library manager
 * by name and has the shadow and sound libraries do the same; a static initialiser runs it once at
 * start-up, and later calls find the names taken. When a library's Register is called for a state,
 * it binds the LuaScene functions, and DeRegister clears them again. A script call then goes on to
 * the fog manager, the light manager, the background light animation or one of two global render
 * settings, with colours for lights halved on the way.
 */
#include "Source/Saga/Graphics/LuaScene.h"

#include <algorithm>
#include <string>

#include "Source/Engine/Graphics/FogManager.h"
#include "Source/Engine/Graphics/GameRenderModules.h"
#include "Source/Engine/Graphics/RenderLighting.h"
#include "Source/Engine/Universe.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Saga/Graphics/LuaShadow.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

const char* SceneText(const char* s) { return s != nullptr ? s : ""; }

// A script colour on the light: halved, alpha 1.
vector4 SceneHalved(const vector3& colour) { return vector4(colour.x * 0.5f, colour.y * 0.5f, colour.z * 0.5f, 1.0f); }

// Finds a light by name for changing it. Null without a light manager, without a name or when no
// light has that name, so the setters below ignore unknown names without a trace.
Light* SceneNamedLight(const char* name)
{
    LightManager* lights = LightManager::i();
    LightHandle handle;
    if (lights == nullptr || name == nullptr || !lights->findNamedLight(name, handle))
        return nullptr;
    return handle.getLightPtrForModification();
}

// Builds a light and hands it to the manager. There is no lookup by name first, so calling it
// twice with one name makes two Light objects.
void SceneAddLight(const char* name, int32_t type, const vector3& direction, const vector4& diffuse, const vector4& specular)
{
    LightManager* lights = LightManager::i();
    // Tested before the allocation, so no light is created that nobody would take.
    if (lights == nullptr)
        return;
    Light* light = new Light();
    light->name = SceneText(name);
    light->type = type;
    // The direction is stored in the light's position field; a directional light has no separate
    // field set here.
    light->position = direction;
    light->diffuse = diffuse;
    light->specular = specular;
    LightHandle handle;
    // The handle is assigned to the new light before addLight passes the light to the manager.
    handle.assignNewHandle(light);
    lights->addLight(light);
}

// The script name is the function's name as written, so functions are named without LuaScene:: and
// each Register needs the using directive.
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, LuaBinding::Bind(&state, #fn, usage, fn))

class LuaFogLib : public LuaLibrary {
public:
    bool Register(LuaConfig& state) override
    {
        using namespace LuaScene;
        QV_BIND(fogSetActive, "fogSetActive(on)");
        // The unary plus turns a lambda without captures into an ordinary function pointer, the
        // same form that the named functions have.
        StoreLuaBindingObj(state, LuaBinding::Bind(&state, "fogSetStart", "fogSetStart(distance)", +[](float d) {
            FogManager::i()->setFogStart(d);
        }));
        StoreLuaBindingObj(state, LuaBinding::Bind(&state, "fogSetEnd", "fogSetEnd(distance)", +[](float d) {
            FogManager::i()->setFogEnd(d);
        }));
        StoreLuaBindingObj(state, LuaBinding::Bind(&state, "fogSetDensity", "fogSetDensity(density)", +[](float d) {
            FogManager::i()->setFogDensity(d);
        }));
        QV_BIND(fogSetColour, "fogSetColour(r, g, b, a)");
        QV_BIND(fogSetType, "fogSetType(name)");
        QV_BIND(fogAddInterpolator, "fogAddInterpolator(name, duration, target)");
        return true;
    }
    void DeRegister(LuaConfig& state) override { ClearLuaBindingObj(state); }
};

class LuaLightLib : public LuaLibrary {
public:
    bool Register(LuaConfig& state) override
    {
        using namespace LuaScene;
        QV_BIND(createDirLight, "createDirLight(name, {x, y, z}, {r, g, b})");
        QV_BIND(createAmbientLight, "createAmbientLight(name, {r, g, b})");
        QV_BIND(setLightColour, "setLightColour(name, {r, g, b})");
        QV_BIND(setLightSpecular, "setLightSpecular(name, {r, g, b})");
        QV_BIND(setGlareIntensity, "setGlareIntensity(intensity)");
        QV_BIND(setUseLighting, "setUseLighting(mode)");
        QV_BIND(playBgLightAnim, "playBgLightAnim(name)");
        return true;
    }
    void DeRegister(LuaConfig& state) override { ClearLuaBindingObj(state); }
};

#undef QV_BIND

template <class Library>
void SceneEnsure(const char* name)
{
    // One object for each library type, kept until the program ends, so the pointer held by the
    // manager stays valid.
    static Library library;
    if (LuaLibMan::GetLibrary(name) == nullptr)
        LuaLibMan::AddLibrary(name, &library);
}

// Present for the level loader even where the mission scripts' view hooks are not installed.
const bool s_sceneRegistered = (LuaScene::EnsureRegistered(), true);

}  // namespace

namespace LuaScene {

// Also called by the initialiser of s_sceneRegistered. Repeating it adds nothing, because each
// library is looked up by name first.
void EnsureRegistered()
{
    (void)s_sceneRegistered;
    SceneEnsure<LuaFogLib>("luafog");
    SceneEnsure<LuaLightLib>("lualight");
    LuaShadow::EnsureRegistered();
    EnsureSoundRegistered();
}

// ---- fog ----

void fogSetActive(bool on) { FogManager::i()->setFogCanActivate(on); }

void fogSetColour(float r, float g, float b, float a)
{
    // Above 1 is cut; below 0 is left as it is.
    FogManager::i()->setFogColour(vector4(std::min(r, 1.0f), std::min(g, 1.0f), std::min(b, 1.0f), std::min(a, 1.0f)));
}

// The match is exact, including letter case: "exp2" selects FogExp2, while "Exp2", "" and null all
// select FogNone.
void fogSetType(const char* name)
{
    const std::string type = SceneText(name);
    FogManager::i()->setFogType(type == "linear" ? FogLinear : type == "exp" ? FogExp : type == "exp2" ? FogExp2 : FogNone);
}

void fogAddInterpolator(const char* name, float duration, float target)
{
    // The index in this table is cast straight to FogInterpParam, so the order must follow that
    // enum: "fogDensity" becomes 2.
    static const char* const kNames[] = {"fogStart", "fogEnd", "fogDensity", "fogR", "fogG"};
    // A name that is not in the table, null included, leaves the parameter at 5.
    int param = 5;
    for (int i = 0; i < 5; ++i)
        if (std::string(SceneText(name)) == kNames[i])
            param = i;
    FogManager::i()->addInterpolator(static_cast<FogInterpParam>(param), duration, target);
}

// ---- lights ----

void createDirLight(const char* name, vector3 direction, vector3 colour)
{
    // One colour serves as both diffuse and specular: {1, 0.5, 0} becomes (0.5, 0.25, 0, 1) in
    // each.
    SceneAddLight(name, Light::Directional, direction, SceneHalved(colour), SceneHalved(colour));
}

void createAmbientLight(const char* name, vector3 colour)
{
    // An ambient light starts with a black specular, and setLightSpecular leaves it that way.
    SceneAddLight(name, Light::Ambient, vector3(), SceneHalved(colour), vector4(0.0f, 0.0f, 0.0f, 1.0f));
}

// Changes the diffuse part alone, so a directional light keeps its earlier specular until
// setLightSpecular is called.
void setLightColour(const char* name, vector3 colour)
{
    if (Light* light = SceneNamedLight(name))
        light->diffuse = SceneHalved(colour);
}

void setLightSpecular(const char* name, vector3 colour)
{
    if (Light* light = SceneNamedLight(name); light != nullptr && light->type != Light::Ambient)
        light->specular = SceneHalved(colour);
}

// Out-of-range values are pulled to the nearest end: 1.7 becomes 1 and -0.2 becomes 0.
void setGlareIntensity(float intensity) { g_grGlareIntensity = std::clamp(intensity, 0.0f, 1.0f); }

// Modes run from 0 to 2, so 5 becomes 2 and -3 becomes 0.
void setUseLighting(int mode) { g_grUseLighting = std::clamp(mode, 0, 2); }

void playBgLightAnim(const char* name)
{
    if (BgLightAnim* animation = BgLightAnim::Instance())
        animation->Play(name);
}

}  // namespace LuaScene
