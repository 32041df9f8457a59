// The sky's light animation, both editions' game start-up module "BgLightAnim".
#pragma once

#include <cstdint>

#include "Source/Engine/GameEventSys.h"
#include "Source/Render/FxGL/FXManager.h"

class Background;

// The sky's light animation: one effect whose colour, while it runs, tints the sky (its added
// light "bgAddLight"). Started by name from scripts ("playBgLightAnim") and by render-model
// events whose text is "playBgLightAnim,<name>"; one plays at a time. Game start-up module
// "BgLightAnim"; game thread only.
class BgLightAnim : public GameEventSys::Listener {
public:
    static bool Startup();
    static bool Shutdown();
    static BgLightAnim* Instance();
    // Destroys a playing effect and starts the named one (invisible, forced to update once).
    void Play(const char* effectName);
    // Once per drawn frame after the camera step (the time is not used).
    static void Update(float dt);
    void OnEvent(const GameEventSys::Event& event) override;
    const FXManager::Handle& handle() const { return m_handle; }
    static uint32_t s_updates;

private:
    void update();
    Background* m_sky = nullptr;
    FXManager::Handle m_handle;
};
