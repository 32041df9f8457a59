// The taskbar's members both editions share: making and ending it, its drawing, the menu buttons
// pressed by other screens, the ships highlighted while Control is held, the health-bar colours,
// the control-group flash on a hot-key-group event and the two hide buttons.
#include "Source/Engine/NewTaskbar.h"

#include <algorithm>

#include "Source/Engine/GameEvents.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ProgressBar.h"

namespace UI {

NewTaskbar* NewTaskbar::ms_taskbar = nullptr;
NewTaskbar::ProfileHooks NewTaskbar::s_profile;

NewTaskbar::NewTaskbar(const char* name) : NewUIScreen(name) { ms_taskbar = this; }

NewTaskbar::~NewTaskbar()
{
    if (GameEventSys* events = GameEventSys::Instance())
        events->UnregisterClient(this);
    if (ms_taskbar == this)
        ms_taskbar = nullptr;
}

void NewTaskbar::Draw() { NewUIScreen::Draw(); }

void NewTaskbar::SetMenuButtonPressed(TaskbarButton button, bool pressed)
{
    if (button >= 0 && button < TB_Count && m_menuButtons[button] != nullptr)
        m_menuButtons[button]->SetPressed(pressed);
}

void NewTaskbar::HighlightShips(std::vector<uint32_t>& ids)
{
    size_t removed = 0;
    for (uint32_t id : ids) {
        auto it = std::find(m_highlighted.begin(), m_highlighted.end(), id);
        if (it != m_highlighted.end()) {
            m_highlighted.erase(it);
            ++removed;
        }
    }
    // A group that was wholly highlighted is no longer; otherwise the whole group is, once.
    if (removed == ids.size())
        return;
    m_highlighted.insert(m_highlighted.end(), ids.begin(), ids.end());
}

void NewTaskbar::SetHealthBarColors(ProgressBar* bar, bool own, bool allied) const
{
    if (bar == nullptr)
        return;
    if (own) {
        const int range = bar->m_max - bar->m_min;
        const int value = bar->GetProgress();
        bar->m_progressColor = value > range / 2 ? m_healthGood : value > range / 4 ? m_healthPoor : m_healthFatal;
        bar->m_backgroundColor = m_healthBackground;
    } else if (allied) {
        bar->m_progressColor = m_healthAlliedBackground;
        bar->m_backgroundColor = m_healthAllied;
    } else {
        bar->m_progressColor = m_healthEnemy;
        bar->m_backgroundColor = m_healthEnemyBackground;
    }
}

void NewTaskbar::FlashOnce(NewButton* button)
{
    if (button == nullptr)
        return;
    if (button->m_flashCount == 0)
        button->m_flashTimer = 0;
    button->m_flashCount = 1;
}

void NewTaskbar::OnEvent(const GameEventSys::Event& event)
{
    if (event.m_kind != GameEventKind::NDHotkeyGroupSelected)
        return;
    const auto* withGroup = dynamic_cast<const GameEventWithStatus<GameEventKind::NDHotkeyGroupSelected>*>(&event);
    if (withGroup == nullptr)
        return;
    const int32_t group = withGroup->m_status;
    if (group >= 1 && group <= 20)
        FlashOnce(m_groupButtons[group - 1]);
}

void NewTaskbar::OnHideButton1(InterfaceElement*)
{
    if (ms_taskbar != nullptr)
        ms_taskbar->SetPhase(1, true);
}

void NewTaskbar::OnHideButton2(InterfaceElement*)
{
    if (ms_taskbar != nullptr)
        ms_taskbar->SetPhase(0, true);
}

}  // namespace UI
