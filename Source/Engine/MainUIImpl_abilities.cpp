// What the selected ships can do: the ability bits the mouse handling chooses command modes by.
// Each bit is set when a selected ship can do it now, the dock bit when it can dock from the
// interface, the capture bit when no selected ship is unable to capture; which objects stand for a
// ship, which bits there are and when the capture bit needs a ship are this edition's
// (MainUIImpl_abilitySeams.h).
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/MainUIImpl_abilitySeams.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Ship.h"

void MainUIImpl::selectionChanged()
{
    m_abilityBits = 0;
    m_abilitiesStale = false;
    const Selection& selected = m_selector.getSelected();
    bool anyShip = false, everyCanCapture = true;
    for (uint32_t i = 0; i < selected.size(); ++i) {
        const Ship* ship = MainUIAbilities::ShipOf(selected[i]);
        if (ship == nullptr)
            continue;
        anyShip = true;
        for (const AbilityBit& entry : MainUIAbilities::kBits)
            if (ship->isCurrentlyAble(entry.ability))
                m_abilityBits |= entry.bit;
        if (selShipCanDock(ship))
            m_abilityBits |= AbDock;
        everyCanCapture = everyCanCapture && ship->isCurrentlyAble(AB_Capture);
    }
    if (MainUIAbilities::CaptureCounts(anyShip, !selected.empty()) && everyCanCapture)
        m_abilityBits |= AbCapture;
}
