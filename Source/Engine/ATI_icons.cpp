// The overlay's parameters every display shares: the overlay setting's bits and the distant-object
// icon with its fade.
#include "Source/Engine/ATI.h"

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/UIGraphic.h"

namespace {

constexpr uint32_t kLocalNoDistantIcon = 0x4000000;

// The overlay icon of an object's type, read by the icon's identifier the type keeps.
const TacticalIcon* IconOf(const EntWithMesh* object)
{
    const EntStatic* type = object->getStatic();
    if (type == nullptr || type->TOIcon == 0)
        return nullptr;
    return TacticalOverlay::i()->iconForIdentifier(type->TOIcon);
}

}  // namespace

uint32_t ATISettingFlags()
{
    // Only the setting's three low bits (sphere modifiers, selection icons, distant icons) reach
    // the templates.
    return (TacticalOverlay::i()->getCurrentSwitches() & 7u) << 28;
}

unsigned ATITemplateEnts::computeTOParams(vector4* colour, ATIParameter* params, const EntWithMesh* object,
                                          const vector4* nearColour, const vector4* farColour, unsigned flags)
{
    if (colour == nullptr || params == nullptr || object == nullptr || nearColour == nullptr || farColour == nullptr)
        return 0;
    if (nearColour->w == 0.0f || object->isLocalFlagSet(kLocalNoDistantIcon))
        return 0;
    const TacticalIcon* icon = IconOf(object);
    const EntStatic* type = object->getStatic();
    if (icon == nullptr || type == nullptr)
        return 0;
    const bool mouseOver = (flags & ATIFlags::AVF_MouseOver) != 0;
    const bool near = mouseOver || (flags & ATIFlags::AVF_NearTOs) != 0;
    const float s0 = near ? type->TODistanceDisappear1 : type->TODistanceDisappear0;
    const float s1 = near ? type->TODistanceFade1 : type->TODistanceFade0;
    // The far pair: the icon fades out between these.
    const float f0 = type->TODistanceDisappear2;
    const float f1 = type->TODistanceFade2;
    const UIGraphicMesh2D* graphic = mouseOver ? icon->mouseOverMesh : icon->mesh;
    if (graphic == nullptr)
        return 0;
    params[17].kind = ATIParameter::Graphic2D;
    params[17].value.p = graphic;
    *colour = *nearColour;
    const float d = object->getDistanceToCamera();
    if (d > f0) {
        if (!(d < f1))
            return 0;
        colour->w = (f1 - d) * (nearColour->w - farColour->w) / (f1 - f0) + farColour->w;
    } else if (d < s1) {
        if (!(d > s0))
            return 0;
        colour->w = (d - s0) * nearColour->w / (s1 - s0);
    }
    params[16].kind = ATIParameter::Colour;
    params[16].value.p = colour;
    return colour->w > 0.0f ? ATIFlags::AVF_TacticalOverlay : 0u;
}
