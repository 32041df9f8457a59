// A placed 3D item drawn in this edition: the graphic takes the transform itself and the frame's
// camera; the given one only turned the sprites.
#include "Source/Engine/ATITemplate.h"

#include "Source/Engine/UIGraphic.h"

void ATIRenderItem3D(UIGraphic3D& graphic, const Camera*, const matrix4& transform, float area, float extra)
{
    graphic.render(transform, area, extra);
}
