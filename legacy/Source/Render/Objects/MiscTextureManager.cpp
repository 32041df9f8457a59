#include "Source/Render/Objects/MiscTextureManager.h"

#include "Source/Render/GL/rglTable.h"

MiscTextureManager* MiscTextureManager::m_instance = nullptr;

bool MiscTextureManager::startup()
{
    if (m_instance == nullptr)
        m_instance = new MiscTextureManager();
    return true;
}

bool MiscTextureManager::shutdown()
{
    delete m_instance;
    m_instance = nullptr;
    return true;
}

bool MiscTextureManager::initialize(rndTable* table)
{
    if (table == nullptr || table->genTextures == nullptr || table->bindTexture == nullptr ||
        table->setTextureData == nullptr)
        return false;
    unsigned int name = 0;
    table->genTextures(1, &name);
    const TextureTarget previous = table->setTextureTarget(texture2DTarget);
    table->bindTexture(name);
    const unsigned char white[4] = {255, 255, 255, 255};
    unsigned int bits = 0;
    const bool uploaded = table->setTextureData(rgba32, 0, 1, 1, 1, white, bits);
    table->bindTexture(0);
    table->setTextureTarget(previous);
    m_white.setName(name);
    return uploaded;
}

Texture* MiscTextureManager::getGeneratedTexture(GeneratedTextures which)
{
    return which == whiteTexture ? &m_white : nullptr;
}
