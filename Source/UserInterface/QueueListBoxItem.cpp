#include "Source/UserInterface/QueueListBoxItem.h"

#include <string>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/UserInterface/ProgressBar.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

std::wstring QueueListBoxItem::ms_fstringText = L"%ls (%d)";

namespace {

uint32_t LocalPlayer()
{
    const int32_t local = GameSettings::Started() ? GameSettings::Instance()->GetLocalPlayerIndex() : 0;
    return static_cast<uint32_t>(local < 0 ? 0 : local);
}

bool PlayingBack() { return Recorder::i()->getMode() == Recorder::Mode_Playback; }

Ship* AliveShip(const EntID& id) { return id.getAliveEntPtr() != nullptr ? id.getShipPtr() : nullptr; }

// The row a queue button sits in; a fatal report naming the button when the template put it
// elsewhere.
QueueListBoxItem* RowOf(InterfaceElement* button, const char* fatal)
{
    auto* row = button != nullptr ? dynamic_cast<QueueListBoxItem*>(button->GetParent()) : nullptr;
    if (row == nullptr)
        dbFatalfAux("%s", fatal);
    return row != nullptr && row->IsUsable() ? row : nullptr;
}

// The name line from its format: the first string conversion takes the name, the first integer
// conversion the count, "%%" is a percent sign and anything else stays as written. The format
// comes from the build menu's data; it never makes the formatter read a value that was not given.
std::wstring NameLine(const std::wstring& format, const std::wstring& name, int count)
{
    std::wstring out;
    bool nameUsed = false, countUsed = false;
    for (size_t i = 0; i < format.size() && out.size() < 256; ++i) {
        if (format[i] != L'%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        size_t at = i + 1;
        if (format[at] == L'l' && at + 1 < format.size())
            ++at;
        const wchar_t kind = format[at];
        if (kind == L'%') {
            out += L'%';
        } else if (kind == L's' || kind == L'S') {
            if (!nameUsed)
                out += name;
            nameUsed = true;
        } else if (kind == L'd' || kind == L'i' || kind == L'u') {
            if (!countUsed)
                out += std::to_wstring(count);
            countUsed = true;
        } else {
            out += format.substr(i, at - i + 1);
        }
        i = at;
    }
    if (out.size() > 256)
        out.resize(256);
    return out;
}

constexpr const char* kFromCancel = "cannot track queue list box item from cancelButton. check buildmenu.lua";
constexpr const char* kFromToTop = "cannot track queue list box item from toTopButton. check buildmenu.lua";

}  // namespace

QueueListBoxItem::QueueListBoxItem(ListBoxItem* templ, QueueListBoxItemType type)
    : ListBoxItem("unamedQueueListBoxItem"), m_itemType(type)
{
    if (templ != nullptr)
        ListBoxItem::operator=(*templ);
    Init();
}

void QueueListBoxItem::Init()
{
    struct Part {
        const char* name;
        const char* fatal;
        bool found;
    };
    m_progressBar = dynamic_cast<ProgressBar*>(FindNamedElement("progressYella"));
    m_nameLabel = dynamic_cast<NewTextLabel*>(FindNamedElement("lblName"));
    m_researchNameLabel = dynamic_cast<NewTextLabel*>(FindNamedElement("lblResearchName"));
    m_researchIcon = FindNamedElement("frmResearchIcon");
    m_cancelButton = dynamic_cast<NewButton*>(FindNamedElement("btnCancelBuildQueueItem"));
    m_moveToTopButton = dynamic_cast<NewButton*>(FindNamedElement("btnMoveBuildQueueItemToTop"));
    const Part parts[] = {
        {"progressYella", "Cannot find the progress bar element: progressYella", m_progressBar != nullptr},
        {"lblName", "Cannot find the text label element: lblName", m_nameLabel != nullptr},
        {"lblResearchName", "Cannot find the text label element: lblResearchName", m_researchNameLabel != nullptr},
        {"frmResearchIcon", "Cannot find the element: frmResearchIcon", m_researchIcon != nullptr},
        {"btnCancelBuildQueueItem", "Cannot find the button element: btnCancelBuildQueueItem", m_cancelButton != nullptr},
        {"btnMoveBuildQueueItemToTop", "Cannot find the button element: btnMoveBuildQueueItemToTop",
         m_moveToTopButton != nullptr},
    };
    for (const Part& part : parts)
        if (!part.found) {
            dbFatalfAux("%s", part.fatal);
            m_usable = false;
        }
    m_savedBorderWidth = m_borderWidth;
    if (!m_usable) {
        // Nothing of a row that lacks its parts is reachable: it neither draws nor answers.
        SetVisible(false);
        return;
    }
    m_cancelButton->MouseSignalOf(MS_Released).Connect(&QueueListBoxItem::OnCancelButtonClicked);
    m_cancelButton->MouseSignalOf(MS_ShiftReleased).Connect(&QueueListBoxItem::OnCancelButtonShiftClicked);
    m_moveToTopButton->MouseSignalOf(MS_Released).Connect(&QueueListBoxItem::OnToTopButtonClicked);
    m_moveToTopButton->MouseSignalOf(MS_ShiftReleased).Connect(&QueueListBoxItem::OnToTopButtonShiftClicked);
    if (PlayingBack()) {
        m_cancelButton->SetEnabled(false);
        m_moveToTopButton->SetEnabled(false);
    }
    m_researchIcon->SetVisible(m_itemType == QLBIT_Research);
}

size_t QueueListBoxItem::AddBuildJob(uint32_t id)
{
    m_jobIds.push_back(id);
    if (static_cast<int32_t>(m_jobIds.size()) > m_largestJobCount)
        m_largestJobCount = static_cast<int32_t>(m_jobIds.size());
    return m_jobIds.size();
}

void QueueListBoxItem::RemoveLastBuildJob()
{
    if (m_jobIds.empty())
        return;
    const uint32_t id = m_jobIds.back();
    m_jobIds.pop_back();
    const uint32_t player = LocalPlayer();
    if (m_itemType == QLBIT_Research)
        sendCancelResearchOrder(id, player);
    else if (AliveShip(m_ship) != nullptr)
        sendCancelBuildOrder(m_ship, player, id);
}

void QueueListBoxItem::MoveToTopOfQueue()
{
    if (m_jobIds.empty())
        return;
    const uint32_t id = m_jobIds.front();
    m_jobIds.erase(m_jobIds.begin());
    const uint32_t player = LocalPlayer();
    if (m_itemType == QLBIT_Research) {
        // A paused queue would hold the moved research: it starts again first. The interface's
        // own pause flag is the one the player sees (the order flips it at once).
        const Player* owner = universe != nullptr ? universe->getPlayer(static_cast<int32_t>(player)) : nullptr;
        if (owner != nullptr && owner->m_ResearchManager.isUIPaused())
            sendPauseResearchOrder(player);
        sendMoveToTopOfResearchQueue(player, id);
        return;
    }
    Ship* ship = AliveShip(m_ship);
    BuildQueue* queue = ship != nullptr ? ship->getBuildQueue() : nullptr;
    if (queue == nullptr)
        return;
    const uint32_t buildType = GetBuildType();
    if (queue->isUIQueuePaused(buildType))
        sendPauseQueueOrder(m_ship, player, buildType);
    sendMoveToTopOfBuildQueue(m_ship, player, id);
}

void QueueListBoxItem::EnableMoveToTop(bool enabled)
{
    if (PlayingBack() || m_moveToTopButton == nullptr)
        return;
    m_moveToTopButton->SetEnabled(enabled);
    m_moveToTopButton->SetVisible(enabled);
    m_borderWidth = enabled ? m_savedBorderWidth : 0.0f;
}

void QueueListBoxItem::SetIcon(const std::shared_ptr<Graphic>& icon)
{
    if (m_researchIcon != nullptr)
        m_researchIcon->m_backgroundGraphic = icon;
}

void QueueListBoxItem::SetShipNameText(const wchar_t* name)
{
    const std::wstring stored = name != nullptr ? name : L"";
    const std::wstring line = NameLine(ms_fstringText, stored, static_cast<int>(m_jobIds.size()));
    if (m_nameLabel != nullptr)
        m_nameLabel->SetText(line.c_str(), true);
    if (m_researchNameLabel != nullptr)
        m_researchNameLabel->SetText(line.c_str(), true);
    m_name = stored;
}

bool QueueListBoxItem::Progress(float& progress)
{
    progress = 0.0f;
    if (m_jobIds.empty())
        return true;
    if (m_itemType == QLBIT_Research) {
        Player* current = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
        ResearchData* research = current != nullptr ? current->m_ResearchManager.GetResearchData(m_jobIds.front()) : nullptr;
        if (research == nullptr)
            return false;
        // A research of no cost has nothing to show done.
        if (research->m_nCost != 0)
            progress = static_cast<float>(research->m_nMoneySpent.Raw() >> 10) / static_cast<float>(research->m_nCost);
        if (m_researchNameLabel != nullptr)
            m_researchNameLabel->SetText(m_name.c_str(), true);
        return true;
    }
    Ship* ship = AliveShip(m_ship);
    if (ship == nullptr)
        return false;
    BuildQueue* queue = ship->getBuildQueue();
    BuildJobType* type = queue != nullptr ? queue->getBuildableItemByName(static_cast<uint32_t>(m_customData)) : nullptr;
    if (queue != nullptr)
        for (uint32_t id : m_jobIds) {
            BuildJob* job = queue->getBuildJob(id);
            if (job == nullptr || id != m_jobIds.front())
                continue;
            const int32_t cost = type != nullptr ? type->originalCost : 0;
            if (cost != 0)
                progress = static_cast<float>(cost - (job->m_costLeft.Raw() >> 10)) / static_cast<float>(cost);
        }
    SetShipNameText(m_name.c_str());
    return true;
}

void QueueListBoxItem::RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags)
{
    if (!m_usable)
        return;
    float progress = 0.0f;
    if (!Progress(progress))
        return;
    m_lastProgress = progress;
    m_progressBar->SetProgressAsRatio(progress);
    NewTextLabel* source = m_itemType == QLBIT_Research ? m_researchNameLabel : m_nameLabel;
    m_progressBar->Text().SetText(source->Text().GetText().c_str(), true);
    ListBoxItem::RenderBase(offset, clip, flags);
}

void QueueListBoxItem::OnCancelButtonClicked(InterfaceElement* button, int, int, unsigned int)
{
    if (QueueListBoxItem* row = RowOf(button, kFromCancel))
        row->RemoveLastBuildJob();
}

void QueueListBoxItem::OnCancelButtonShiftClicked(InterfaceElement* button, int, int, unsigned int)
{
    if (QueueListBoxItem* row = RowOf(button, kFromCancel))
        for (int i = 0; i < 5; ++i)
            row->RemoveLastBuildJob();
}

void QueueListBoxItem::OnToTopButtonClicked(InterfaceElement* button, int, int, unsigned int)
{
    if (QueueListBoxItem* row = RowOf(button, kFromToTop))
        row->MoveToTopOfQueue();
}

void QueueListBoxItem::OnToTopButtonShiftClicked(InterfaceElement* button, int, int, unsigned int)
{
    if (QueueListBoxItem* row = RowOf(button, kFromToTop))
        for (int i = 0; i < 5; ++i)
            row->MoveToTopOfQueue();
}

}  // namespace UI
