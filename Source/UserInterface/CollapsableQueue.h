// One production queue (a ship's build queue or the research queue) as a frame made from a template
// frame: a header row with the first entry, a list of the further entries, an entry count, a pause
// button, and expand and collapse buttons that grow and shrink the frame. Two queues may be linked
// so that only one of them is expanded at a time.
//
// Ownership: the header entry is the queue's; the further entries are the list's. The named parts
// are children of the queue's own subtree, which it only refers to.
#pragma once

#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/QueueListBoxItem.h"

namespace UI {

class CollapsableQueue : public NewFrame {
public:
    CollapsableQueue(InterfaceElement* parent, const char* name, const NewFrame& templ);
    CollapsableQueue(const CollapsableQueue&) = delete;
    CollapsableQueue& operator=(const CollapsableQueue&) = delete;
    ~CollapsableQueue() override;

    void Expand(bool expanded);
    bool IsExpanded() const { return m_expanded; }
    void UpdateExpandCollapseButtons(unsigned int count);
    // The header entry and the list's entries.
    unsigned int EntryCount() const;
    static void OnExpandedClicked(InterfaceElement* button);
    void InsertQueueListBoxItem(QueueListBoxItem* entry);
    void ClearQueue();
    void SetTitle(const wchar_t* title);
    void ConnectOnPause(void (*handler)(InterfaceElement*));
    void FlashPauseButton(bool on);
    void SetProgressColor(const Color_4b& colour);

    QueueListBoxItem* HeaderEntry() const { return m_header; }
    NewListBox* List() const { return m_list; }
    InterfaceElement* EntryTemplate() const { return m_entryTemplate; }
    NewButton* PauseButton() const { return m_pauseButton; }
    NewTextLabel* NoTasksLabel() const { return m_noTasksLabel; }
    NewTextLabel* ItemCountLabel() const { return m_itemCountLabel; }
    NewButton* ExpandButton() const { return m_expandButton; }
    NewButton* CollapseButton() const { return m_collapseButton; }
    NewButton* ExpandEmptyButton() const { return m_expandEmptyButton; }
    NewButton* CollapseEmptyButton() const { return m_collapseEmptyButton; }

    CollapsableQueue* m_linkedQueue = nullptr;
    UISignal m_resizeSignal;

private:
    QueueListBoxItem* m_header = nullptr;
    InterfaceElement* m_headerFrame = nullptr;
    NewListBox* m_list = nullptr;
    InterfaceElement* m_collapsableFrame = nullptr;
    InterfaceElement* m_nonCollapsableFrame = nullptr;
    InterfaceElement* m_entryTemplate = nullptr;
    NewButton* m_pauseButton = nullptr;
    NewTextLabel* m_noTasksLabel = nullptr;
    NewButton* m_expandButton = nullptr;
    NewButton* m_collapseButton = nullptr;
    NewButton* m_expandEmptyButton = nullptr;
    NewButton* m_collapseEmptyButton = nullptr;
    NewTextLabel* m_itemCountLabel = nullptr;
    bool m_expanded = false;
};

}  // namespace UI
