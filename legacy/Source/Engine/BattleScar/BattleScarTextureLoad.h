// What the legacy scar types share while their textures load: the border clearing, the registry's
// image callback swapped for one of theirs for as long as a guard lives, and a texture's path in
// the scar folder. Game thread only.
#pragma once

#include <string>

#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Render/GL/rglTypes.h"
#include "Source/Render/Objects/TextureRegistry.h"

namespace BattleScarUtil {
// The texture registry's image callback while point and dot textures load: the alpha of every
// border texel of an rgba32 level becomes 0 (other formats are left as they are).
void clearBorderCB(TextureFormat format, int level, int width, int height, void* texels);
}  // namespace BattleScarUtil

namespace BattleScarTextureLoad {

class UploadHook {
public:
    explicit UploadHook(TextureRegistry::UploadHook hook) : m_registry(TextureRegistry::instance())
    {
        if (m_registry != nullptr)
            m_registry->setUploadHook(hook);
    }
    ~UploadHook()
    {
        if (m_registry != nullptr)
            m_registry->setUploadHook(nullptr);
    }
    UploadHook(const UploadHook&) = delete;
    UploadHook& operator=(const UploadHook&) = delete;

private:
    TextureRegistry* m_registry;
};

// "<scar folder>\<name>".
inline std::string PathOf(const std::string& name)
{
    const BattleScarManager* manager = BattleScarManager::instance();
    return std::string(manager != nullptr ? manager->getFolder() : "Data:Art/BattleScar") + "\\" + name;
}

}  // namespace BattleScarTextureLoad
