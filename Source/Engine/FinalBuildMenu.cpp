#include "Source/Engine/FinalBuildMenu.h"

#include <cwchar>
#include <list>

#include "Port/Corvask/Private/Corvask.h"
#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/UIDialog.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

FinalBuildMenu* FinalBuildMenu::ms_buildMenu = nullptr;
FinalBuildMenu::YesNoDialogShower FinalBuildMenu::s_showYesNoDialog = nullptr;
BuildInfoPopup* BuildInfoPopup::ms_screen = nullptr;

namespace {

constexpr uint32_t kBuildMenuWarnKey = 0x46424D4Eu;

uint32_t BuildMenuLocalPlayer()
{
    return GameSettings::Started() ? static_cast<uint32_t>(GameSettings::Instance()->GetLocalPlayerIndex()) : 0u;
}

Player* BuildMenuPlayer() { return universe != nullptr ? universe->getCurrentPlayer() : nullptr; }

// A localisation reference ("$1234" or plain text) made a wide format for this run-time.
std::wstring LocalisedFormat(LuaConfig& config, const char* key)
{
    std::string reference;
    if (!config.GetString(key, reference))
        return std::wstring();
    wchar_t buffer[256] = {};
    std::wstring text;
    if (Localizer::ConvertLocIDToLocalized(reference.c_str(), buffer, 256))
        text = buffer;
    else
        text = Localizer::String2LocString(reference.c_str());
    return VRK::Game::GetFixedWideFormat(text);
}

uint32_t PackedColour(const Color_4b& c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }

}  // namespace

bool CanShipBuild(Ship* ship)
{
    if (ship == nullptr || ship->isDead() || ship->getBuildQueue() == nullptr || ship->getCurrentHealth() <= 0.0f)
        return false;
    const Player* player = BuildMenuPlayer();
    if (player == nullptr)
        return true;
    if (ship->getPlayerOwner() != player)
        return false;
    const ShipStatic* type = ship->getShipStatic();
    return type != nullptr &&
           static_cast<uint32_t>(type->raceHash) == Race::GetRaceHash(static_cast<int>(player->m_raceID));
}

FinalBuildMenu::FinalBuildMenu(const char* name) : NewUIScreen(name) { ms_buildMenu = this; }

FinalBuildMenu::~FinalBuildMenu()
{
    if (ms_buildMenu == this)
        ms_buildMenu = nullptr;
}

void FinalBuildMenu::OnLoad(LuaConfig& config)
{
    config.GetString("textureFolder", m_textureFolder);
    config.GetInt("drawToShipLineStubLength", m_drawToShipLineStubLength);
    if (!config.GetString("drawToShipLineAnchor", m_drawToShipLineAnchor))
        m_drawToShipLineAnchor.clear();
    float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (config.GetFloatArray("drawToShipLineColor", colour, 4) == 4)
        for (int i = 0; i < 4; ++i)
            m_drawToShipLineColor[i] = colour[i] / 255.0f;
    LoadColor(config, "notYetAvailBorderColor", m_notYetAvailBorderColor);
    LoadColor(config, "neverAvailBordedColor", m_neverAvailBordedColor);
    LoadColor(config, "unitCapsReachedColor", m_unitCapsReachedColor);
    LoadColor(config, "unitCapsReachedTextColor", m_unitCapsReachedTextColor);
    LoadColor(config, "buildItemUnavailableColor", m_buildItemUnavailableColor);
    LoadColor(config, "shipNameDisabledColor", m_shipNameDisabledColor);
    LoadColor(config, "subsysColor", m_subsysColor);
    LoadColor(config, "menuColor", m_menuColor);
    m_fstringRU = LocalisedFormat(config, "fstringRU");
    m_fstringQueue = LocalisedFormat(config, "fstringQueue");
    m_fstringHardpoints = LocalisedFormat(config, "fstringHardpoints");
    m_fstringUnitCaps = LocalisedFormat(config, "fstringUnitCaps");
    m_fstringSubsytemsReplace = LocalisedFormat(config, "fstringSubsytemsReplace");
    m_shipQueueTitle = LocalisedFormat(config, "shipQueueTitle");
    m_subsystemQueueTitle = LocalisedFormat(config, "subsystemQueueTitle");
    float framePos = 0.0f;
    if (config.GetFloat("queuesFramePos", framePos))
        m_queuesFramePos = framePos / 600.0f;
}

void FinalBuildMenu::SetBuildShip(const EntID& id, bool)
{
    if (id == m_builder)
        return;
    m_builder = id;
    UpdateSubsystemHardpoints();
}

Ship* FinalBuildMenu::GetCurrentBuildShipPtr() const { return dynamic_cast<Ship*>(m_builder.getEntPtr()); }

// ---- orders ---------------------------------------------------------------------------------

SubSystem* FinalBuildMenu::FirstProductionSubSystem(const Ship* ship)
{
    if (ship == nullptr)
        return nullptr;
    for (SubSystem* subSystem : ship->getSubSystems()) {
        const HardPoint* hardPoint = subSystem != nullptr ? subSystem->getHardPoint() : nullptr;
        const HardPointStatic* statics = hardPoint != nullptr ? hardPoint->getStatic() : nullptr;
        if (statics != nullptr && statics->m_family == SSF_Production)
            return subSystem;
    }
    return nullptr;
}

void FinalBuildMenu::BuildShipOrSubsystem(InterfaceElement* row, uint32_t count)
{
    if (row == nullptr || ms_buildMenu == nullptr)
        return;
    Ship* builder = ms_buildMenu->GetCurrentBuildShipPtr();
    const Player* player = BuildMenuPlayer();
    if (builder == nullptr || player == nullptr || builder->getBuildQueue() == nullptr)
        return;
    const uint32_t typeId = static_cast<uint32_t>(row->m_customData);
    const BuildData* data = player->m_BuildManager.GetBuildData(typeId);
    if (data == nullptr)
        return;
    if (data->m_TypeToBuild == BuildData::BuildSubSystem && row->m_customData3 == BIS_Refit &&
        builder->canRetrofitSubSystem(typeId)) {
        // A refit replaces the subsystem on the first production hardpoint once the player says
        // yes. Without such a subsystem there is nothing to replace: no question, no order.
        const SubSystem* replaced = FirstProductionSubSystem(builder);
        if (replaced == nullptr || s_showYesNoDialog == nullptr || StringTable::i() == nullptr)
            return;
        std::wstring question;
        if (!StringTable::i()->GetString("RefitSubsystem", question))
            return;
        const SubSystemStatic* statics = replaced->getSubSystemStatic();
        const std::wstring format = VRK::Game::GetFixedWideFormat(question);
        wchar_t text[1024] = {};
        std::swprintf(text, 1024, format.c_str(), statics != nullptr ? statics->displayedName.c_str() : L"");
        NewUIScreen* dialog = s_showYesNoDialog(text, &OnAcceptReplaceSubSystem, nullptr);
        if (dialog != nullptr && dialog->Root() != nullptr)
            dialog->Root()->m_customData = typeId;
        return;
    }
    const BuildJobType* item = builder->getBuildQueue()->getBuildableItemByName(typeId);
    if (item == nullptr || item->buildData == nullptr)
        return;
    sendBuildOrder(builder->getEntID(), BuildMenuLocalPlayer(), item->buildData->m_thingId, EntID(), count);
}

void FinalBuildMenu::OnAcceptReplaceSubSystem(InterfaceElement* yesButton)
{
    if (ms_buildMenu == nullptr || yesButton == nullptr || yesButton->GetScreen() == nullptr)
        return;
    NewUIScreen* dialog = yesButton->GetScreen();
    // The dialog answers once: its handlers go before the order.
    if (auto* answered = dynamic_cast<UIDialog*>(dialog))
        answered->DisconnectSlots();
    if (dialog->Root() == nullptr)
        return;
    const uint32_t typeId = static_cast<uint32_t>(dialog->Root()->m_customData);
    Ship* builder = ms_buildMenu->GetCurrentBuildShipPtr();
    const SubSystem* replaced = FirstProductionSubSystem(builder);
    if (builder == nullptr || replaced == nullptr)
        return;
    sendBuildOrder(builder->getEntID(), BuildMenuLocalPlayer(), typeId, replaced->getEntID(), 1);
}

void FinalBuildMenu::OnShipListItemClicked(InterfaceElement* row, int, int, unsigned int) { BuildShipOrSubsystem(row, 1); }

void FinalBuildMenu::OnShipListItemShiftClicked(InterfaceElement* row, int, int, unsigned int)
{
    BuildShipOrSubsystem(row, 5);
}

void FinalBuildMenu::HotKeySendPauseShipOrder()
{
    if (ms_buildMenu != nullptr)
        if (Ship* builder = ms_buildMenu->GetCurrentBuildShipPtr())
            sendPauseQueueOrder(builder->getEntID(), BuildMenuLocalPlayer(), 0);
}

void FinalBuildMenu::HotKeySendPauseSubSystemOrder()
{
    if (ms_buildMenu != nullptr)
        if (Ship* builder = ms_buildMenu->GetCurrentBuildShipPtr())
            sendPauseQueueOrder(builder->getEntID(), BuildMenuLocalPlayer(), 1);
}

// ---- queues and counters --------------------------------------------------------------------

std::vector<FinalBuildMenu::QueueRow> FinalBuildMenu::GroupQueueJobs(const BuildQueue& queue, int32_t kind)
{
    std::vector<QueueRow> rows;
    bool havePrevious = false;
    uint32_t previous = 0;
    for (const UIBuildJob* job : queue.getUIJobs()) {
        const BuildData* data = job->m_type != nullptr ? job->m_type->buildData : nullptr;
        if (data == nullptr || data->m_TypeToBuild != kind)
            continue;
        if (!havePrevious || data->m_thingId != previous) {
            QueueRow row;
            row.typeId = data->m_thingId;
            row.kind = kind;
            rows.push_back(row);
        }
        rows.back().jobIds.push_back(job->m_id);
        previous = data->m_thingId;
        havePrevious = true;
    }
    return rows;
}

std::wstring FinalBuildMenu::UnitCapsText(const Color_4b& labelColour, uint32_t used, uint32_t supply) const
{
    const uint32_t colour = PackedColour(used < supply ? labelColour : m_unitCapsReachedTextColor);
    wchar_t text[64] = {};
    std::swprintf(text, 64, m_fstringUnitCaps.c_str(), colour, used, supply);
    return text;
}

std::wstring FinalBuildMenu::HardpointText(uint32_t used, uint32_t total) const
{
    wchar_t text[128] = {};
    std::swprintf(text, 128, m_fstringHardpoints.c_str(), used, total);
    return text;
}

void FinalBuildMenu::ModuleCounts(uint32_t total, uint32_t free, int32_t restricted, uint32_t& used, uint32_t& shownTotal)
{
    const int64_t t = std::max<int64_t>(0, int64_t(total) - restricted);
    const int64_t f = std::max<int64_t>(0, int64_t(free) - restricted);
    shownTotal = static_cast<uint32_t>(t);
    used = static_cast<uint32_t>(std::max<int64_t>(0, t - f));
}

void FinalBuildMenu::UpdateSubsystemHardpoints()
{
    const Ship* builder = GetCurrentBuildShipPtr();
    if (builder == nullptr)
        return;
    const auto show = [&](const char* name, uint32_t used, uint32_t total) {
        if (auto* label = dynamic_cast<NewTextLabel*>(FindNamedElement(name)))
            label->SetText(HardpointText(used, total).c_str(), false);
    };
    for (const auto& [name, family] : {std::pair<const char*, int32_t>{"lblProductionCount", SSF_Production},
                                       std::pair<const char*, int32_t>{"lblSensorsCount", SSF_Sensors}}) {
        const uint32_t total = builder->getNumberOfFamilyHardpoints(family);
        const uint32_t free = builder->getNumberOfFreeFamilyHardpoints(family);
        show(name, total >= free ? total - free : 0u, total);
    }
    uint32_t used = 0, total = 0;
    ModuleCounts(builder->getNumberOfFamilyHardpoints(SSF_Generic), builder->getNumberOfFreeFamilyHardpoints(SSF_Generic),
                 builder->getNbRestrictedHardpoints(), used, total);
    show("lblModuleCount", used, total);
}

// ---- the information popup ------------------------------------------------------------------

BuildInfoPopup::BuildInfoPopup(const char* name) : NewUIScreen(name) { ms_screen = this; }

BuildInfoPopup::~BuildInfoPopup()
{
    if (ms_screen == this)
        ms_screen = nullptr;
}

void BuildInfoPopup::OnPostLoad()
{
    m_name = dynamic_cast<NewTextLabel*>(FindNamedElement("lblName"));
    m_description = dynamic_cast<NewTextLabel*>(FindNamedElement("lblDescription"));
    if (m_name == nullptr || m_description == nullptr)
        dbWarningfAux(kBuildMenuWarnKey, "%s: the build information screen \"%s\" has no text label \"%s\"; it shows nothing",
                      GetFileName().c_str(), GetName().c_str(), m_name == nullptr ? "lblName" : "lblDescription");
    if (m_name != nullptr)
        m_nameFormat = VRK::Game::GetFixedWideFormat(m_name->Text().GetText());
}

void BuildInfoPopup::Popup(int x, int y, int, uint32_t typeId)
{
    if (FinalBuildMenu::ms_buildMenu == nullptr || ms_screen == nullptr ||
        FinalBuildMenu::ms_buildMenu->GetCurrentBuildShipPtr() == nullptr)
        return;
    const Player* player = BuildMenuPlayer();
    const BuildData* data = player != nullptr ? player->m_BuildManager.GetBuildData(typeId) : nullptr;
    if (data == nullptr) {
        dbWarningfAux(kBuildMenuWarnKey, "BuildInfoPopup could not find build data for type id %d", static_cast<int>(typeId));
        return;
    }
    if (ms_screen->m_name == nullptr || ms_screen->m_description == nullptr || ms_screen->Root() == nullptr)
        return;
    wchar_t name[1024] = {};
    std::swprintf(name, 1024, ms_screen->m_nameFormat.c_str(), data->m_DisplayedName.c_str());
    ms_screen->m_name->SetText(name, false);
    ms_screen->m_description->SetText(data->m_Description.c_str(), false);
    ShowPopupBeside(ms_screen, x, y);
}

void BuildInfoPopup::Hide() { HidePopup(ms_screen); }

void ShowPopupBeside(NewUIScreen* popup, int x, int y)
{
    if (popup == nullptr || popup->Root() == nullptr)
        return;
    UILayout& layout = popup->Root()->Layout();
    layout.pivot[0] = 1.0f;
    layout.pivot[1] = 0.5f;
    layout.position = Vector_2Rel{static_cast<float>(x), static_cast<float>(y), REL_Px, REL_Px};
    popup->Root()->AddLayoutStatus(3);
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->ActivateScreen(popup, ST_Add);
}

void HidePopup(NewUIScreen* popup)
{
    if (popup != nullptr)
        if (NewUIScreenManager* screens = NewUIScreenManager::i())
            screens->DeactivateScreen(popup);
}

}  // namespace UI
