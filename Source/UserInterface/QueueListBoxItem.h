// The row of the in-game build and research queues: the queued unit's or research's name with the
// number of jobs the row stands for, a progress bar for its first job, a button that cancels the
// last job and one that moves the first job to the top of the real queue. The rows send their
// orders through the order functions for the local player; they only show what the queues hold and
// change nothing themselves.
//
// A row is a copy of a template row that carries the named children; a template missing one makes
// a fatal report and an unusable row, which draws nothing and sends nothing.
//
// Members by file: both editions share the name line, the jobs and the orders
// (QueueListBoxItem_jobs.cpp); each edition's making, buttons, move-to-top switch and drawing are
// its own (QueueListBoxItem.cpp), with its own members in the seam QueueListBoxItemOwn.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/UserInterface/ListBox.h"

namespace UI {

class Graphic;
class NewTextLabel;
class ProgressBar;

// 0: a job of a ship's build queue (build type 0); 1: a research job; 2: a job of a ship's build
// queue of build type 1.
typedef int32_t QueueListBoxItemType;
enum : int32_t { QLBIT_Build = 0, QLBIT_Research = 1, QLBIT_BuildType1 = 2 };

class QueueListBoxItem : public ListBoxItem {
public:
    QueueListBoxItem(ListBoxItem* templ, QueueListBoxItemType type);
    QueueListBoxItem(const QueueListBoxItem&) = delete;
    QueueListBoxItem& operator=(const QueueListBoxItem&) = delete;

    // The new number of jobs.
    size_t AddBuildJob(uint32_t id);
    void RemoveLastBuildJob();
    void MoveToTopOfQueue();
    void EnableMoveToTop(bool enabled);
    void SetIcon(const std::shared_ptr<Graphic>& icon);
    void SetShipNameText(const wchar_t* name);
    // Whether the row found all its named children.
    bool IsUsable() const { return m_usable; }

    static void OnCancelButtonClicked(InterfaceElement* button, int x, int y, unsigned int buttons);
    static void OnToTopButtonClicked(InterfaceElement* button, int x, int y, unsigned int buttons);

    // The name line's wide format: the name (%ls) and the job count (%d); the build menu sets it.
    static std::wstring ms_fstringText;

    QueueListBoxItemType m_itemType;
    EntID m_ship;
    std::vector<uint32_t> m_jobIds;
    ProgressBar* m_progressBar = nullptr;
    NewTextLabel* m_nameLabel = nullptr;
    NewTextLabel* m_researchNameLabel = nullptr;
    InterfaceElement* m_researchIcon = nullptr;
    NewButton* m_moveToTopButton = nullptr;
    std::wstring m_name;
    int32_t m_largestJobCount = 0;

#include "Source/UserInterface/QueueListBoxItemOwn.h"

private:
    void Init();
    // The progress of the first job; false when the row is not to be drawn this frame.
    bool Progress(float& progress);

    bool m_usable = true;
};

}  // namespace UI
