// The members of the queue row both editions share: the name line and its format, the row's jobs,
// and the orders that cancel the last job and move the first one to the top of its queue.
#include "Source/UserInterface/QueueListBoxItem.h"

#include <string>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/QueueListBoxItemJobs.h"

namespace UI {

std::wstring QueueListBoxItem::ms_fstringText = L"%ls (%d)";

namespace queue_item {

uint32_t LocalPlayer()
{
    const int32_t local = GameSettings::Started() ? GameSettings::Instance()->GetLocalPlayerIndex() : 0;
    return static_cast<uint32_t>(local < 0 ? 0 : local);
}

Ship* AliveShip(const EntID& id) { return id.getAliveEntPtr() != nullptr ? id.getShipPtr() : nullptr; }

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

}  // namespace queue_item

using queue_item::AliveShip;
using queue_item::LocalPlayer;
using queue_item::NameLine;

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

}  // namespace UI
