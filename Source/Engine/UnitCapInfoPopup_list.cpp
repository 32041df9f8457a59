// This edition's unit cap list: the events that mark it for showing again, a row per family the
// popup shows (UnitCapInfoPopup.h), and one row's making.
#include "Source/Engine/UnitCapInfoPopup.h"

#include <cwchar>
#include <string>
#include <vector>

#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/Universe.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/NewText.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"

namespace UI {

// Only a flag is set here, so several events before one update cost a single rebuild, and no rows
// are destroyed while events are being delivered.
void UnitCapInfoPopup::OnEvent(const GameEventSys::Event& event)
{
    // The player's units changed (built, lost, given, taken): shown again at the next update.
    if (event.m_kind >= 9 && event.m_kind <= 13)
        m_refresh = true;
}

void UnitCapInfoPopup::DisplayUnitCapInfo(uint32_t playerIndex)
{
    // This points into a row of the previous list, so it is reset before those rows are destroyed.
    m_widestName = nullptr;
    if (m_items != nullptr)
        m_items->DestroyAllChildren();
    // Kept on the root for Update, which reads it back when it refreshes the list.
    if (Root() != nullptr)
        Root()->m_customData = playerIndex;
    const Player* player = universe != nullptr ? universe->getPlayer(static_cast<int32_t>(playerIndex)) : nullptr;
    const FamilyList& families = FamilyListMgr::instance()->unitcapsFamily;
    // The counts are indexed by family and start at zero, which they stay when there is no player.
    // The extra element keeps the buffer non-empty even with no families.
    std::vector<float> counts(static_cast<size_t>(families.size()) + 1, 0.0f);
    if (player != nullptr)
        player->accumUnitCaps(counts.data());
    if (universe != nullptr) {
        const UnitCaps& caps = universe->getUnitCaps();
        for (int32_t family = 0; family < families.size(); ++family) {
            const Family* def = caps.GetPlayerFamilyDef(player, family);
            if (def == nullptr || def->show == Family::ShowNever)
                continue;
            const uint32_t cap = static_cast<uint32_t>(caps.GetPlayerSupply(player, family));
            // The cast drops the fraction, so a total of 7.5 is shown and compared as 7.
            const uint32_t count = static_cast<uint32_t>(counts[static_cast<size_t>(family)]);
            // Families that are neither always nor never shown need both a cap and a count: a
            // count of 0 against a cap of 10 gives no row, nor does 3 against 0.
            if (def->show == Family::ShowAlways || (cap != 0 && count != 0))
                AddUnitCap(def->displayString.c_str(), count, cap, static_cast<uint32_t>(def->indent));
        }
    }
    // The counts line up: every name area as wide as the widest.
    if (m_widestName != nullptr && m_items != nullptr) {
        // Measured once, before the loop resizes the name areas, the widest one included.
        const int width = m_widestName->CalcSizePixels().x;
        for (InterfaceElement* row : m_items->GetChildren())
            if (InterfaceElement* name = row->FindNamedElement("frmName")) {
                name->SetAutoSize(false);
                name->SetSizePixels(Vector_2i{width, name->CalcSizePixels().y});
                name->FlushLayout();
            }
    }
    if (m_items != nullptr)
        m_items->FlushLayout();
}

void UnitCapInfoPopup::AddUnitCap(const wchar_t* name, uint32_t count, uint32_t cap, uint32_t indent)
{
    // Without a row template or a container no row is made, and the widest name stays null.
    if (m_itemToClone == nullptr || m_items == nullptr)
        return;
    InterfaceElement* row = m_itemToClone->clone();
    row->SetName("unitcapitem");
    row->SetVisible(true);
    if (auto* label = dynamic_cast<NewTextLabel*>(row->FindNamedElement("lblUnitCap"))) {
        // The label's own text is the format, filled with the colour, count and cap in that order.
        // At 4 of 5 the available colour is used, at 5 of 5 the maximum one; a cap of 0 always
        // takes the maximum colour.
        const std::wstring format = label->Text().GetText();
        wchar_t text[512];
        // The new row is in no screen yet: the file named is the popup's own.
        FormatCheckedInto(text, 512, format.c_str(), {count < cap ? m_availColor : m_maxColor, count, cap},
                          GetFileName().c_str(), "lblUnitCap");
        label->SetText(text, true);
    }
    if (InterfaceElement* frame = row->FindNamedElement("frmName")) {
        // Spacers go in before the name, one for each indent step, so an indent of 2 puts two
        // spacers ahead of it and they belong to the frame whose width is compared below.
        if (m_tabSpacer != nullptr)
            for (uint32_t i = 0; i < indent; ++i) {
                InterfaceElement* spacer = m_tabSpacer->clone();
                spacer->SetVisible(true);
                frame->AddChildR(spacer);
            }
        if (m_nameToClone != nullptr) {
            InterfaceElement* nameLabel = m_nameToClone->clone();
            nameLabel->SetVisible(true);
            if (auto* label = dynamic_cast<NewTextLabel*>(nameLabel))
                label->SetText(name, true);
            frame->AddChildR(nameLabel);
        }
    }
    m_items->AddChildR(row);
    // The row is laid out after it joins the list and before its name area is measured. Only a
    // strictly wider area replaces the widest, so the first of equal ones stays.
    row->FlushLayout();
    InterfaceElement* frame = row->FindNamedElement("frmName");
    if (frame != nullptr &&
        (m_widestName == nullptr || frame->CalcSizePixels().x > m_widestName->CalcSizePixels().x))
        m_widestName = frame;
}

}  // namespace UI
