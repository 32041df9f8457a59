/*
 * Creates and destroys the one registry and drops a key from all its tables; Instance() is null
 * before Startup and after Shutdown.
 */
#include "Source/Engine/StaticModelRegistry.h"

StaticModelRegistry* StaticModelRegistry::s_instance = nullptr;

bool StaticModelRegistry::Startup()
{
    delete s_instance;
    s_instance = new StaticModelRegistry;
    return true;
}

bool StaticModelRegistry::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

void StaticModelRegistry::UnregisterAll(const char* name)
{
    m_models.Unregister(name);
    m_meshModels.Unregister(name);
    m_holds.Unregister(name);
    m_registered.erase(name);
}
