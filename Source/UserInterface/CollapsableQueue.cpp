/*
 * Copies a template frame into a queue panel, finds its parts by name and keeps labels, buttons
 * and size in step with the entries. The first entry goes to the header frame and later ones to
 * the list, so the list is filled only while a header exists. Inserting and clearing both refresh
 * the buttons and the count. A click on an expand or collapse button leads back into Expand, which
 * resizes the frame and then tells its listeners.
 */
#include "Source/UserInterface/CollapsableQueue.h"

#include <cstdio>

#include "Source/UserInterface/ProgressBar.h"

namespace UI {

namespace {

// A missing element and one of another type both give null, so a template may lack a part; this is
// why parts are tested before use.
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

CollapsableQueue::CollapsableQueue(InterfaceElement* parent, const char* name, const NewFrame& templ)
    : NewFrame(parent, name)
{
    // The assignment can overwrite the name, so the queue's own is saved and put back. The parts
    // are looked up afterwards, among the children the copy brought.
    const std::string ownName = GetName();
    InterfaceElement::operator=(templ);
    SetName(ownName.c_str());
    SetVisible(true);
    SetEnabled(true);
    m_headerFrame = FindNamedElement("frameBuildQueueHeader");
    m_list = Part<NewListBox>(*this, "listQueue");
    m_collapsableFrame = FindNamedElement("frameCollapsable");
    m_nonCollapsableFrame = FindNamedElement("frameNonCollapsable");
    m_entryTemplate = FindNamedElement("queueListBoxItem");
    m_pauseButton = Part<NewButton>(*this, "btnPauseQueue");
    m_noTasksLabel = Part<NewTextLabel>(*this, "lblNoTasksPending");
    m_expandButton = Part<NewButton>(*this, "btnExpandQueue");
    m_collapseButton = Part<NewButton>(*this, "btnCollapseQueue");
    m_expandEmptyButton = Part<NewButton>(*this, "btnExpandEmptyQueue");
    m_collapseEmptyButton = Part<NewButton>(*this, "btnCollapseEmptyQueue");
    m_itemCountLabel = Part<NewTextLabel>(*this, "lblItemCount");
    for (NewButton* button : {m_expandButton, m_collapseButton, m_expandEmptyButton, m_collapseEmptyButton})
        if (button != nullptr)
            button->m_clickSignal.Connect(&CollapsableQueue::OnExpandedClicked);
    Expand(true);
}

CollapsableQueue::~CollapsableQueue()
{
    // The entry leaves its frame before it is freed, so the frame keeps no pointer to it.
    if (m_header != nullptr && m_headerFrame != nullptr) {
        m_headerFrame->RemoveChildR(m_header);
        delete m_header;
    }
}

void CollapsableQueue::Expand(bool expanded)
{
    m_expanded = expanded;
    // The buttons follow the entries really held: an empty queue offers only the "empty" pair.
    UpdateExpandCollapseButtons(EntryCount());
    // Expand(false) does not enter this branch, so two queues linked to each other cannot recurse
    // without end.
    if (expanded && m_linkedQueue != nullptr && m_linkedQueue->m_expanded)
        m_linkedQueue->Expand(false);
    Show(m_collapsableFrame, expanded);
    InterfaceElement* edge = expanded ? m_collapsableFrame : m_nonCollapsableFrame;
    if (edge != nullptr) {
        // The frame is sized to end at the edge part's far corner. With the queue at 100, 50 and
        // an edge at 110, 250 measuring 300 by 40, the size becomes 310 by 240.
        const Rect_i mine = CalcAbsoluteRectPixels();
        const Rect_i r = edge->CalcAbsoluteRectPixels();
        SetSizePixels(Vector_2i{r.x - mine.x + r.width, r.y - mine.y + r.height});
    }
    DoLayout(nullptr, nullptr, 0);
    m_resizeSignal.Fire(static_cast<InterfaceElement*>(this));
}

unsigned int CollapsableQueue::EntryCount() const
{
    if (m_header == nullptr)
        return 0;
    return static_cast<unsigned int>((m_list != nullptr ? m_list->GetItemCount() : 0) + 1);
}

// A single entry already shows in the header, so counts of 0 and 1 both use the empty pair. With 3
// entries in a collapsed queue only m_expandButton is shown.
void CollapsableQueue::UpdateExpandCollapseButtons(unsigned int count)
{
    const bool several = count > 1;
    Show(m_collapseButton, several && m_expanded);
    Show(m_expandButton, several && !m_expanded);
    Show(m_collapseEmptyButton, !several && m_expanded);
    Show(m_expandEmptyButton, !several && !m_expanded);
}

// One handler serves the four buttons, and it finds the queue as the button's grandparent. Buttons
// nested at another depth in the template get no reaction.
void CollapsableQueue::OnExpandedClicked(InterfaceElement* button)
{
    InterfaceElement* holder = button != nullptr ? button->GetParent() : nullptr;
    auto* queue = holder != nullptr ? dynamic_cast<CollapsableQueue*>(holder->GetParent()) : nullptr;
    if (queue == nullptr)
        return;
    if (queue->m_expandButton != nullptr)
        queue->m_expandButton->StopFlash();
    queue->Expand(!queue->m_expanded);
}

// Takes over the entry, which may already be freed on return when the template has no place for
// it.
void CollapsableQueue::InsertQueueListBoxItem(QueueListBoxItem* entry)
{
    if (entry == nullptr)
        return;
    entry->SetVisible(true);
    Show(m_noTasksLabel, false);
    if (m_header != nullptr && m_list != nullptr) {
        entry->EnableMoveToTop(true);
        m_list->InsertListBoxItem(entry, false);
    } else if (m_header == nullptr && m_headerFrame != nullptr) {
        // The first job needs no moving.
        entry->EnableMoveToTop(false);
        m_header = entry;
        m_headerFrame->AddChildR(entry);
    } else {
        // A template without the header frame or the list has nowhere to show the entry.
        delete entry;
        return;
    }
    const unsigned int count = EntryCount();
    UpdateExpandCollapseButtons(count);
    if (m_itemCountLabel != nullptr) {
        wchar_t text[17] = {};
        std::swprintf(text, 17, L"%u", count);
        m_itemCountLabel->SetText(text, true);
    }
}

void CollapsableQueue::ClearQueue()
{
    // Without a header the list was not filled either, so there is nothing to free.
    if (m_header != nullptr) {
        if (m_headerFrame != nullptr)
            m_headerFrame->RemoveChildR(m_header);
        delete m_header;
        m_header = nullptr;
        if (m_list != nullptr)
            m_list->ClearListBox();
    }
    Show(m_noTasksLabel, true);
    UpdateExpandCollapseButtons(0);
    if (m_itemCountLabel != nullptr)
        m_itemCountLabel->SetText(L"", true);
}

// The text goes to the label that inserting an entry hides and ClearQueue shows again; null gives
// an empty text.
void CollapsableQueue::SetTitle(const wchar_t* title)
{
    if (m_noTasksLabel != nullptr)
        m_noTasksLabel->SetText(title != nullptr ? title : L"", true);
}

void CollapsableQueue::ConnectOnPause(void (*handler)(InterfaceElement*))
{
    if (m_pauseButton != nullptr && handler != nullptr)
        m_pauseButton->m_clickSignal.Connect(handler);
}

void CollapsableQueue::FlashPauseButton(bool on)
{
    if (m_pauseButton == nullptr)
        return;
    if (on)
        m_pauseButton->StartFlash(-1);
    else
        m_pauseButton->StopFlash();
}

// Recolours only the bar inside the entry template; entries already inserted are not touched.
void CollapsableQueue::SetProgressColor(const Color_4b& colour)
{
    if (m_entryTemplate == nullptr)
        return;
    if (auto* bar = dynamic_cast<ProgressBar*>(m_entryTemplate->FindNamedElement("progressYella")))
        bar->m_progressColor = colour;
}

}  // namespace UI
