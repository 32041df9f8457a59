// The move disc put back as it starts: off, no modifier held, a plain disc at the plane, no feet.
#include "Source/Engine/Movepad.h"

void Movepad::reset()
{
    Data& d = *m_data;
    d.mode = Mode_Off;
    setHeightMode(false);
    setDepthMode(false);
    d.allowMouseOver = false;
    d.focused = true;
    d.shape = Shape_Disc;
    d.height = 0.0f;
    d.boxAngle = 0.0f;
    d.lock = false;
    d.snappedFoot = Data::FootInfo();
    d.feet.clear();
}
