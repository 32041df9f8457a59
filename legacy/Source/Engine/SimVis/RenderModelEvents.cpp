#include "Source/Engine/SimVis/RenderModelEvents.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Source/Engine/Ent.h"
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
            sound->StopPatch(m_channel);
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

}  // namespace

// Free functions -------------------------------------------------------------------------------

matrix4 RenderModelGetEntTransform(const Ent* ent)
{
    matrix4 m = matrix4::ident;
    if (ent == nullptr)
        return m;
    const matrix3 orientation = ent->getCoordSys();
    for (int row = 0; row < 3; ++row)
        m.PutVector3InRow(row, orientation.GetRow(row));
    m.PutVector3InRow(3, ent->getPosition());
    return m;
}

bool RenderModelEntFullyVisible(const Ent* ent)
{
    if (ent == nullptr || universe == nullptr || universe->getCurrentPlayer() == nullptr)
        return false;
    const int32_t player = universe->getCurrentPlayer()->getPlayerIndex();
    return player >= 0 && const_cast<Ent*>(ent)->getVisibility().getVisibility(static_cast<uint32_t>(player)) == VisFull;
}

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
    return instance;
}

void RenderModelEventSink::onEvent(AnimEvent& event, AnimEventContext* context)
{
    const auto present = [&event](const char* name) {
        const char* value = event.findParam(name);
        return value != nullptr && value[0] != '\0' ? value : nullptr;
    };
    const char* sound = present("sound");
    const char* fx = present("fx");
    const char* gameEv = present("gameEv");
    if (sound == nullptr && fx == nullptr && gameEv == nullptr)
        return;

    int marker = -1;
    char buffer[1024];
    if (const char* markers = present("marker")) {
        if (const char* name = FindRandomMarker(markers, buffer, sizeof buffer))
            marker = m_instance != nullptr && m_instance->getRenderModel() != nullptr
                         ? m_instance->getRenderModel()->findMarker(name)
                         : -1;
    }

    if (fx != nullptr) {
        FXManager* manager = FXManager::Instance();
        if (manager == nullptr)
            return;
        const char* chosen = FindRandomMarker(fx, buffer, sizeof buffer);
        LodFX* lod = LodFX::Instance();
        const vector3 at = m_ent != nullptr ? m_ent->getPosition() : vector3(0.0f, 0.0f, 0.0f);
        const char* effect = lod != nullptr ? lod->GetFX(chosen, at) : chosen;
        if (effect == nullptr || effect[0] == '\0')
            return;
        const char* farMode = event.findParam("fx_sm");
        const FXManager::Handle handle = farMode != nullptr && strimatch(farMode, "on")
                                             ? manager->ObjectCreateFarMode(effect, nullptr, 2)
                                             : manager->ObjectCreate(effect, nullptr, 2);
        if (handle == FXManager::InvalidHandle)
            return;
        if (event.findParam("fx_orphan") == nullptr && m_instance != nullptr) {
            auto* follower = new RenderModelFXUpdate(m_ent);
            follower->setup(m_instance, event, handle, marker);
            follower->update();
            m_instance->addExtUpdate(follower);
        }
        if (context != nullptr)
            context->Bind(Pooled<FXAnimUpdate>(handle));
        event.invalidateParam("fx");
    }

    if (sound != nullptr) {
        SoundManager* speakers = SoundManager::i();
        if (speakers != nullptr && RenderModelEntFullyVisible(m_ent)) {
            char path[400];
            std::snprintf(path, sizeof path, "%s/%s", kSoundFolder, sound);
            PatchID patch;
            if (speakers->LoadPatch(patch, path)) {
                const matrix4 world = RenderModelGetEntTransform(m_ent);
                vector3 position = world.GetRow(3);
                if (marker != -1 && m_instance != nullptr) {
                    matrix4 frame;
                    m_instance->getMarkerTransform(marker, frame);
                    position = (frame * world).GetRow(3);
                }
                const char* animTime = event.findParam("animtime");
                if (animTime != nullptr && ascii_strtod(animTime, nullptr) >= 0.0) {
                    if (speakers->PatchIsSpeech(patch)) {
                        speakers->SpeechPlay(patch, -1, nullptr, -1, -1.0f, 5.0f, -1);
                    } else {
                        const long channel = speakers->PlayPatch(patch, position, -1, -1, false);
                        if (channel != -1 && speakers->ChannelIsLooping(channel) && context != nullptr)
                            context->Bind(Pooled<SoundKillKillKill>(channel));
                    }
                } else {
                    const SoundEntityHandle emitter = speakers->AddEmmiter(patch, position);
                    if (speakers->EmmiterIsValid(emitter)) {
                        if (context != nullptr)
                            context->Bind(Pooled<SoundAmbientKillKillKill>(emitter));
                        if (m_instance != nullptr) {
                            auto* follower = new RenderModelSoundUpdate(m_ent);
                            follower->setup(m_instance, emitter, marker);
                            follower->update();
                            m_instance->addExtUpdate(follower);
                        }
                    }
                }
            }
        }
        event.invalidateParam("sound");
    }

    if (gameEv != nullptr) {
        if (GameEventSys* events = GameEventSys::Instance())
            events->PublishEvent(NDGameEvent_RenderModel(nullptr, gameEv));
        event.invalidateParam("gameEv");
    }
}

// RenderModelFXUpdate --------------------------------------------------------------------------

void RenderModelFXUpdate::setup(RenderModelInstance* instance, const AnimEvent&, FXManager::Handle effect, int marker)
{
    m_instance = instance;
    m_effect = effect;
    m_marker = marker;
}

bool RenderModelFXUpdate::update()
{
    FXManager* manager = FXManager::Instance();
    if (manager == nullptr || manager->ObjectIsDead(m_effect))
        return false;
    matrix4 transform = RenderModelGetEntTransform(m_ent);
    if (m_marker != -1 && m_instance != nullptr) {
        matrix4 frame;
        m_instance->getMarkerTransform(m_marker, frame);
        transform = frame * transform;
    }
    manager->ObjectSetTransform(m_effect, transform);
    manager->ObjectSetVisible(m_effect, RenderModelEntFullyVisible(m_ent));
    return true;
}

// RenderModelSoundUpdate -----------------------------------------------------------------------

void RenderModelSoundUpdate::setup(RenderModelInstance* instance, const SoundEntityHandle& emitter, int marker)
{
    m_instance = instance;
    m_emitter = emitter;
    m_marker = marker;
}

bool RenderModelSoundUpdate::update()
{
    SoundManager* speakers = SoundManager::i();
    if (speakers == nullptr || !speakers->EmmiterIsValid(m_emitter))
        return false;
    matrix4 transform = RenderModelGetEntTransform(m_ent);
    if (m_marker != -1 && m_instance != nullptr) {
        matrix4 frame;
        m_instance->getMarkerTransform(m_marker, frame);
        transform = frame * transform;
    }
    speakers->EmmiterSetPosition(m_emitter, transform.GetRow(3));
    return true;
}
