#include "Source/Saga/Graphics/LuaScene.h"

#include <strings.h>

#include <algorithm>
#include <string>

#include "Source/Engine/Graphics/FogManager.h"
#include "Source/Engine/Graphics/GameRenderModules.h"
#include "Source/Engine/Graphics/RenderLighting.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Saga/GameQuery.h"
#include "Source/Saga/Graphics/LuaShadow.h"
#include "Source/Saga/Saga.h"
#include "Source/SoundManager/PatchID.h"
#include "Source/SoundManager/SoundManager.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

const char* SceneText(const char* s) { return s != nullptr ? s : ""; }

// The patch of a sound name; false for a name that gives none.
bool ScenePatch(const char* name, PatchID& patch)
{
    patch.Load(SceneText(name));
    return patch != PatchID::ID_Invalid;
}

// A script colour on the light: halved, alpha 1.
vector4 SceneHalved(const vector3& colour) { return vector4(colour.x * 0.5f, colour.y * 0.5f, colour.z * 0.5f, 1.0f); }

Light* SceneNamedLight(const char* name)
{
    LightManager* lights = LightManager::i();
    LightHandle handle;
    if (lights == nullptr || name == nullptr || !lights->findNamedLight(name, handle))
        return nullptr;
    return handle.getLightPtrForModification();
}

void SceneAddLight(const char* name, int32_t type, const vector3& direction, const vector4& diffuse, const vector4& specular)
{
    LightManager* lights = LightManager::i();
    if (lights == nullptr)
        return;
    Light* light = new Light();
    light->name = SceneText(name);
    light->type = type;
    light->position = direction;
    light->diffuse = diffuse;
    light->specular = specular;
    LightHandle handle;
    handle.assignNewHandle(light);
    lights->addLight(light);
}

#define QV_BIND(fn, usage) StoreLuaBindingObj(state, LuaBinding::Bind(&state, #fn, usage, fn))

class LuaFogLib : public LuaLibrary {
public:
    bool Register(LuaConfig& state) override
    {
        using namespace LuaScene;
        QV_BIND(fogSetActive, "fogSetActive(on)");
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

class LuaSoundLib : public LuaLibrary {
public:
    bool Register(LuaConfig& state) override
    {
        using namespace LuaScene;
        const struct {
            const char* name;
            int type;
        } types[] = {{"MUS_Ambient", 0}, {"MUS_Staging", 1}, {"MUS_Battle", 2}, {"MUS_Stinger", 3}};
        for (const auto& t : types)
            state.SetNumber(t.name, t.type);
        StoreLuaBindingObj(state, LuaBinding::Bind(&state, "setMusicPath", "setMusicPath(path)", +[](const char*) {}));
        QV_BIND(setDefaultMusic, "setDefaultMusic(name)");
        QV_BIND(setBattleMusic, "setBattleMusic(name)");
        QV_BIND(Sound_SpeechPlay, "Sound_SpeechPlay(name)");
        QV_BIND(Sound_SpeechSubtitlePath, "Sound_SpeechSubtitlePath(path)");
        QV_BIND(Sound_MusicPlay, "Sound_MusicPlay(name)");
        QV_BIND(Sound_MusicPlayType, "Sound_MusicPlayType(name, type)");
        QV_BIND(Sound_StingerPlay, "Sound_StingerPlay(name)");
        QV_BIND(Sound_EnableAllSpeech, "Sound_EnableAllSpeech(on)");
        QV_BIND(Sound_EnterIntelEvent, "Sound_EnterIntelEvent()");
        QV_BIND(Sound_ExitIntelEvent, "Sound_ExitIntelEvent()");
        QV_BIND(Sound_SetMuteActor, "Sound_SetMuteActor(actor)");
        QV_BIND(Sound_SFXPlay3DPos, "Sound_SFXPlay3DPos(name, {x, y, z})");
        QV_BIND(Sound_SFXPlay3D, "Sound_SFXPlay3D(name, volume)");
        QV_BIND(Sound_CurrentMusicTrack, "Sound_CurrentMusicTrack()");
        QV_BIND(Sound_CurrentMusicType, "Sound_CurrentMusicType()");
        return true;
    }
    void DeRegister(LuaConfig& state) override { ClearLuaBindingObj(state); }
};

#undef QV_BIND

template <class Library>
void SceneEnsure(const char* name)
{
    static Library library;
    if (LuaLibMan::GetLibrary(name) == nullptr)
        LuaLibMan::AddLibrary(name, &library);
}

// Present for the level loader even where the mission scripts' view hooks are not installed.
const bool s_sceneRegistered = (LuaScene::EnsureRegistered(), true);

}  // namespace

namespace LuaScene {

void EnsureRegistered()
{
    (void)s_sceneRegistered;
    SceneEnsure<LuaFogLib>("luafog");
    SceneEnsure<LuaLightLib>("lualight");
    LuaShadow::EnsureRegistered();
    SceneEnsure<LuaSoundLib>("luasound");
}

// ---- fog ----

void fogSetActive(bool on) { FogManager::i()->setFogCanActivate(on); }

void fogSetColour(float r, float g, float b, float a)
{
    // Above 1 is cut; below 0 is left as it is.
    FogManager::i()->setFogColour(vector4(std::min(r, 1.0f), std::min(g, 1.0f), std::min(b, 1.0f), std::min(a, 1.0f)));
}

void fogSetType(const char* name)
{
    const std::string type = SceneText(name);
    FogManager::i()->setFogType(type == "linear" ? FogLinear : type == "exp" ? FogExp : type == "exp2" ? FogExp2 : FogNone);
}

void fogAddInterpolator(const char* name, float duration, float target)
{
    static const char* const kNames[] = {"fogStart", "fogEnd", "fogDensity", "fogR", "fogG"};
    int param = 5;
    for (int i = 0; i < 5; ++i)
        if (std::string(SceneText(name)) == kNames[i])
            param = i;
    FogManager::i()->addInterpolator(static_cast<FogInterpParam>(param), duration, target);
}

// ---- lights ----

void createDirLight(const char* name, vector3 direction, vector3 colour)
{
    SceneAddLight(name, Light::Directional, direction, SceneHalved(colour), SceneHalved(colour));
}

void createAmbientLight(const char* name, vector3 colour)
{
    SceneAddLight(name, Light::Ambient, vector3(), SceneHalved(colour), vector4(0.0f, 0.0f, 0.0f, 1.0f));
}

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

void setGlareIntensity(float intensity) { g_grGlareIntensity = std::clamp(intensity, 0.0f, 1.0f); }

void setUseLighting(int mode) { g_grUseLighting = std::clamp(mode, 0, 2); }

void playBgLightAnim(const char* name)
{
    if (BgLightAnim* animation = BgLightAnim::Instance())
        animation->Play(name);
}

// ---- sound ----

void setDefaultMusic(const char* name)
{
    if (universe != nullptr)
        universe->SoundSetDefaultMusic(SceneText(name));
}

void setBattleMusic(const char* name)
{
    if (universe != nullptr)
        universe->SoundSetBattleMusic(SceneText(name));
}

void Sound_SpeechPlay(const char* name)
{
    PatchID patch;
    if (SoundManager* sound = SoundManager::i(); sound != nullptr && ScenePatch(name, patch))
        sound->SpeechPlay(patch, -1, nullptr, -1, -1.0f, 5.0f, -1);
}

void Sound_SpeechSubtitlePath(const char* path)
{
    std::string text = SceneText(path);
    if (text.size() >= 7 && strncasecmp(text.c_str(), "speech:", 7) == 0)
        text = "Data:Sound/Speech/" + text.substr(7);
    text = text.substr(0, 349);
    if (universe != nullptr)
        universe->SoundSetSubtitlePath(text.c_str());
}

void Sound_MusicPlay(const char* name) { Sound_MusicPlayType(name, 0); }

void Sound_MusicPlayType(const char* name, int type)
{
    if (universe != nullptr)
        universe->SoundMusicPlayType(SceneText(name), type);
}

void Sound_StingerPlay(const char* name)
{
    PatchID patch;
    if (SoundManager* sound = SoundManager::i(); sound != nullptr && ScenePatch(name, patch))
        sound->StingerPlay(patch);
}

void Sound_EnableAllSpeech(bool on)
{
    if (universe != nullptr)
        universe->SoundSpeechEnable(on);
}

void Sound_EnterIntelEvent()
{
    if (universe != nullptr)
        universe->SoundIntelEvent(true);
}

void Sound_ExitIntelEvent()
{
    if (universe != nullptr)
        universe->SoundIntelEvent(false);
}

void Sound_SetMuteActor(const char* actor)
{
    if (universe != nullptr)
        universe->SoundSetMuteActor(SceneText(actor));
}

void Sound_SFXPlay3DPos(const char* name, vector3 position)
{
    PatchID patch;
    if (SoundManager* sound = SoundManager::i(); sound != nullptr && ScenePatch(name, patch))
        sound->PlayPatch(patch, position, -1, -1, false);
}

void Sound_SFXPlay3D(const char* name, const char* volume)
{
    Volume* found = GameQuery::FindVolumeByName(SceneText(volume), QV2_VT_Any);
    if (found == nullptr) {
        sagaTracefAux("Sound", "Sound_SFXPlay3D: could not find volume (%s)", SceneText(volume));
        return;
    }
    Sound_SFXPlay3DPos(name, found->getPosition());
}

const char* Sound_CurrentMusicTrack()
{
    return universe != nullptr ? universe->SoundCurrentMusicTrack().c_str() : "";
}

int Sound_CurrentMusicType() { return universe != nullptr ? universe->SoundCurrentMusicType() : 0; }

}  // namespace LuaScene
