// The squadron's overlay rectangle emptied for the next frame (minimum above maximum): both
// editions' squadrons keep it alike.
#include "Source/Engine/Squadron.h"

void Squadron::clearRectangle()
{
    m_rectangle[0] = m_rectangle[1] = 1.7014117e38f;
    m_rectangle[2] = m_rectangle[3] = -3.4028235e38f;
}
