/*
 * Turns one animation event into an effect, a sound and a published game event, then keeps the
 * first two tied to the object that caused them. The event handler reads the parameters, creates
 * the effect or sound, and gives it up to two companions: a callback bound to the animation's
 * context, which reacts when the animation is stopped, hidden or shown, and a follower added to
 * the model instance, whose update moves it with the object. Followers are set up once from the
 * event, updated once at once, and report false when their effect or emitter is gone. Matrices use
 * row vectors, so a marker's frame is multiplied on the left of the object's.
 */
#include "Source/Engine/SimVis/RenderModelEvents.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "Source/Engine/Ent.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimVis/EffectContainer.h"
#include "Source/Engine/SimVis/FixedSlotPool.h"
#include "Source/Engine/SimVis/LodFX.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/SoundManager/PatchID.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/Util/StringUtil.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"

namespace {

// Storage for the followers of all objects, reached through the operator new and delete of the two
// classes. It is shared without a lock, which holds only while everything runs on the game thread.
FixedSlotPool<RenderModelFXUpdate, 1000u> s_fxUpdatePool;
FixedSlotPool<RenderModelSoundUpdate, 1000u> s_soundUpdatePool;

constexpr const char* kSoundFolder = "data:sound/sfx/etg";

vector3 Unit(const vector3& v)
{
    // A zero vector has no direction and would divide by zero, so it becomes +z. This happens when
    // both ends of a line effect coincide.
    const float length = v.length();
    return length > 0.0f ? v * (1.0f / length) : vector3(0.0f, 0.0f, 1.0f);
}

// A number from the text, or `fallback` when it is not finite.
float Number(const char* text, float fallback)
{
    const double value = ascii_strtod(text, nullptr);
    return std::isfinite(value) ? static_cast<float>(value) : fallback;
}

// The effect follows the animation that started it: stopped with it, hidden and shown with it.
class EffectModeCallback : public AnimEventContext::Callback {
public:
    explicit EffectModeCallback(FXManager::Handle effect) : m_effect(effect) {}
    bool onModeChange(AnimEventContext::ModeChange change) override
    {
        FXManager* fx = FXManager::Instance();
        // An effect that has already ended is left alone, and the answer is true even for Stopped.
        if (fx->ObjectIsDead(m_effect))
            return true;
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

// A looping sound played once is stopped with its animation.
class LoopingSoundCallback : public AnimEventContext::Callback {
public:
    explicit LoopingSoundCallback(long channel) : m_channel(channel) {}
    bool onModeChange(AnimEventContext::ModeChange change) override
    {
        // Hiding and showing do not touch the channel; only a stop does.
        if (change != AnimEventContext::Stopped)
            return true;
        if (SoundManager* sound = SoundManager::i())
            sound->StopPatch(m_channel, 0);
        return false;
    }

private:
    long m_channel;
};

// An ambient emitter: unmuted when shown, muted when hidden, removed when stopped.
class EmitterModeCallback : public AnimEventContext::Callback {
public:
    explicit EmitterModeCallback(const SoundEntityHandle& emitter) : m_emitter(emitter) {}
    bool onModeChange(AnimEventContext::ModeChange change) override
    {
        SoundManager* sound = SoundManager::i();
        // Without a sound manager the answer is the same as with one: false for Stopped, true for
        // the other changes.
        if (sound == nullptr)
            return change != AnimEventContext::Stopped;
        if (change == AnimEventContext::Stopped) {
            sound->RemoveEmmiter(m_emitter, false);
            return false;
        }
        sound->EmmiterMute(m_emitter, change == AnimEventContext::Hidden);
        return true;
    }

private:
    SoundEntityHandle m_emitter;
};

}  // namespace

matrix4 RenderModelGetEntTransform(const Ent* ent)
{
    if (ent == nullptr)
        return matrix4::ident;
    const InterpolEntData& interpolation = const_cast<Ent*>(ent)->getInterpolData();
    // Interpolation that is still brand new has no drawn position to offer, so the simulation's
    // frame stands in. A null object gives the identity, which leaves marker frames in model
    // space.
    if (!interpolation.isBrandNew())
        return EffectFrame(interpolation.getInterpolCoordSys(), interpolation.getInterpolPosition());
    return EffectFrame(ent->getCoordSys(), ent->getPosition());
}

bool RenderModelEntFullyVisible(const Ent* ent) { return EffectObjectSeen(ent); }

matrix4 MakeAlignZAxis(const vector3& d)
{
    matrix4 out = matrix4::ident;
    // The length of d is kept in the rows, so callers that want no scaling along z pass a unit
    // vector, as the follower does through Unit.
    const vector3 z = d.lengthSquared() > 0.0f ? d : vector3(0.0f, 0.0f, 1.0f);
    vector3 x, y;
    // The helper axis must not be nearly parallel to z, or the cross product shrinks to nothing.
    // World z serves until |z.z| exceeds 0.9, then world x takes over: (0, 0, 1) uses x, (1, 0, 0)
    // uses z. For a unit d the x and y rows get the sine of the angle to the helper as their
    // length, so (0.6, 0, 0.8) gives rows of length 0.6.
    if (std::fabs(dot(z, vector3(0.0f, 0.0f, 1.0f))) > 0.9f) {
        y = cross(vector3(1.0f, 0.0f, 0.0f), z);
        x = cross(z, y);
    } else {
        x = cross(z, vector3(0.0f, 0.0f, 1.0f));
        y = cross(x, z);
    }
    out.PutVector3InRow(0, x);
    out.PutVector3InRow(1, y);
    out.PutVector3InRow(2, z);
    return out;
}

// RenderModelEventSink ------------------------------------------------------------------------

RenderModelInstance* RenderModelEventSink::MakeInstance(const RenderModel* model, const HierarchyDynamic* hierarchy,
                                                        const Ent* ent)
{
    // Sink and instance need each other, so the sink is made first with no instance and is told of
    // it afterwards. This comes before the model and hierarchy are set, so that the sink is
    // complete by then.
    auto* sink = new RenderModelEventSink(nullptr, ent);
    auto* instance = new RenderModelInstance(sink);
    sink->setInstance(instance);
    instance->setRenderModel(model);
    instance->setHierarchy(hierarchy);
    return instance;
}

void RenderModelEventSink::onEvent(AnimEvent& event, AnimEventContext* context)
{
    // A parameter with empty text counts as absent. All three texts are looked up before the first
    // one is invalidated below.
    auto present = [&event](const char* name) {
        const char* value = event.findParam(name);
        return value != nullptr && value[0] != '\0' ? value : nullptr;
    };
    const char* sound = present("sound");
    const char* fx = present("fx");
    const char* gameEv = present("gameEv");
    if (sound == nullptr && fx == nullptr && gameEv == nullptr)
        return;
    // Stays -1 when the event supplies no marker; the effect and the sound then sit at the
    // object's own frame. The marker is drawn once, so both use the same one.
    int32_t marker = -1;
    event.getRandomMarker(marker);

    if (fx != nullptr) {
        FXManager* manager = FXManager::Instance();
        char buffer[1024];
        // The chosen name points into the buffer, which therefore has to live until the effect is
        // created.
        const char* chosen = FindRandomMarker(fx, buffer, sizeof buffer);
        const float scale = RenderModelFXUpdate::calculateFXScale(event.findParam("fx_scale"), m_instance);
        (void)scale;
        // The distance table is consulted with the object's position, not the marker's; without an
        // object it is the origin.
        const vector3 at = m_ent != nullptr ? m_ent->getPosition() : vector3::zero;
        LodFX* lod = LodFX::Instance();
        const char* effect = lod != nullptr ? lod->GetFX(chosen, at) : chosen;
        // No effect at this distance ends the whole event: the sound and the game event below are
        // not started, and the parameter is not invalidated. A failed creation does the same.
        if (effect == nullptr || effect[0] == '\0')
            return;
        const char* farMode = event.findParam("fx_sm");
        const FXManager::Handle handle = farMode != nullptr && strimatch(farMode, "on")
                                             ? manager->ObjectCreateFarMode(effect, nullptr, 2)
                                             : manager->ObjectCreate(effect, nullptr, 2);
        if (!handle.isValid())
            return;
        // The mere presence of fx_orphan, whatever its value, leaves the effect without a
        // follower. It then gets none of the scale, length, transform or velocity that the
        // follower would set.
        if (event.findParam("fx_orphan") == nullptr && m_instance != nullptr) {
            auto* follower = new RenderModelFXUpdate(m_ent);
            follower->setup(m_instance, event, handle, marker);
            // The first update runs here so that the effect is in place before the handler
            // returns, not only from the next round of updates.
            follower->update();
            m_instance->addExtUpdate(follower);
        }
        // Without a context nothing here stops or hides the effect along with the animation.
        if (context != nullptr)
            context->Bind(std::make_shared<EffectModeCallback>(handle));
        event.invalidateParam("fx");
    }

    if (sound != nullptr && SoundManager::i() != nullptr) {
        // An object that is not fully seen starts no sound, yet the parameter is still invalidated
        // below, so the sound is dropped and not postponed.
        if (RenderModelEntFullyVisible(m_ent)) {
            char path[400];
            // A sound named "a/b" is loaded from "data:sound/sfx/etg/a/b". Paths of 400 characters
            // or more are cut to fit the buffer.
            std::snprintf(path, sizeof path, "%s/%s", kSoundFolder, sound);
            PatchID patch;
            if (patch.Load(path)) {
                vector3 at = m_ent != nullptr ? m_ent->getPosition() : vector3::zero;
                // Here the marker's frame comes from the model, while the followers ask the
                // instance. Its translation is a point in model space and is carried into the
                // world by the object's drawn frame.
                if (marker != -1 && m_instance != nullptr && m_instance->getRenderModel() != nullptr) {
                    matrix4 markerFrame;
                    m_instance->getRenderModel()->getMarkerTransform(marker, markerFrame);
                    at = markerFrame.GetRow(3) * RenderModelGetEntTransform(m_ent);
                }
                SoundManager* speakers = SoundManager::i();
                const char* animTime = event.findParam("animtime");
                // An animtime of zero or more plays the patch once; a missing or negative one
                // makes an ambient emitter. So "0" and "2.5" play once, "-1" gives an emitter.
                if (animTime != nullptr && ascii_strtod(animTime, nullptr) >= 0.0) {
                    if (patch.isSpeech()) {
                        speakers->SpeechPlay(patch, -1, nullptr, -1, -1.0f, 5.0f, -1);
                    } else {
                        const long channel = speakers->PlayPatch(patch, at, -1, -1, false);
                        // A one-shot sound ends by itself; only a looping one needs the callback
                        // to end it with the animation.
                        if (channel != -1 && speakers->ChannelIsLooping(channel) && context != nullptr)
                            context->Bind(std::make_shared<LoopingSoundCallback>(channel));
                    }
                } else {
                    const SoundEntityHandle emitter = speakers->AddEmmiter(patch, at);
                    if (speakers->EmmiterIsValid(emitter)) {
                        if (context != nullptr)
                            context->Bind(std::make_shared<EmitterModeCallback>(emitter));
                        // Without an instance there is nobody to run the follower, and the emitter
                        // stays where it was added.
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
        // The event object copies the text but is a temporary, gone once PublishEvent returns; a
        // receiver may not keep a pointer to it. The parameter is invalidated even when there is
        // no event system.
        if (GameEventSys* events = GameEventSys::Instance())
            events->PublishEvent(RenderModelGameEvent(gameEv));
        event.invalidateParam("gameEv");
    }
}

// RenderModelFXUpdate -------------------------------------------------------------------------

void* RenderModelFXUpdate::operator new(size_t)
{
    // The requested size is ignored because the slots are made for exactly this class; a larger
    // derived class must not inherit this operator. An exhausted pool throws, so the constructor
    // never runs on a null pointer.
    void* slot = s_fxUpdatePool.Allocate();
    if (slot == nullptr)
        throw std::bad_alloc();
    return slot;
}

void RenderModelFXUpdate::operator delete(void* p) { s_fxUpdatePool.Deallocate(p); }

float RenderModelFXUpdate::calculateFXScale(const char* text, const RenderModelInstance* instance)
{
    if (text == nullptr)
        return 1.0f;
    if (strimatch(text, "entity")) {
        const RenderModel* model = instance != nullptr ? instance->getRenderModel() : nullptr;
        if (model == nullptr || model->getMesh() == nullptr)
            return 1.0f;
        // Starts at 1 as the value to return should the mesh leave it untouched.
        float radius = 1.0f;
        vector3 centre;
        model->getMesh()->getBoundingSphere(&radius, &centre);
        return radius;
    }
    if (strimatch(text, "radius"))
        return 1.0f;
    return Number(text, 1.0f);
}

float RenderModelFXUpdate::getSize() const { return calculateFXScale("entity", m_instance); }

// Expects a newly made follower: the length-by-distance flag is only ever raised here, never
// cleared.
void RenderModelFXUpdate::setup(RenderModelInstance* instance, const AnimEvent& event, FXManager::Handle effect,
                                int marker)
{
    FXManager* manager = FXManager::Instance();
    // Has to be stored before fx_length is read, because "entity" goes through getSize, which
    // takes the mesh from this member.
    m_instance = instance;
    m_effect = effect;
    m_marker = marker;
    m_scale = 1.0f;
    if (const char* scale = event.findParam("fx_scale"))
        m_scale = calculateFXScale(scale, instance);
    manager->ObjectSetScale(effect, m_scale);

    float length = 1.0f;
    if (const char* text = event.findParam("fx_length")) {
        if (strimatch(text, "distance"))
            m_lengthByDistance = 1;
        else if (strimatch(text, "entity"))
            length = getSize();
        else if (strimatch(text, "radius"))
            length = 1.0f;
        else
            length = Number(text, 1.0f);
    }
    // A length that depends on distance is left to update, which knows both end points.
    if (m_lengthByDistance == 0)
        manager->ObjectSetLength(effect, length);

    const char* other = event.findParam("fx_other");
    m_other = other == nullptr ? OtherNone : strimatch(other, "self") ? OtherSelf : strimatch(other, "target") ? OtherTarget : OtherNone;

    m_otherMarker = -1;
    // The far marker is drawn from its list once, so the line keeps the same end for the life of
    // the effect. Without a usable name the index stays -1.
    if (m_other == OtherSelf && instance != nullptr && instance->getRenderModel() != nullptr) {
        char buffer[1024];
        if (const char* name = FindRandomMarker(event.findParam("fx_othermarker"), buffer, sizeof buffer))
            m_otherMarker = instance->getRenderModel()->findMarker(name);
    }

    m_transform = Attached;
    if (const char* text = event.findParam("fx_transform")) {
        if (strimatch(text, "SelfToOther"))
            m_transform = SelfToOther;
        else if (strimatch(text, "OtherMarker"))
            m_transform = OtherMarker;
        else if (strimatch(text, "OtherToSelf"))
            m_transform = OtherToSelf;
        else if (strimatch(text, "None"))
            m_transform = NoTransform;
        else if (strimatch(text, "Between"))
            m_transform = Between;
    }
    // With "None" the effect is placed a single time at the object's frame, ignoring the marker;
    // update then leaves the transform alone but still handles visibility and velocity.
    if (m_transform == NoTransform)
        manager->ObjectSetTransform(effect, RenderModelGetEntTransform(m_ent));

    const char* dscl = event.findParam("fx_dscl");
    m_dscl = dscl != nullptr && strimatch(dscl, "on") ? 1 : 0;
}

bool RenderModelFXUpdate::update()
{
    FXManager* manager = FXManager::Instance();
    // Checked first, since everything below addresses the effect by its handle. False tells the
    // caller that there is nothing left to follow.
    if (manager->ObjectIsDead(m_effect))
        return false;
    const matrix4 self = RenderModelGetEntTransform(m_ent);
    matrix4 other = matrix4::ident;
    if (m_other == OtherSelf) {
        other = self;
        if (m_instance != nullptr) {
            matrix4 marker;
            m_instance->getMarkerTransform(m_otherMarker, marker);
            other = marker * self;
        }
    }
    matrix4 own = self;
    if (m_marker != -1 && m_instance != nullptr) {
        matrix4 marker;
        m_instance->getMarkerTransform(m_marker, marker);
        // Only the marker's offset is stretched, and before the object's frame is applied, so the
        // object's position is unaffected. With getCurrentDscl at 0.5, an offset of (2, 0, 0)
        // becomes (3, 0, 0).
        if (m_dscl != 0 && m_ent != nullptr)
            marker.PutVector3InRow(3, marker.GetRow(3) * (m_ent->getCurrentDscl() + 1.0f));
        own = marker * self;
    }
    const vector3 p = own.GetRow(3);
    const vector3 o = other.GetRow(3);
    matrix4 transform = own;
    // Take p = (0, 0, 0) and o = (0, 0, 10). SelfToOther sits at p with its z axis towards o,
    // OtherToSelf sits at p facing away from o, and Between sits at (0, 0, 5) facing o. The
    // remaining modes keep the marker's frame.
    switch (m_transform) {
    case SelfToOther:
        transform = MakeAlignZAxis(Unit(o - p));
        transform.PutVector3InRow(3, p);
        break;
    case OtherMarker:
        transform = other;
        break;
    case OtherToSelf:
        transform = MakeAlignZAxis(Unit(p - o));
        transform.PutVector3InRow(3, p);
        break;
    case Between:
        transform = MakeAlignZAxis(Unit(o - p));
        transform.PutVector3InRow(3, p + (o - p) * 0.5f);
        break;
    default:
        break;
    }
    // Measured from where the effect was placed, not from p: in the example above SelfToOther gets
    // 10, but Between, starting at the midpoint, gets 5.
    if (m_lengthByDistance != 0)
        manager->ObjectSetLength(m_effect, (o - transform.GetRow(3)).length());
    if (m_transform != NoTransform)
        manager->ObjectSetTransform(m_effect, transform);
    bool visible = RenderModelEntFullyVisible(m_ent);
    // A ship in its visible hyperspace phase hides its effects even while the ship itself counts
    // as fully seen.
    if (visible && m_ent != nullptr) {
        if (Ship* ship = const_cast<Ent*>(m_ent)->getShipPtr(); ship != nullptr && ship->isVisHyperspacing())
            visible = false;
    }
    manager->ObjectSetVisible(m_effect, visible);
    // Multiplies the scale kept by setup and not the effect's current one, so the factor does not
    // pile up from update to update.
    if (m_dscl != 0 && m_ent != nullptr)
        manager->ObjectSetScale(m_effect, (m_ent->getCurrentDscl() + 1.0f) * m_scale);
    // A zombie's velocity is not passed on.
    if (m_ent != nullptr && !m_ent->isZombie())
        manager->ObjectSetVelocity(m_effect, m_ent->getVelocity());
    return true;
}

// RenderModelSoundUpdate ----------------------------------------------------------------------

void* RenderModelSoundUpdate::operator new(size_t)
{
    // Same contract as the effect follower's operator: the size is ignored and an exhausted pool
    // throws.
    void* slot = s_soundUpdatePool.Allocate();
    if (slot == nullptr)
        throw std::bad_alloc();
    return slot;
}

void RenderModelSoundUpdate::operator delete(void* p) { s_soundUpdatePool.Deallocate(p); }

void RenderModelSoundUpdate::setup(RenderModelInstance* instance, const SoundEntityHandle& emitter, int marker)
{
    m_instance = instance;
    m_emitter = emitter;
    m_marker = marker;
}

bool RenderModelSoundUpdate::update()
{
    SoundManager* speakers = SoundManager::i();
    // The emitter becomes invalid once it has been removed, for instance by the callback of a
    // stopped animation; false then ends the following.
    if (speakers == nullptr || !speakers->EmmiterIsValid(m_emitter))
        return false;
    matrix4 transform = getSelfTransform();
    if (m_marker != -1 && m_instance != nullptr) {
        matrix4 marker;
        m_instance->getMarkerTransform(m_marker, marker);
        transform = marker * transform;
    }
    speakers->EmmiterSetPosition(m_emitter, transform.GetRow(3));
    speakers->EmmiterMute(m_emitter, !isAudible());
    return true;
}
