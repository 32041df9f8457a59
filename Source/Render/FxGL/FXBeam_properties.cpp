// The beam type's own properties in this edition: whether it casts light or hides its graphics
// (after the texture), and the light it casts (after the width).
#include "Source/Render/FxGL/FXBeam.h"

namespace FXBeam {

void Type::AddLookProperties()
{
    m_props.Add(new FXPropBool("CastLight", "Cast beam light?", &castLight));
    m_props.Add(new FXPropBool("NonVisible", "Hide beam graphics?", &nonVisible));
}

void Type::AddLightProperties()
{
    m_props.Add(new FXPropTimeColour("Light", "", &light));
    m_props.Add(new FXPropFloat("LightTrim", "Push the light away from its origin by X", &lightTrim, 0.0f, 10000.0f));
    m_props.Add(new FXPropTimeFloat("LightWidth", "Scalar of width for light area of affect", &lightWidth, 0.0f,
                                    10000.0f));
    m_props.Add(new FXPropTimeFloat("LightCurve", "Light attenuation curve", &lightCurve, 0.01f, 10.0f));
    m_props.Add(new FXPropTimeFloat("LightBoost", "Light color scale - allows for stronger beams", &lightBoost, 0.1f,
                                    10.0f));
}

}  // namespace FXBeam
