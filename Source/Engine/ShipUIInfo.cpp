// The ship command summary's interface side: the definitions file and the taskbar's buttons.
#include "Source/Engine/ShipUIInfo.h"

#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/ProgressBar.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

void ShipUIInfoList::LoadCustomCommandUIDefs()
{
    LuaConfig config("");
    // The names have to be bound before the file runs, so that an entry can write INFO_CMD_Dock
    // for 4; Lua reads an unbound global as nil.
    BindCommandUIEnums(config);
    if (!config.LoadFile("data:UI\\NewUI\\CommandUIDefines.lua"))
        return;
    LoadCustomCommandUIDefs(config);
}

void ShipUIInfoList::LoadCustomCommandUIDefs(LuaConfig& config)
{
    if (!config.DoesExist("CustomCommandDefinitions") || config.GetType("CustomCommandDefinitions") != LuaConfig::LT_Table)
        return;
    config.PushTable("CustomCommandDefinitions");
    LuaConfig::Iterator it;
    while (config.NextEntry(it)) {
        // The first entry that is not a table ends the whole loop, so the entries the iterator
        // would give after it are not read.
        if (it.type != LuaConfig::LT_Table)
            break;
        config.PushTable(it.name.c_str());
        int id = -1;
        // A missing id or one past the table (compared unsigned, so negatives too) skips the entry.
        if (config.GetInt("commandID", id) && static_cast<uint32_t>(id) < static_cast<uint32_t>(INFO_TaskbarTypes_MAX)) {
            // The definition is changed in place: a missing key keeps the earlier value, and of
            // two entries with one id the later wins key by key. Only mainUIDefine falls back to a
            // fixed value.
            ShipCommandUIDef& def = m_defs[id];
            std::string text;
            if (config.GetString("activateButtonName", text))
                def.activateButtonName = text;
            if (config.GetString("rightClickDisplayName", text)) {
                wchar_t buffer[256] = {};
                if (Localizer::ConvertLocIDToLocalized(text.c_str(), buffer, 256))
                    def.rightClickDisplayName = buffer;
                else
                    def.rightClickDisplayName = Localizer::String2LocString(text.c_str());
            }
            int value = 0;
            if (config.GetInt("availableByDefault", value))
                def.availableByDefault = value != 0;
            // AddShipCommandInfo takes -1 as no gate and counts reports without asking
            // s_commandEnabled.
            if (!config.GetInt("mainUIDefine", def.mainUIDefine))
                def.mainUIDefine = -1;
        }
        config.PopTable();
    }
    config.PopTable();
}

void ShipUIInfoList::setupInfoButton(uint32_t index, UI::NewUIScreen* screen)
{
    if (screen == nullptr || index >= m_infos.size())
        return;
    ShipCommandUIDef& def = m_defs[index];
    if (def.activateButtonName.empty())
        return;
    // The cast gives null both for a missing element and for one of another type;
    // SetStateOfInfoButtons then passes over this command.
    def.button = dynamic_cast<UI::NewButton*>(screen->FindNamedElement(def.activateButtonName.c_str()));
    def.cooldownFrame = def.button != nullptr
                            ? dynamic_cast<UI::CooldownFrame*>(def.button->FindNamedElement("cmdCooldownFrame"))
                            : nullptr;
}

void ShipUIInfoList::InitializeInfoButtons(UI::NewUIScreen* screen)
{
    for (uint32_t index = 0; index < static_cast<uint32_t>(INFO_TaskbarTypes_MAX); ++index)
        setupInfoButton(index, screen);
}

void ShipUIInfoList::SetStateOfInfoButtons()
{
    for (uint32_t index = 0; index < static_cast<uint32_t>(INFO_TaskbarTypes_MAX); ++index) {
        ShipCommandUIDef& def = m_defs[index];
        UI::NewButton* button = def.button;
        if (button == nullptr)
            continue;
        const ShipUIInfo& info = m_infos[index];
        // A report counts as either active or inactive, so the sum is the number of reports;
        // unavailable ones are counted a second time on their own. With 3 reports, 2 unavailable
        // leave an ordinary button enabled, while 3 disable it.
        const uint32_t reporting = info.activeCount + info.inactiveCount;
        if (def.availableByDefault) {
            // A button available by default stays on screen and is only disabled when nothing
            // reports; the other kind disappears.
            button->SetEnabled(reporting != 0);
            button->SetVisible(true);
        } else {
            // Usable while at least one reporting unit can use it now.
            button->SetEnabled(!(info.unavailableCount != 0 && info.unavailableCount >= reporting));
            button->SetVisible(reporting != 0);
        }
        if (def.cooldownFrame != nullptr) {
            def.cooldownFrame->SetProgress(info.cooldown, false);
            def.cooldownFrame->m_cooldownDuration = info.cooldownDuration;
            def.cooldownFrame->m_drawText = !info.hideCooldownText;
        }
        button->SetPressed(info.activeCount != 0);
        // Select and Deselect run only when the button's state differs from the summary, not on
        // each call.
        if (info.highlighted && !button->m_selected)
            button->Select();
        else if (!info.highlighted && button->m_selected)
            button->Deselect();
    }
}
