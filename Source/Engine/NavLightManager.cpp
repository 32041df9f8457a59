// The navigation lights' manager as every edition has it: its settings script, light texture and
// styles, the switch, the clock speed and the point-light owners' updates. The batch and the pass
// are each edition's (NavLightManager_draw.cpp).
#include "Source/Engine/NavLightManager.h"

#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/NavLightStyleManager.h"
#include "Source/Engine/NavLights.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

NavLightManager* NavLightManager::s_instance = nullptr;
uint32_t NavLightManager::s_updateCalls = 0;
float NavLightManager::s_lastUpdateStep = 0.0f;

// The styles take the raw pointer of m_config, so m_config must stay declared before m_styles.
// Code run from here must not call i(): s_instance is still null and a second manager would be
// made.
NavLightManager::NavLightManager()
    : m_config(std::make_unique<LuaConfig>("")), m_styles(std::make_unique<NavLightStyleManager>(m_config.get()))
{
    // Comes first, since the texture name is read from the script; without a name the texture
    // stays null.
    scriptLoad();
    if (!m_settings.lightTextureName.empty())
        m_settings.lightTexture = TextureRegistry::find(m_settings.lightTextureName, true, true, false, "def");
    makeBatch();
}

NavLightManager::~NavLightManager()
{
    m_pointLightList.clear();
    if (m_settings.lightTexture != nullptr)
        m_settings.lightTexture->release();
    freeBatch();
}

void NavLightManager::scriptLoad()
{
    // Without the script the defaults in Settings stand.
    if (!m_config->LoadFile("data:scripts/navlights.lua"))
        return;
    std::string texture;
    // At most 255 characters of the script's name are kept, not counting the prefix.
    if (m_config->GetString("lightTextureName", texture))
        m_settings.lightTextureName = "data:" + texture.substr(0, 255);
    m_config->GetFloat("lightPointSize", m_settings.lightPointSize);
    m_config->GetFloat("lightNormalSnapSize", m_settings.lightNormalSnapSize);
    m_config->GetFloat("lightUFOSnapSize", m_settings.lightUFOSnapSize);
}

bool NavLightManager::navLightStartup()
{
    i();
    return s_instance != nullptr;
}

bool NavLightManager::navLightShutdown()
{
    release();
    return true;
}

NavLightManager* NavLightManager::i()
{
    if (s_instance == nullptr)
        s_instance = new NavLightManager;
    return s_instance;
}

void NavLightManager::release()
{
    // Harmless when there is no manager; a later i() makes a new one.
    delete s_instance;
    s_instance = nullptr;
}

bool NavLightManager::enable(bool on)
{
    const bool previous = m_settings.enabled;
    m_settings.enabled = on;
    return previous;
}

void NavLightManager::addEntWithMesh(EntWithMesh* ent) { m_pointLightList.push_back(ent); }

// Counts the call and records the step even when no manager exists, and does not create one.
void NavLightManager::updateNavLights(float dt)
{
    ++s_updateCalls;
    s_lastUpdateStep = dt;
    if (s_instance == nullptr)
        return;
    const Selection& list = s_instance->m_pointLightList;
    // Empty entries, objects without a mesh and meshes without lights are skipped.
    for (uint32_t k = 0; k < list.count(); ++k)
        if (EntWithMesh* ent = list[k] != nullptr ? list[k]->getEntMeshPtr() : nullptr)
            if (NavLights* lights = ent->getNavLights())
                lights->update(dt, false);
}
