// The legacy fixed-function material record: shading, culling, the lighting colours and a blend
// pair. Real shading is done by state-block shaders, so applying a material changes no renderer
// state; a material serves as the default of the game renderer and of 2D drawing. Beside the
// records, one program-wide list of modifiers (the lighting code announces its modifier there).
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Mathlib/vector4.h"
#include "Source/Render/Objects/Mesh.h"

class Modifier;

// A texture layer of a material; released with the material that lists it.
class Layer : public Core {};

class Material : public Core {
public:
    static Material* create();
    Material();
    ~Material() override;

    void setGouraud(bool on) { m_gouraud = on ? 1 : 0; }
    void setAmbient(const vector4& colour) { m_ambient = colour; }
    void setDiffuse(const vector4& colour) { m_diffuse = colour; }
    void setSpecular(const vector4& colour) { m_specular = colour; }
    // Gouraud on, back faces culled, colours 0, 0, 0, 1, shininess 0, no blend (778 both), no
    // layers; a layer listed more than once is released once.
    void clear();
    // Changes nothing; true.
    bool apply();
    void addLayer(Layer* layer) { m_layers.push_back(layer); }

    bool gouraud() const { return m_gouraud != 0; }
    uint32_t cullMode() const { return m_cullMode; }
    const vector4& ambient() const { return m_ambient; }
    const vector4& diffuse() const { return m_diffuse; }
    const vector4& specular() const { return m_specular; }
    float shininess() const { return m_shininess; }
    const vector4& emission() const { return m_emission; }
    uint32_t srcBlend() const { return m_srcBlend; }
    uint32_t destBlend() const { return m_destBlend; }
    const std::vector<Layer*>& layers() const { return m_layers; }

    // Appends; true.
    static bool addModifier(Modifier* modifier);
    // Removes the first occurrence; false when the modifier is not listed.
    static bool remModifier(Modifier* modifier);
    static bool clearModifiers();
    static void setStats(int switches) { nSwitches = switches; }

    static std::vector<Modifier*> Material_mods;
    static int32_t nSwitches;

private:
    void releaseLayers();

    uint8_t m_gouraud = 1;
    uint32_t m_cullMode = 0;
    vector4 m_ambient;
    vector4 m_diffuse;
    vector4 m_specular;
    float m_shininess = 0.0f;
    vector4 m_emission;
    uint32_t m_srcBlend = 0;
    uint32_t m_destBlend = 0;
    std::vector<Layer*> m_layers;
};
