// What the trail type of this edition loads and draws: its dot and dash textures (with glow and
// specular companions) and the dash mask; its marks drawn dots first or all together.
#include "Source/Engine/BattleScar/BattleScarTrail.h"

#include <cmath>
#include <string>

#include "Source/Engine/BattleScar/BattleScarLists.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace BattleScarTrail {

// The cast has no run-time check; it holds because Obj's constructor accepts only a trail Type.
void Obj::display() const { static_cast<const Type*>(m_type)->render(this); }

Type::Type(const char* name) : BattleScarManager::Type(name)
{
    // With no manager there is no folder to load from, so dashMask stays null and its users have
    // to accept that.
    if (BattleScarManager::instance() != nullptr) {
        const std::string path = std::string(BattleScarManager::instance()->getFolder()) + "\\dashMask.tga";
        dashMask = TextureRegistry::find(path, true, true, false, "def");
        if (dashMask != nullptr) {
            dashMask->setAnisotropy(4);
            dashMask->setWrap(TWRAP_ClampBorder, TWRAP_Repeat, TWRAP_ClampBorder);
        }
    }
}

Type::~Type()
{
    for (TextureSet& set : textures)
        set.release();
    BattleScarTextures::release(dashMask);
}

bool Type::load(LuaConfig& config)
{
    loadSettings(config);

    // Appends a set only when its textures are found, so a missing name leaves no gap in the list
    // and is not counted.
    auto add = [this](const std::string& name, bool dash) {
        TextureSet set;
        if (!set.find(name.c_str()))
            return false;
        set.dash = dash;
        // Dashes repeat along the trail, never across it; dots show once.
        set.diffuse->setWrap(TWRAP_Repeat, TWRAP_ClampBorder, TWRAP_ClampBorder);
        textures.push_back(set);
        return true;
    };
    // Dots load before dashes, so textures holds the dots at 0 to dotCount - 1 and the dashes
    // after them: with 3 dots and 2 dashes, the dashes are 3 and 4.
    for (const std::string& name : BattleScarLists::strings(config, "dotTextures"))
        dotCount += add(name, false) ? 1 : 0;
    for (const std::string& name : BattleScarLists::strings(config, "dashTextures")) {
        if (!add(name, true))
            continue;
        const Texture* texture = textures.back().diffuse;
        // A dash 256 wide and 64 high gives 0.25; a zero width gives 0 instead of a division by
        // zero.
        addDash(texture->getWidth() > 0
                    ? static_cast<float>(texture->getHeight()) / static_cast<float>(texture->getWidth())
                    : 0.0f);
    }
    if (dotCount == 0) {
        dbFatalfAux("Invalid battle scar type (%s).  Cannot have scar type with no dot texture.", getName().c_str());
        return false;
    }
    if (dashCount == 0) {
        dbFatalfAux("Invalid battle scar type (%s).  Cannot have scar type with no dash texture.", getName().c_str());
        return false;
    }

    loadEffects(config);
    return true;
}

void Type::reloadTextures()
{
    // The wrap modes must match those set in load, or marks would tile differently after a reload.
    for (TextureSet& set : textures)
        set.reload(TWRAP_Repeat, TWRAP_ClampBorder, TWRAP_ClampBorder);
}

void Type::render(const Obj* object) const
{
    if (object == nullptr)
        return;
    auto pass = [&](int32_t mask) {
        for (const BattleScarManager::Object::Decal* decal : object->getDecalList()) {
            if ((decal->kind & mask) == 0 || decal->decal == nullptr)
                continue;
            // An index outside the loaded sets skips the decal, so it cannot read past the list.
            const int32_t i = decal->textureIndex;
            if (i < 0 || i >= static_cast<int32_t>(textures.size()))
                continue;
            const TextureSet& set = textures[i];
            set.bind(m_defaults);
            // Dots and dashes can alternate within a pass, so the mask choice is made again for
            // each decal; a dot passes null.
            BattleScarTextures::bind(set.dash ? dashMask : nullptr, m_defaults.white, 4);
            decal->decal->Render();
        }
    };
    // Masks select bits of decal->kind: 5 takes bits 1 and 4, and 8 follows in a second walk so it
    // lands on top. 13 is 5 + 8, one walk in list order.
    if (dashOverDot) {
        pass(5);
        pass(8);
    } else {
        pass(13);
    }
}

}  // namespace BattleScarTrail
