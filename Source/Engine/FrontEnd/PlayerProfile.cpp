/*
 * Applies a profile's game options, owns the profiles created at run time, and links the current
 * profile to the key bindings and the taskbar. The current profile is a bare pointer set from
 * outside, so it may point into the owned list or elsewhere. The taskbar callbacks look it up
 * afresh at each call, which lets them follow a change of profile and cope with having none.
 */
#include "Source/Engine/FrontEnd/PlayerProfile.h"

#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/Graphics/AutoLOD.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/StandIn.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

void PlayerProfileGameOptions::Apply()
{
    StandIn::record("PlayerProfileGameOptions::Apply");
    BattleScarOption::SetEnable(false);
    AutoLODOption::SetGreebleEnable(true);
    AutoLODOption::SetScalingEnable(false);
    LightOption::SetLOD(3);
}

PlayerProfileMan* PlayerProfileMan::Instance()
{
    static PlayerProfileMan manager;
    return &manager;
}

PlayerProfile* PlayerProfileMan::ProfileCreate(const wchar_t* name)
{
    StandIn::record("PlayerProfileMan::ProfileCreate");
    // A null name becomes an empty one, since a std::wstring cannot be built from null. The
    // returned pointer stays good while the list grows, because the vector moves only the owning
    // pointers; ClearProfiles ends it.
    m_profiles.push_back(std::make_unique<PlayerProfile>(name != nullptr ? name : L""));
    return m_profiles.back().get();
}

void PlayerProfileMan::ClearProfiles()
{
    // Compared before the list is emptied, or m_current would be left pointing at a destroyed
    // profile. A current profile owned elsewhere stays current.
    for (const auto& profile : m_profiles) {
        if (profile.get() == m_current)
            m_current = nullptr;
    }
    m_profiles.clear();
}

bool PlayerProfile::GetLastMPGameRules(MD5Hash& out) const
{
    // The hash is built from a bare pointer with no length, so the size is tested first; on false
    // `out` keeps its value.
    if (m_lastMPGameRules.size() != 16)
        return false;
    out = MD5Hash(reinterpret_cast<const unsigned char*>(m_lastMPGameRules.data()));
    return true;
}

// stand-in: qv_frontend
void PlayerProfile::SaveKeyBindings(LuaConfig& options, const KeyBindingList& current, const KeyBindingList& defaults)
{
    options.PushTableEx("ControlsOptions");
    current.saveChanges(options, defaults);
    options.PopTable();
}

// stand-in: qv_frontend
bool PlayerProfile::LoadKeyBindings(LuaConfig& options, KeyBindingList& current, const KeyBindingList& defaults)
{
    if (options.GetType("ControlsOptions") != LuaConfig::LT_Table)
        return false;
    options.PushTable("ControlsOptions");
    // The answer is held back so that the table is popped on this path too; the early return above
    // has pushed nothing.
    const bool present = current.loadChanges(options, defaults);
    options.PopTable();
    return present;
}

namespace UI {

void FE_TaskbarIgnoreProfilePhase(bool ignore)
{
    if (NewTaskbar* taskbar = NewTaskbar::ms_taskbar)
        taskbar->SetIgnoreProfilePhase(ignore);
}

void FE_InstallTaskbarProfile()
{
    NewTaskbar::s_profile.hasProfile = []() { return PlayerProfileMan::Instance()->GetCurrentProfile() != nullptr; };
    NewTaskbar::s_profile.phase = []() -> int32_t {
        const PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile();
        return profile != nullptr ? profile->GetTaskbarPhase() : 0;
    };
    // Without a current profile the phase is dropped; otherwise each store also saves the profile
    // at once.
    NewTaskbar::s_profile.store = [](int32_t phase) {
        if (PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile()) {
            profile->SetTaskbarPhase(phase);
            profile->Save();
        }
    };
}

}  // namespace UI
