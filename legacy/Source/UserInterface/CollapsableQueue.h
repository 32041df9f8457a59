// The legacy collapsable queue: a frame made from a template frame that holds one production
// queue: a header with the first queued row, a list with the rest, a pause button, a row count and
// expand and collapse buttons (a pair for a queue of more than one row, an "empty" pair
// otherwise). Collapsed it shrinks to the extent of its "frameNonCollapsable" part, expanded it
// grows to that of "frameCollapsable"; two partner queues are never both expanded. The expand
// handlers run after every expand and collapse.
//
// Ownership: the header row is the queue's, the further rows are the list's; the named parts are
// children of the queue's own subtree, which it only refers to. Game thread only.
#pragma once

#include <vector>

#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/QueueListBoxItem.h"

namespace UI {

class CollapsableQueue : public NewFrame {
public:
    typedef void (*ExpandHandler)(InterfaceElement*);

    CollapsableQueue() : NewFrame(nullptr, "unamedCollapsableQueue") {}
    CollapsableQueue(InterfaceElement* parent, const char* name, const NewFrame& templateFrame);
    CollapsableQueue(const CollapsableQueue&) = delete;
    CollapsableQueue& operator=(const CollapsableQueue&) = delete;
    ~CollapsableQueue() override;

    void Expand(bool expanded);
    bool IsExpanded() const { return m_expanded; }
    // More than one row: the expand or the collapse button by the state; else the "empty" pair's.
    void UpdateExpandCollapseButtons(unsigned int count);
    // The rows of the list and the header's place: 1 also for an empty queue.
    unsigned int Count() const;
    // The click of the four expand and collapse buttons, whose parent is the queue.
    static void OnExpandedClicked(InterfaceElement* button);
    void InsertQueueListBoxItem(QueueListBoxItem* item);
    void ClearQueue();
    void SetTitle(const wchar_t* title);
    void ConnectOnPause(void (*handler)(InterfaceElement*));
    // On: the pause button flashes, from its first phase unless it flashes already; off: it stops.
    void FlashPauseButton(bool on);

    QueueListBoxItem* HeaderEntry() const { return m_headItem; }
    NewListBox* List() const { return m_list; }
    ListBoxItem* EntryTemplate() const { return m_itemTemplate; }
    NewButton* PauseButton() const { return m_pauseButton; }
    NewTextLabel* NoTasksLabel() const { return m_titleLabel; }
    NewTextLabel* ItemCountLabel() const { return m_countLabel; }
    NewButton* ExpandButton() const { return m_expandButton; }
    NewButton* CollapseButton() const { return m_collapseButton; }
    NewButton* ExpandEmptyButton() const { return m_expandEmptyButton; }
    NewButton* CollapseEmptyButton() const { return m_collapseEmptyButton; }

    std::vector<ExpandHandler> m_expandHandlers;
    // The list's scroll track held and let go: the camera's panning off and back on. The menus
    // install them (they sit above the toolkit); nothing is connected while null.
    static InterfaceElement::MouseCallback s_scrollTrackPressed, s_scrollTrackReleased;

private:
    QueueListBoxItem* m_headItem = nullptr;
    InterfaceElement* m_headerFrame = nullptr;
    NewListBox* m_list = nullptr;
    InterfaceElement* m_expandedFrame = nullptr;
    InterfaceElement* m_collapsedFrame = nullptr;
    ListBoxItem* m_itemTemplate = nullptr;
    NewButton* m_pauseButton = nullptr;
    NewTextLabel* m_titleLabel = nullptr;
    NewButton* m_expandButton = nullptr;
    NewButton* m_collapseButton = nullptr;
    NewButton* m_expandEmptyButton = nullptr;
    NewButton* m_collapseEmptyButton = nullptr;
    NewTextLabel* m_countLabel = nullptr;

public:
    CollapsableQueue* m_partner = nullptr;

private:
    bool m_expanded = false;
};

}  // namespace UI
