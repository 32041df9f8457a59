/*
 * Creates and deletes the one shadow colour holder, refusing a second start-up and a shut-down
 * without an instance.
 */
#include "Source/Render/Objects/ShadowManager.h"

ShadowManager* ShadowManager::m_instance = nullptr;

bool ShadowManager::startup()
{
    if (m_instance != nullptr)
        return false;
    m_instance = new ShadowManager;
    return true;
}

bool ShadowManager::shutdown()
{
    if (m_instance == nullptr)
        return false;
    delete m_instance;
    m_instance = nullptr;
    return true;
}
