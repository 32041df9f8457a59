// This edition's unit cap list: the events that mark it for showing again, the lines of a player's
// list by family and tighter-capped ship type ordered by priority, and one line's making
// (UnitCapInfoPopup.h).
#include "Source/Engine/UnitCapInfoPopup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventKinds.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/Universe.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace UI {

namespace {

// A family entry's shown name: its localised text, else its name.
std::wstring ShownName(const Family& family)
{
    return !family.stringParam.empty() ? family.stringParam : Localizer::String2LocString(family.name.c_str());
}

}  // namespace

void UnitCapInfoPopup::OnEvent(const GameEventSys::Event& event)
{
    // A squadron added to or taken from a player, a ship added to a squadron, a ship captured.
    if (event.m_kind >= GameEventKind::AddSquadronToPlayer && event.m_kind <= GameEventKind::ShipCaptured)
        m_refresh = true;
}

bool UnitCapInfoPopup::UnitCapEntryPriorityComp(const UnitCapEntry& left, const UnitCapEntry& right)
{
    return left.priority < right.priority;
}

void UnitCapInfoPopup::DisplayUnitCapInfo(uint32_t playerIndex)
{
    if (Root() != nullptr)
        Root()->m_customData = playerIndex;
    if (m_items != nullptr)
        m_items->DestroyAllChildren();
    const Player* player = universe != nullptr ? universe->getPlayer(static_cast<int32_t>(playerIndex)) : nullptr;
    if (player == nullptr)
        return;
    const UnitCaps& caps = universe->getUnitCaps();
    const FamilyList& families = FamilyListMgr::instance()->unitcapsFamily;
    const FamilyList& shipTypes = FamilyListMgr::instance()->unitcapsShipType;
    std::vector<UnitCapEntry> entries;
    for (const Player::UnitCapRecord& record : player->getUnitCapList()) {
        // A record naming no family of the list has nothing to show.
        const Family* family = families.GetFamily(record.family);
        if (record.family < 0 || family == nullptr)
            continue;
        const uint32_t familyCap = caps.GetFamilyUnitCaps(player->getRace(), record.family);
        const uint32_t typeCap = caps.GetShipTypeUnitCaps(player->getRace(), record.shipType);
        if (typeCap < familyCap) {
            if (const Family* type = shipTypes.GetFamily(record.shipType)) {
                int32_t byFamily = 0, byShipType = 0;
                player->getCurrentUnitsUsedByShip(record.family, record.shipType, byFamily, byShipType);
                entries.push_back(UnitCapEntry{ShownName(*type), record.family, record.shipType, type->numParam,
                                               typeCap, static_cast<uint32_t>(std::max(byShipType, 0)), 1});
            }
        }
        const uint32_t left = player->getUnitCapsLeftForShip(record.family, -1);
        entries.push_back(UnitCapEntry{ShownName(*family), record.family, -1, family->numParam, familyCap,
                                       familyCap - std::min(left, familyCap), 0});
    }
    std::stable_sort(entries.begin(), entries.end(), &UnitCapEntryPriorityComp);
    for (const UnitCapEntry& entry : entries)
        AddUnitCap(entry.name.c_str(), entry.used, entry.cap, entry.indent);
}

void UnitCapInfoPopup::AddUnitCap(const wchar_t* name, uint32_t used, uint32_t cap, uint32_t indent)
{
    if (m_itemToClone == nullptr || m_items == nullptr)
        return;
    InterfaceElement* item = m_itemToClone->clone();
    item->SetName("unitcapitem");
    item->SetVisible(true);
    InterfaceElement* nameLabel = nullptr;
    if (m_nameToClone != nullptr) {
        nameLabel = m_nameToClone->clone();
        nameLabel->SetVisible(true);
        if (auto* label = dynamic_cast<NewTextLabel*>(nameLabel))
            label->SetText(name, true);
    }
    // The screen file's text of the item's cap label is the format: colour, used, cap. A format
    // that asks for other arguments is shown as it stands.
    if (auto* label = dynamic_cast<NewTextLabel*>(item->FindNamedElement("lblUnitCap"))) {
        const std::wstring format = label->Text().GetText();
        FormatCheckedInto(m_text, 512, format.c_str(), {used < cap ? m_availColor : m_maxColor, used, cap},
                          GetFileName().c_str(), "lblUnitCap");
        label->SetText(m_text, true);
    }
    auto* frame = new InterfaceElement(nullptr, "unitcapitemframe");
    frame->SetAutoArrange(true);
    frame->SetAutoArrangeWidth(m_items->m_size.width);
    frame->SetAutoSize(true);
    if (InterfaceElement* names = item->FindNamedElement("frmName")) {
        if (m_tabSpacer != nullptr)
            for (uint32_t i = 0; i < indent; ++i) {
                InterfaceElement* spacer = m_tabSpacer->clone();
                spacer->SetVisible(true);
                names->AddChildR(spacer);
            }
        if (nameLabel != nullptr)
            names->AddChildR(nameLabel);
    } else {
        delete nameLabel;
    }
    frame->AddChildR(item);
    m_items->AddChildR(frame);
}

}  // namespace UI
