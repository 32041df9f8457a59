// The legacy queue row's own members: the making from a template with the lookups of its parts,
// the cancel and move-to-top buttons, the move-to-top switch and the two-colour drawing of the name
// over the progress bar.
#include "Source/UserInterface/QueueListBoxItem.h"

#include <algorithm>
#include <string>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/recorder.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/ProgressBar.h"
#include "Source/UserInterface/QueueListBoxItemJobs.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

namespace {

bool PlayingBack() { return Recorder::i() != nullptr && Recorder::i()->getMode() == Recorder::Mode_Playback; }

// The screen file a row's template came from, for the fatal reports ("" when it has none).
std::string ScreenFileOf(const InterfaceElement* element)
{
    for (const InterfaceElement* at = element; at != nullptr; at = at->GetParent())
        if (at->GetScreen() != nullptr)
            return at->GetScreen()->GetFileName();
    return "";
}

// The row a queue button sits in; a fatal report when the screen file put the button elsewhere.
QueueListBoxItem* RowOf(InterfaceElement* button, const char* fatal)
{
    auto* row = button != nullptr ? dynamic_cast<QueueListBoxItem*>(button->GetParent()) : nullptr;
    if (row == nullptr) {
        const std::string file = ScreenFileOf(button);
        dbFatalfAux("%s%s%s", fatal, file.empty() ? "" : ": ", file.c_str());
    }
    return row != nullptr && row->IsUsable() ? row : nullptr;
}

constexpr const char* kFromCancel = "cannot track queue list box item from cancelButton. check buildmenu.lua";
constexpr const char* kFromToTop = "cannot track queue list box item from toTopButton. check buildmenu.lua";

// The larger left and top, the smaller right and bottom; no width or height below 0.
Rect_i Overlap(const Rect_i& a, const Rect_i& b)
{
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    return Rect_i{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace

QueueListBoxItem::QueueListBoxItem(ListBoxItem* templ, QueueListBoxItemType type)
    : ListBoxItem("unamedQueueListBoxItem"), m_itemType(type)
{
    if (templ != nullptr)
        ListBoxItem::operator=(*templ);
    m_templateFile = ScreenFileOf(templ);
    Init();
}

void QueueListBoxItem::Init()
{
    struct Part {
        const char* fatal;
        bool found;
    };
    m_progressBar = dynamic_cast<ProgressBar*>(FindNamedElement("progressYella"));
    m_nameLabel = dynamic_cast<NewTextLabel*>(FindNamedElement("lblName"));
    m_nameLabel = dynamic_cast<NewTextLabel*>(FindNamedElement("lblName"));
    m_researchNameLabel = dynamic_cast<NewTextLabel*>(FindNamedElement("lblResearchName"));
    m_researchIcon = FindNamedElement("frmResearchIcon");
    auto* cancel = dynamic_cast<NewButton*>(FindNamedElement("btnCancelBuildQueueItem"));
    m_moveToTopButton = dynamic_cast<NewButton*>(FindNamedElement("btnMoveBuildQueueItemToTop"));
    const Part parts[] = {
        {"Cannot find the progress bar element: progressYella", m_progressBar != nullptr},
        {"Cannot find the text label element: lblName", m_nameLabel != nullptr},
        {"Cannot find the text label element: lblResearchName", m_researchNameLabel != nullptr},
        {"Cannot find the element: frmResearchIcon", m_researchIcon != nullptr},
        {"Cannot find the button element: btnCancelBuildQueueItem", cancel != nullptr},
        {"Cannot find the button element: btnMoveBuildQueueItemToTop", m_moveToTopButton != nullptr},
    };
    for (const Part& part : parts)
        if (!part.found) {
            dbFatalfAux("%s%s%s", part.fatal, m_templateFile.empty() ? "" : ": ", m_templateFile.c_str());
            m_usable = false;
        }
    m_savedBorderWidth = m_borderWidth;
    if (!m_usable) {
        // Nothing of a row that lacks its parts is reachable: it neither draws nor answers.
        SetVisible(false);
        return;
    }
    cancel->m_mouseReleasedCallbacks.push_back(&QueueListBoxItem::OnCancelButtonClicked);
    m_moveToTopButton->m_mouseReleasedCallbacks.push_back(&QueueListBoxItem::OnToTopButtonClicked);
    if (PlayingBack()) {
        cancel->SetEnabled(false);
        m_moveToTopButton->SetEnabled(false);
    }
    m_researchIcon->SetVisible(m_itemType == QLBIT_Research);
}

void QueueListBoxItem::OnCancelButtonClicked(InterfaceElement* button, int, int, unsigned int)
{
    if (QueueListBoxItem* row = RowOf(button, kFromCancel))
        row->RemoveLastBuildJob();
}

void QueueListBoxItem::OnToTopButtonClicked(InterfaceElement* button, int, int, unsigned int)
{
    if (QueueListBoxItem* row = RowOf(button, kFromToTop))
        row->MoveToTopOfQueue();
}

void QueueListBoxItem::EnableMoveToTop(bool enabled)
{
    if (PlayingBack() || m_moveToTopButton == nullptr)
        return;
    m_moveToTopButton->SetEnabled(enabled);
    m_moveToTopButton->SetVisible(enabled);
    m_borderWidth = enabled ? m_savedBorderWidth : 0;
}

bool QueueListBoxItem::Progress(float& ratio)
{
    ratio = 0.0f;
    if (m_jobIds.empty())
        return true;
    if (m_itemType == QLBIT_Research) {
        Player* current = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
        ResearchData* research = current != nullptr ? current->m_ResearchManager.GetResearchData(m_jobIds.front()) : nullptr;
        if (research == nullptr)
            return false;
        // A research of no cost is all done: a full bar, not a division by zero.
        const int32_t spent = research->m_nMoneySpent.Raw() >> 10;
        ratio = research->m_nCost != 0 ? static_cast<float>(spent) / static_cast<float>(research->m_nCost) : 1.0f;
        m_researchNameLabel->SetText(m_name.c_str(), false);
        return true;
    }
    if (m_itemType != QLBIT_Build && m_itemType != QLBIT_BuildType1)
        return true;
    Ship* ship = queue_item::AliveShip(m_ship);
    if (ship == nullptr)
        return false;
    BuildQueue* queue = ship->getBuildQueue();
    const BuildJobType* type = queue != nullptr ? queue->getBuildableItemByName(static_cast<uint32_t>(m_customData)) : nullptr;
    for (uint32_t id : m_jobIds) {
        const BuildJob* job = queue != nullptr ? queue->getBuildJob(id) : nullptr;
        if (id != m_jobIds.front() || type == nullptr || job == nullptr)
            continue;
        // A thing of no cost is all done: a full bar, not a division by zero.
        const int32_t cost = type->originalCost;
        const int32_t remaining = job->m_costLeft.Raw() >> 10;
        ratio = cost != 0 ? static_cast<float>(cost - remaining) / static_cast<float>(cost) : 1.0f;
    }
    SetShipNameText(m_name.c_str());
    return true;
}

void QueueListBoxItem::Draw2(const Vector_2i& origin, const Rect_i& clip)
{
    if (!m_usable)
        return;
    float ratio = 0.0f;
    if (!Progress(ratio))
        return;
    m_progressBar->SetProgressAsRatio(ratio);
    ListBoxItem::Draw2(origin, clip);
    if (!m_visible || !m_progressBar->GetVisible())
        return;
    NewTextLabel* label = m_itemType == QLBIT_Research ? m_researchNameLabel : m_nameLabel;
    if (!label->GetVisible())
        return;
    // The part of the name over the filled bar in black, the rest in the label's own colour.
    const Rect_i filled = Overlap(m_progressBar->GetProgressRect(), clip);
    const Vector_2i barAt = m_progressBar->GetPosition(), labelAt = label->GetPosition();
    const Vector_2i at{origin.x + barAt.x + labelAt.x, origin.y + barAt.y + labelAt.y};
    const Color_4b own = label->Text().color;
    label->Text().color = Color_4b{0, 0, 0, 255};
    label->Text().dirty = true;
    label->Draw2(at, filled);
    label->Text().color = own;
    label->Text().dirty = true;
    const Rect_i rest{filled.x + filled.width, filled.y, std::max(0, m_progressBar->m_size.width - filled.width), filled.height};
    label->Draw2(at, rest);
}

}  // namespace UI
