/*
 * Reads the leading fields of a light record from its chunk, and makes and removes the point
 * lights that such records cast.
 */
#include "Source/Engine/NavLightStatic.h"

#include "Source/Render/Objects/LightManager.h"
#include "Source/Render/Objects/PMXRead.h"

bool ReadNavLightHead(IFFChunk* chunk, NavLightStatic::NavLight& light)
{
    float rgba[4];
    // The chain stops at the first failed read, and its order is the order of the fields in the
    // chunk; on failure the light may be partly filled, with its colour untouched.
    bool ok = PMX::ReadString(chunk, light.name, PMX::BytesLeft(chunk)) && PMX::ReadF32(chunk, light.firstValue) &&
              PMX::ReadF32(chunk, light.size) && PMX::ReadF32(chunk, light.phase) &&
              PMX::ReadF32(chunk, light.frequency) && PMX::ReadString(chunk, light.styleName, PMX::BytesLeft(chunk));
    for (float& c : rgba)
        ok = ok && PMX::ReadF32(chunk, c);
    if (ok)
        light.colour = vector4(rgba[0], rgba[1], rgba[2], rgba[3]);
    return ok;
}

LightHandle CreateNavPointLight(const char* name, const NavLightStatic::NavLight& light, float range)
{
    if (LightManager::i() == nullptr)
        return LightHandle();
    LightHandle handle(LightManager::i()->createPointLight(name));
    if (Light* point = handle.getLightPtrForModification()) {
        point->setAttenConst(range);
        // The colour's fourth value is the light's intensity factor.
        point->diffuse = vector4(light.colour.x, light.colour.y, light.colour.z, 1.0f);
    }
    return handle;
}

void RemoveNavPointLights(const std::vector<LightHandle>& lights)
{
    // Without a manager there is nothing to remove from, and a handle whose light is already gone
    // is skipped.
    if (LightManager* manager = LightManager::i())
        for (const LightHandle& handle : lights)
            if (handle.getLightPtr() != nullptr)
                manager->removeLight(handle.id());
}
