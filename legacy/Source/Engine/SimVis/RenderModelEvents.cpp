#include "Source/Engine/SimVis/RenderModelEvents.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Engine/SimVis/FixedSlotPool.h"
#include "Source/Engine/SimVis/LodFX.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "Source/SoundManager/PatchID.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/Util/StringUtil.h"

namespace {

// Bound callbacks come from pools of 32 a block, one per kind, and are counted by reference: the
// animation's context and whoever else holds one share it.
template <class T>
FixedSlotPool<T, 32u>& PoolOf()
{
    static FixedSlotPool<T, 32u> pool;
    return pool;
}

template <class T, class... Args>
std::shared_ptr<AnimEventContext::Callback> Pooled(Args&&... args)
{
    void* slot = PoolOf<T>().Allocate();
    if (slot == nullptr)
        throw std::bad_alloc();
    T* made = new (slot) T(std::forward<Args>(args)...);
    return std::shared_ptr<AnimEventContext::Callback>(made, [](AnimEventContext::Callback* p) {
        static_cast<T*>(p)->~T();
        PoolOf<T>().Deallocate(p);
    });
}

// The effect follows the animation that started it: stopped with it, hidden and shown with it.
class FXAnimUpdate : public AnimEventContext::Callback {
public:
    explicit FXAnimUpdate(FXManager::Handle effect) : m_effect(effect) {}
    bool onModeChange(AnimEventContext::ModeChange change) override
    {
        FXManager* fx = FXManager::Instance();
        if (fx == nullptr || fx->ObjectIsDead(m_effect))
            return false;
        if (change == AnimEventContext::Stopped) {
            fx->ObjectStop(m_effect);
            return false;
        }
        fx->ObjectSetVisible(m_effect, change == AnimEventContext::Shown);
        return true;
    }

private:
    FXManager::Handle m_effect;
};

// A looping sound played once stops with its animation.
class SoundKillKillKill : public AnimEventContext::Callback {
public:
    explicit SoundKillKillKill(long channel) : m_channel(channel) {}
    bool onModeChange(AnimEventContext::ModeChange change) override
    {
        if (change != AnimEventContext::Stopped)
            return true;
        if (SoundManager* sound = SoundManager::i())
            sound->StopPatch(m_channel, 0);
        return false;
    }

private:
    long m_channel;
};

// An ambient emitter goes when its animation stops.
class SoundAmbientKillKillKill : public AnimEventContext::Callback {
public:
    explicit SoundAmbientKillKillKill(const SoundEntityHandle& emitter) : m_emitter(emitter) {}
    bool onModeChange(AnimEventContext::ModeChange change) override
    {
        if (change != AnimEventContext::Stopped)
            return true;
        if (SoundManager* sound = SoundManager::i())
            sound->RemoveEmmiter(m_emitter, false);
        return false;
    }

private:
    SoundEntityHandle m_emitter;
};

// A parameter's value; an empty one counts as absent.
const char* Present(const AnimEvent& event, const char* name)
{
    const char* value = event.findParam(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

}  // namespace

// RenderModelEventSink -------------------------------------------------------------------------

size_t RenderModelEventSink::effectCallbackBlocks() { return PoolOf<FXAnimUpdate>().blockCount(); }
size_t RenderModelEventSink::soundCallbackBlocks() { return PoolOf<SoundKillKillKill>().blockCount(); }
size_t RenderModelEventSink::emitterCallbackBlocks() { return PoolOf<SoundAmbientKillKillKill>().blockCount(); }

RenderModelInstance* RenderModelEventSink::MakeInstance(const RenderModel* model, const Ent* ent)
{
    auto* sink = new RenderModelEventSink(nullptr, ent);
    auto* instance = new RenderModelInstance(sink);
    sink->setInstance(instance);
    instance->setRenderModel(model);
    // The joints past the markers are the object's own.
    if (const EntWithMesh* mesh = ent != nullptr ? ent->getEntMeshPtr() : nullptr)
        instance->setHierarchy(mesh->getHierarchy());
    return instance;
}

void RenderModelEventSink::onEvent(AnimEvent& event, AnimEventContext* context)
{
    const char* sound = Present(event, "sound");
    const char* fx = Present(event, "fx");
    const char* gameEv = Present(event, "gameEv");
    if (sound == nullptr && fx == nullptr && gameEv == nullptr)
        return;
    const int marker = chooseMarker(event);
    // A missing effect manager, a name the distance table drops or an effect that cannot be made
    // ends the whole event: neither its sound nor its game event follow.
    if (fx != nullptr && !startEffect(event, context, fx, marker))
        return;
    if (sound != nullptr)
        startSound(event, context, sound, marker);
    if (gameEv != nullptr) {
        if (GameEventSys* events = GameEventSys::Instance())
            events->PublishEvent(NDGameEvent_RenderModel(nullptr, gameEv));
        event.invalidateParam("gameEv");
    }
}

int RenderModelEventSink::chooseMarker(const AnimEvent& event) const
{
    const char* markers = Present(event, "marker");
    const RenderModel* model = m_instance != nullptr ? m_instance->getRenderModel() : nullptr;
    char buffer[1024];
    const char* name = markers != nullptr ? FindRandomMarker(markers, buffer, sizeof buffer) : nullptr;
    return name != nullptr && model != nullptr ? model->findMarker(name) : -1;
}

bool RenderModelEventSink::startEffect(AnimEvent& event, AnimEventContext* context, const char* fx, int marker)
{
    FXManager* manager = FXManager::Instance();
    if (manager == nullptr)
        return false;
    char buffer[1024];
    const char* chosen = FindRandomMarker(fx, buffer, sizeof buffer);
    LodFX* lod = LodFX::Instance();
    const vector3 at = m_ent != nullptr ? m_ent->getPosition() : vector3(0.0f, 0.0f, 0.0f);
    const char* effect = lod != nullptr ? lod->GetFX(chosen, at) : chosen;
    if (effect == nullptr || effect[0] == '\0')
        return false;
    const char* farMode = event.findParam("fx_sm");
    const bool far = farMode != nullptr && strimatch(farMode, "on");
    const FXManager::Handle handle =
        far ? manager->ObjectCreateFarMode(effect, nullptr, 2) : manager->ObjectCreate(effect, nullptr, 2);
    if (handle == FXManager::InvalidHandle)
        return false;
    if (event.findParam("fx_orphan") == nullptr && m_instance != nullptr) {
        auto* follower = new RenderModelFXUpdate(m_ent);
        follower->setup(m_instance, event, handle, marker);
        follower->update();
        m_instance->addExtUpdate(follower);
    }
    if (context != nullptr)
        context->Bind(Pooled<FXAnimUpdate>(handle));
    event.invalidateParam("fx");
    return true;
}

void RenderModelEventSink::startSound(AnimEvent& event, AnimEventContext* context, const char* sound, int marker)
{
    // Used up whether it plays or not: a later receiver does not play it either.
    event.invalidateParam("sound");
    SoundManager* speakers = SoundManager::i();
    if (speakers == nullptr || !RenderModelEntFullyVisible(m_ent))
        return;
    char path[400];
    std::snprintf(path, sizeof path, "%s/%s", kSoundFolder, sound);
    PatchID patch;
    if (!patch.Load(path))
        return;
    const vector3 position = RenderModelFollowedFrame(m_ent, m_instance, marker).GetRow(3);
    const char* animTime = event.findParam("animtime");
    if (animTime != nullptr && ascii_strtod(animTime, nullptr) >= 0.0) {
        // A timed sound: speech through the speech channel, anything else played once (a looping
        // one stops with its animation).
        if (patch.isSpeech()) {
            speakers->SpeechPlay(patch, -1, nullptr, -1, -1.0f, 5.0f, -1);
            return;
        }
        const long channel = speakers->PlayPatch(patch, position, -1, -1, false);
        if (channel != -1 && speakers->ChannelIsLooping(channel) && context != nullptr)
            context->Bind(Pooled<SoundKillKillKill>(channel));
        return;
    }
    // An ambient sound: an emitter that follows the object or its marker until its animation stops.
    const SoundEntityHandle emitter = speakers->AddEmmiter(patch, position);
    if (!speakers->EmmiterIsValid(emitter))
        return;
    if (context != nullptr)
        context->Bind(Pooled<SoundAmbientKillKillKill>(emitter));
    if (m_instance != nullptr) {
        auto* follower = new RenderModelSoundUpdate(m_ent);
        follower->setup(m_instance, emitter, marker);
        follower->update();
        m_instance->addExtUpdate(follower);
    }
}
