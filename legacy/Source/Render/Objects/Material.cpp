/*
 * Resets a material to its defaults and releases the layers it lists; the constructor goes through
 * clear, and clear and the destructor share one layer release. The modifier list is static, so all
 * materials share it, and it holds plain pointers that are never deleted here.
 */
#include "Source/Render/Objects/Material.h"

#include <algorithm>

#include "Source/Render/GL/rglTypes.h"
#include "Source/Render/Objects/Constructor.h"

std::vector<Modifier*> Material::Material_mods;
int32_t Material::nSwitches = 0;

Material* Material::create() { return Constructor::createMaterial(); }

Material::Material() { clear(); }

Material::~Material() { releaseLayers(); }

void Material::releaseLayers()
{
    // Addresses already released are remembered and only compared, never followed, so layers
    // listed as A, B, A are released as A, B.
    std::vector<Layer*> released;
    for (Layer* layer : m_layers) {
        if (layer == nullptr || std::find(released.begin(), released.end(), layer) != released.end())
            continue;
        released.push_back(layer);
        layer->release();
    }
    m_layers.clear();
}

void Material::clear()
{
    m_gouraud = 1;
    m_cullMode = backCull;
    const vector4 black(0.0f, 0.0f, 0.0f, 1.0f);
    m_ambient = m_diffuse = m_specular = m_emission = black;
    m_shininess = 0.0f;
    m_srcBlend = m_destBlend = noneBlend;
    releaseLayers();
}

bool Material::apply() { return true; }

bool Material::addModifier(Modifier* modifier)
{
    Material_mods.push_back(modifier);
    return true;
}

bool Material::remModifier(Modifier* modifier)
{
    const auto found = std::find(Material_mods.begin(), Material_mods.end(), modifier);
    if (found == Material_mods.end())
        return false;
    Material_mods.erase(found);
    return true;
}

bool Material::clearModifiers()
{
    Material_mods.clear();
    return true;
}
