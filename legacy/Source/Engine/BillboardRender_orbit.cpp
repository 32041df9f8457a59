// The legacy billboard circles its position: the owner's period and radius are kept for the draw.
#include "Source/Engine/BillboardRender.h"

BillboardRender::BillboardRender(float orbitPeriod, float orbitRadius)
    : m_orbitPeriod(orbitPeriod), m_orbitRadius(orbitRadius)
{
}
