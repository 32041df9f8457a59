/*
 * Builds a queue row from a template, wires its two buttons, and draws the progress of the row's
 * first job. The constructor copies the template and then looks up the named children; if one is
 * missing, the row stays hidden and its handlers and drawing do nothing. Button handlers are
 * static: they get back to the row through the button's parent, then call the members that send
 * the orders. Every drawing works out the progress afresh from the research or build queue, so the
 * row holds only job ids and the last value shown. During playback of a recording both buttons
 * stay disabled.
 */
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
#include "Source/UserInterface/QueueListBoxItemJobs.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

namespace {

using queue_item::AliveShip;

bool PlayingBack() { return Recorder::i()->getMode() == Recorder::Mode_Playback; }

// The row a queue button sits in; a fatal report naming the button when the template put it
// elsewhere.
QueueListBoxItem* RowOf(InterfaceElement* button, const char* fatal)
{
    // A null button and a parent of another type both end in a null row, so one test below reports
    // both.
    auto* row = button != nullptr ? dynamic_cast<QueueListBoxItem*>(button->GetParent()) : nullptr;
    if (row == nullptr)
        dbFatalfAux("%s", fatal);
    // An unusable row is dropped without a second report, since Init has already made one for each
    // missing part.
    return row != nullptr && row->IsUsable() ? row : nullptr;
}

constexpr const char* kFromCancel = "cannot track queue list box item from cancelButton. check buildmenu.lua";
constexpr const char* kFromToTop = "cannot track queue list box item from toTopButton. check buildmenu.lua";

}  // namespace

QueueListBoxItem::QueueListBoxItem(ListBoxItem* templ, QueueListBoxItemType type)
    : ListBoxItem("unamedQueueListBoxItem"), m_itemType(type)
{
    // The copy has to come before Init, which searches this row for the children by name.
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
    // The loop goes on after a miss, so one run reports all the absent children of a faulty
    // template.
    for (const Part& part : parts)
        if (!part.found) {
            dbFatalfAux("%s", part.fatal);
            m_usable = false;
        }
    // Kept before EnableMoveToTop can set the border to 0, so that enabling the button again can
    // restore the loaded width.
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

void QueueListBoxItem::EnableMoveToTop(bool enabled)
{
    // Leaves the button disabled, as Init set it, for the whole playback.
    if (PlayingBack() || m_moveToTopButton == nullptr)
        return;
    m_moveToTopButton->SetEnabled(enabled);
    m_moveToTopButton->SetVisible(enabled);
    m_borderWidth = enabled ? m_savedBorderWidth : 0.0f;
}

// Returns false when the research, or the living ship, can't be found, and the caller then skips
// the drawing. A row without jobs returns true with progress 0.
bool QueueListBoxItem::Progress(float& progress)
{
    progress = 0.0f;
    if (m_jobIds.empty())
        return true;
    if (m_itemType == QLBIT_Research) {
        Player* current = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
        // The money spent is fixed point with 10 fraction bits, so the shift gives whole units: a
        // raw 512000 is 500, and against a cost of 1000 the progress is 0.5.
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
    // Looked up for its original cost only; without a type the cost counts as 0 and the progress
    // stays 0.
    BuildJobType* type = queue != nullptr ? queue->getBuildableItemByName(static_cast<uint32_t>(m_customData)) : nullptr;
    if (queue != nullptr)
        for (uint32_t id : m_jobIds) {
            // Only the front job sets the progress. With a cost of 800 and a raw 204800 left, 200
            // units remain and the result is 600 / 800 = 0.75.
            BuildJob* job = queue->getBuildJob(id);
            if (job == nullptr || id != m_jobIds.front())
                continue;
            const int32_t cost = type != nullptr ? type->originalCost : 0;
            if (cost != 0)
                progress = static_cast<float>(cost - (job->m_costLeft.Raw() >> 10)) / static_cast<float>(cost);
        }
    // Rewrites the name line on each drawing, so its count follows jobs added or removed since the
    // last one.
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
    // The bar repeats the label's text, so this must follow Progress, which has just refreshed
    // that label.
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
    // Each call takes one id off the back and returns at once when none are left, so a row of
    // three jobs cancels at most three.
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
    // Each call takes the front id out of the row, so the five calls act on successive jobs, not
    // on the same one.
    if (QueueListBoxItem* row = RowOf(button, kFromToTop))
        for (int i = 0; i < 5; ++i)
            row->MoveToTopOfQueue();
}

}  // namespace UI
