#include "Source/Engine/Menus/Pointer.h"

#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Ship.h"

namespace UI {

void Pointer::SetPointerInfo(const Vector_2i& position, unsigned length, const vector4& colour, unsigned width,
                             const EntID& target)
{
    m_start = position;
    m_length = length;
    m_colour = colour;
    m_width = width;
    m_target = target;
}

Ship* Pointer::LineTarget() const
{
    if (!m_visible)
        return nullptr;
    // A destroyed ship gets no line (its id may be gone or carry the dead flag), nor one that
    // cannot be selected now.
    Ship* ship = dynamic_cast<Ship*>(m_target.getAliveEntPtr());
    return ship != nullptr && selIsEntSelectable(ship) ? ship : nullptr;
}

void Pointer::Draw()
{
    if (!m_visible)
        return;
    NewUIScreen::Draw();
    if (Ship* ship = LineTarget())
        MenuSupport::DrawShipLine(m_start, m_length, m_colour, m_width, ship);
}

}  // namespace UI
