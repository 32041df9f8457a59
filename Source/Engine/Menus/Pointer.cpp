/*
 * Draws a line from an interface anchor to a living, selectable ship. SetPointerInfo only stores
 * the line's data; each Draw looks up the target and the anchor afresh through LineStart, so a
 * lost ship or an unknown anchor just drops the line for that frame.
 */
#include "Source/Engine/Menus/Pointer.h"

#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Ship.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace UI {

void Pointer::SetPointerInfo(unsigned int run, const vector4& colour, std::string anchor, const EntID& target)
{
    m_run = run;
    m_colour = colour;
    m_anchor = std::move(anchor);
    m_target = target;
}

bool Pointer::LineStart(Vector_2i& pixel) const
{
    if (!m_visible || m_anchor.empty())
        return false;
    // A destroyed ship gets no line, nor one that cannot be selected now.
    const auto* ship = dynamic_cast<const Ship*>(m_target.getEntPtr());
    if (ship == nullptr || ship->isDead() || !selIsEntSelectable(ship))
        return false;
    NewUIScreenManager* screens = NewUIScreenManager::i();
    float values[7] = {};
    if (screens == nullptr || !screens->Anchor_GetElements(m_anchor, values))
        return false;
    // Of the anchor's seven values only the first two are used, as x and y, cut to whole pixels:
    // 120.7 becomes 120.
    pixel = Vector_2i{static_cast<int>(values[0]), static_cast<int>(values[1])};
    return true;
}

void Pointer::Draw()
{
    if (!m_visible)
        return;
    NewUIScreen::Draw();
    Vector_2i pixel{0, 0};
    if (LineStart(pixel))
        MenuSupport::DrawShipLine(pixel, m_run, m_colour, 1, dynamic_cast<Ship*>(m_target.getEntPtr()));
}

}  // namespace UI
