/*
 * Runs one invisible effect and copies its colour to the sky's added light. Play, called directly
 * or through OnEvent, replaces the running effect, and each Update then passes the current colour
 * on until the effect dies, when the light is set to zero. Startup has to come first, as it
 * creates the single instance and registers it for events.
 */
#include "Source/Engine/Graphics/BgLightAnim.h"

#include <string>

#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/gameRender.h"

// ---- The sky's light animation --------------------------------------------------------------------

namespace {
BgLightAnim* gLightAnim = nullptr;
}

// stand-in: none
bool BgLightAnim::Startup()
{
    StandIn::record("BgLightAnim::Startup");
    if (gLightAnim == nullptr) {
        gLightAnim = new BgLightAnim();
        gLightAnim->m_sky = gameRenderGetBackground();
        if (GameEventSys* events = GameEventSys::Instance())
            events->RegisterClient(gLightAnim);
    }
    return true;
}

// stand-in: none
bool BgLightAnim::Shutdown()
{
    StandIn::record("BgLightAnim::Shutdown");
    if (gLightAnim != nullptr) {
        // Unregistered before the delete, so the event system is not left with a pointer to a
        // destroyed listener.
        if (GameEventSys* events = GameEventSys::Instance())
            events->UnregisterClient(gLightAnim);
        delete gLightAnim;
        gLightAnim = nullptr;
    }
    return true;
}

BgLightAnim* BgLightAnim::Instance() { return gLightAnim; }

uint32_t BgLightAnim::s_updates = 0;

void BgLightAnim::Play(const char* effectName)
{
    FXManager* effects = FXManager::Instance();
    if (effects == nullptr || effectName == nullptr)
        return;
    // The old effect goes before the new one is created. If creation then yields no valid handle,
    // nothing plays and the sky keeps the last colour it was given.
    if (m_handle.isValid())
        effects->ObjectDestroy(m_handle);
    m_handle = effects->ObjectCreate(effectName, nullptr, 2);
    if (m_handle.isValid()) {
        effects->ObjectSetVisible(m_handle, false);
        effects->ObjectForceUpdate(m_handle);
    }
    update();
}

void BgLightAnim::Update(float)
{
    ++s_updates;
    if (gLightAnim != nullptr)
        gLightAnim->update();
}

void BgLightAnim::update()
{
    FXManager* effects = FXManager::Instance();
    if (effects == nullptr || !m_handle.isValid())
        return;
    // The sky the module started with, else the current one.
    Background* sky = m_sky != nullptr && m_sky == gameRenderGetBackground() ? m_sky : gameRenderGetBackground();
    if (effects->ObjectIsDead(m_handle)) {
        // Dropping the handle makes later updates return early, so the zero colour is sent once.
        m_handle = FXManager::Handle();
        if (sky != nullptr)
            sky->setLightColour(vector4(0.0f, 0.0f, 0.0f, 0.0f));
        return;
    }
    vector4 colour;
    if (effects->ObjectGetColour(m_handle, colour) && sky != nullptr)
        sky->setLightColour(colour);
    // The colour is read before this step, so the sky shows the result of the preceding update.
    effects->ObjectForceUpdate(m_handle);
}

void BgLightAnim::OnEvent(const GameEventSys::Event& event)
{
    if (event.m_kind != GameEventKind::NDRenderModel)
        return;
    const std::string& text = static_cast<const NDGameEvent_RenderModel&>(event).m_text;
    const size_t comma = text.find(',');
    // The whole part before the first comma must match: "playBgLightAnim,flash" plays "flash",
    // while "playBgLightAnim2,flash" is ignored. Any later comma stays in the name.
    if (comma == std::string::npos || text.compare(0, comma, "playBgLightAnim") != 0)
        return;
    Play(text.c_str() + comma + 1);
}
