// This edition's beam type: no cast light and no hidden beams, a self-illumination flag, and the
// properties in the order its effect files list them.
#include "Source/Render/FxGL/FXBeam.h"

namespace FXBeam {

void Type::SetProperties()
{
    m_props.Add(new FXPropFloat("Duration", "", &duration, 0.001f, 30.0f));
    m_props.Add(new FXPropBool("Loop", "", &loop));
    m_props.Add(new FXPropInt("Blending", "0: None, 1: Alpha, 2: Additive, 3: Multiply, 4: AdditiveAlpha", &blending, 0,
                              4));
    m_props.Add(new FXPropString("Texture", "", &texture));
    m_props.Add(new FXPropBool("SelfIlluminated", "", &selfIlluminated));
    m_props.Add(new FXPropTimeVector3("Offset", "", &offset));
    m_props.Add(new FXPropTimeFloat("Length", "Scaled length of beam (0.0-1.0)", &lengthArray, 0.0f, 10000.0f));
    m_props.Add(new FXPropTimeFloat("Noise", "", &noise, 0.0f, 1.0f));
    m_props.Add(new FXPropTimeFloat("Segments", "Number of segments in beam (to be used with noise)", &segments, 1.0f,
                                    10.0f));
    m_props.Add(new FXPropTimeFloat("Texture_U_Offset", "", &uOffset, -10.0f, 10.0f));
    m_props.Add(new FXPropTimeFloat("Texture_U_Repeat", "", &uRepeat, 0.0f, 100.0f));
    m_props.Add(new FXPropTimeFloat("Width", "", &width, 0.0f, 10000.0f));
    m_props.Add(new FXPropTimeColour("Colour", "", &colour));
    m_props.Add(new FXPropTimeVector3("Arc", "", &arc));
    m_props.Add(new FXPropFloat("LengthEpsilon", "Length random modifier (0.0-1.0)", &lengthEpsilon, 0.0f, 1.0f));
    m_props.Add(new FXPropFloat("WidthEpsilon", "Width random modifier (0.0-1.0)", &widthEpsilon, 0.0f, 1.0f));
    m_props.Add(new FXPropFloat("LineDistance",
                                "The distance from the camera at which the beam renders as a line (set to -1 for no "
                                "lines)",
                                &lineDistance, -1.0f, 3.4028235e38f));
}

}  // namespace FXBeam
