// The legacy collapsable queue: its making from a template frame, expanding and collapsing with
// its partner, the buttons by the row count, its rows, its title, pause button and flashing.
#include "Source/UserInterface/CollapsableQueue.h"

#include <cstdio>
#include <limits>

#include "Source/UserInterface/NewTextLabel.h"

namespace UI {

// Read once by each queue's constructor, so they must be installed before the queues are made;
// queues that exist already do not pick up a later change.
InterfaceElement::MouseCallback CollapsableQueue::s_scrollTrackPressed = nullptr;
InterfaceElement::MouseCallback CollapsableQueue::s_scrollTrackReleased = nullptr;

namespace {

// Null when the name is not found or belongs to an element of another type. A template may
// therefore lack parts, and each use of a part checks for null.
template <class T>
T* Part(InterfaceElement& queue, const char* name)
{
    return dynamic_cast<T*>(queue.FindNamedElement(name));
}

void Show(InterfaceElement* e, bool visible)
{
    if (e != nullptr)
        e->SetVisible(visible);
}

}  // namespace

CollapsableQueue::CollapsableQueue(InterfaceElement* parent, const char* name, const NewFrame& templateFrame)
    : NewFrame(parent, name)
{
    // Brings in the template's settings and children, so it has to come before the lookups below.
    // It also overwrites the name, which is set again next.
    InterfaceElement::operator=(templateFrame);
    SetName(name);
    // Joins the parent only if the queue is not its child at this point, which avoids adding it
    // twice.
    if (parent != nullptr && GetParent() != parent)
        parent->AddChildR(this);
    SetVisible(true);
    SetEnabled(true);
    m_partner = nullptr;
    m_headItem = nullptr;
    m_headerFrame = FindNamedElement("frameBuildQueueHeader");
    m_list = Part<NewListBox>(*this, "listQueue");
    m_expandedFrame = FindNamedElement("frameCollapsable");
    m_collapsedFrame = FindNamedElement("frameNonCollapsable");
    m_itemTemplate = Part<ListBoxItem>(*this, "queueListBoxItem");
    m_pauseButton = Part<NewButton>(*this, "btnPauseQueue");
    m_titleLabel = Part<NewTextLabel>(*this, "lblNoTasksPending");
    m_expandButton = Part<NewButton>(*this, "btnExpandQueue");
    m_collapseButton = Part<NewButton>(*this, "btnCollapseQueue");
    m_expandEmptyButton = Part<NewButton>(*this, "btnExpandEmptyQueue");
    m_collapseEmptyButton = Part<NewButton>(*this, "btnCollapseEmptyQueue");
    m_countLabel = Part<NewTextLabel>(*this, "lblItemCount");
    if (NewScrollBar* bar = m_list != nullptr ? m_list->ScrollBar() : nullptr)
        if (InterfaceElement* track = bar->TrackButton()) {
            if (s_scrollTrackPressed != nullptr)
                track->m_mousePressedCallbacks.push_back(s_scrollTrackPressed);
            if (s_scrollTrackReleased != nullptr)
                track->m_mouseReleasedCallbacks.push_back(s_scrollTrackReleased);
        }
    // The shared handler finds its queue through the button's parent, so these four must be direct
    // children of the queue.
    for (NewButton* button : {m_expandButton, m_collapseButton, m_expandEmptyButton, m_collapseEmptyButton})
        if (button != nullptr)
            button->m_buttonClickedCallbacks.push_back(&CollapsableQueue::OnExpandedClicked);
    // Comes last because it sizes the queue and shows the buttons through the parts found above.
    // No partner or expand handler is connected yet, so nothing else is affected.
    Expand(true);
}

CollapsableQueue::~CollapsableQueue()
{
    // The link is cleared only if the partner still points back here; it may have been paired with
    // another queue since.
    if (m_partner != nullptr && m_partner->m_partner == this)
        m_partner->m_partner = nullptr;
    if (m_headItem != nullptr && m_headerFrame != nullptr) {
        // Taken out of the header frame before it is deleted, so the frame is not left with a
        // dangling child.
        m_headerFrame->RemoveChildR(m_headItem);
        delete m_headItem;
    }
}

unsigned int CollapsableQueue::Count() const
{
    // The 1 stands for the header's place: a header row and two list rows give 3. Callers that
    // must tell an empty queue from a queue of one check m_headItem.
    return static_cast<unsigned int>((m_list != nullptr ? m_list->GetItemCount() : 0) + 1);
}

void CollapsableQueue::Expand(bool expanded)
{
    m_expanded = expanded;
    // The buttons follow the rows held: a queue of one row or none offers only the "empty" pair
    // (showing the other pair over it, whatever the count, would offer both).
    UpdateExpandCollapseButtons(m_headItem != nullptr ? Count() : 0u);
    // m_expanded is already set, and the partner is only ever collapsed from here, so the two
    // calls cannot go back and forth. The partner's handlers run before this queue has changed its
    // size.
    if (expanded && m_partner != nullptr && m_partner->m_expanded)
        m_partner->Expand(false);
    if (InterfaceElement* edge = expanded ? m_expandedFrame : m_collapsedFrame) {
        const Rect_i r = edge->GetDimensions();
        // The size reaches from the queue's origin to the far edge of the part: a frame at x 4
        // with width 200 makes the queue 204 wide.
        Resize(r.x + r.width, r.y + r.height);
    }
    Show(m_expandedFrame, expanded);
    // A copy: a handler may connect another.
    const std::vector<ExpandHandler> handlers = m_expandHandlers;
    for (ExpandHandler handler : handlers)
        handler(this);
}

// At most one of the four buttons is visible afterwards. For example, a count of 3 while collapsed
// shows only the expand button, and a count of 1 while expanded shows only the "empty" collapse
// button.
void CollapsableQueue::UpdateExpandCollapseButtons(unsigned int count)
{
    const bool several = count > 1;
    Show(m_collapseButton, several && m_expanded);
    Show(m_expandButton, several && !m_expanded);
    Show(m_collapseEmptyButton, !several && m_expanded);
    Show(m_expandEmptyButton, !several && !m_expanded);
}

void CollapsableQueue::OnExpandedClicked(InterfaceElement* button)
{
    auto* queue = button != nullptr ? dynamic_cast<CollapsableQueue*>(button->GetParent()) : nullptr;
    if (queue == nullptr)
        return;
    // Opening or closing the queue by hand ends any flashing of its expand button.
    if (queue->m_expandButton != nullptr)
        queue->m_expandButton->StopFlash();
    queue->Expand(!queue->m_expanded);
}

// Takes ownership of the row in every case: it goes to the header if that is free, otherwise to
// the list, or is deleted if the part it needs is missing. The caller must not use the pointer
// afterwards without knowing that it was placed.
void CollapsableQueue::InsertQueueListBoxItem(QueueListBoxItem* item)
{
    if (item == nullptr)
        return;
    if (m_headItem != nullptr ? m_list == nullptr : m_headerFrame == nullptr) {
        // A template without the header frame or the list has nowhere to show the row.
        delete item;
        return;
    }
    item->SetVisible(true);
    Show(m_titleLabel, false);
    if (m_headItem != nullptr) {
        item->EnableMoveToTop(true);
        m_list->InsertListBoxItem(item, false);
    } else {
        // The first job needs no moving.
        item->EnableMoveToTop(false);
        m_headerFrame->AddChildR(item);
        m_headItem = item;
    }
    // Counted after the row is placed, so the second row gives 2 and switches the buttons from the
    // "empty" pair to the other.
    const unsigned int count = Count();
    UpdateExpandCollapseButtons(count);
    if (m_countLabel != nullptr) {
        wchar_t text[16] = {};
        // Sixteen characters hold any 32-bit int with its sign and the terminator.
        std::swprintf(text, 16, L"%d", static_cast<int>(count));
        m_countLabel->SetText(text, false);
    }
}

void CollapsableQueue::ClearQueue()
{
    if (m_headItem != nullptr) {
        if (m_headerFrame != nullptr)
            m_headerFrame->RemoveChildR(m_headItem);
        delete m_headItem;
        m_headItem = nullptr;
        // Rows enter the list only once there is a header row, so without one the list has nothing
        // to clear.
        if (m_list != nullptr)
            m_list->ClearListBox();
    }
    Show(m_titleLabel, true);
    Show(m_collapseButton, false);
    Show(m_expandButton, false);
    // The "empty" pair by the present state; clearing neither expands nor collapses the queue.
    Show(m_collapseEmptyButton, m_expanded);
    Show(m_expandEmptyButton, !m_expanded);
    if (m_countLabel != nullptr)
        m_countLabel->SetText(L"", false);
}

void CollapsableQueue::SetTitle(const wchar_t* title)
{
    // This is the label that inserting a row hides and clearing shows, so a title set while rows
    // are queued appears once the queue is cleared.
    if (m_titleLabel != nullptr)
        m_titleLabel->SetText(title != nullptr ? title : L"", false);
}

void CollapsableQueue::ConnectOnPause(void (*handler)(InterfaceElement*))
{
    // Handlers add up: connecting the same one twice makes it run twice per click.
    if (m_pauseButton != nullptr && handler != nullptr)
        m_pauseButton->m_buttonClickedCallbacks.push_back(handler);
}

void CollapsableQueue::FlashPauseButton(bool on)
{
    if (m_pauseButton == nullptr)
        return;
    if (!on) {
        m_pauseButton->StopFlash();
        return;
    }
    // Only a button not yet flashing starts afresh, so repeated calls with true do not disturb the
    // rhythm of the blinking.
    if (m_pauseButton->m_flashCount <= 0) {
        m_pauseButton->m_flashTimer = 0;
        m_pauseButton->m_flashLit = false;
    }
    // In effect endless: at the default speed of 500 a flash takes about a second, so the count
    // would last some 68 years. Only StopFlash ends it in practice.
    m_pauseButton->m_flashCount = std::numeric_limits<int32_t>::max();
}

}  // namespace UI
