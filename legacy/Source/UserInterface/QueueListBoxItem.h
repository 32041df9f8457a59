// The legacy queue row: one entry of a production queue for a run of queued jobs of one type
// (ships, subsystems or a research), with its name and job count, a progress bar of its first job,
// a button that cancels the last job and one that moves the first job to the top of the real
// queue. Its drawing writes the name over the bar in two colours: black over the filled part, the
// label's own colour over the rest. The rows only show what the queues hold; their buttons send
// orders for the local player.
//
// Members by file: the making from a template, the lookups of its parts, the buttons, the
// move-to-top switch and the drawing (QueueListBoxItem.cpp); both editions share the name line,
// the jobs and the orders (Source/UserInterface/QueueListBoxItem_jobs.cpp).
//
// A template without one of its six parts is a fatal report, and the row neither draws nor
// answers. Game thread only.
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

// 0: a ship job; 1: a research; 2: a subsystem job.
typedef int32_t QueueListBoxItemType;
enum : int32_t { QLBIT_Build = 0, QLBIT_Research = 1, QLBIT_BuildType1 = 2 };

class QueueListBoxItem : public ListBoxItem {
public:
    // A copy of the template of that kind; `Init` finds its parts.
    QueueListBoxItem(ListBoxItem* templ, QueueListBoxItemType type);
    QueueListBoxItem(const QueueListBoxItem&) = delete;
    QueueListBoxItem& operator=(const QueueListBoxItem&) = delete;
    ~QueueListBoxItem() override = default;

    void Draw2(const Vector_2i& origin, const Rect_i& clip) override;

    // 0 for ship jobs, 1 for subsystems and research.
    uint32_t GetBuildType() const { return m_itemType == QLBIT_Build ? 0u : 1u; }
    // The new number of jobs.
    size_t AddBuildJob(uint32_t id);
    void RemoveLastBuildJob();
    void MoveToTopOfQueue();
    // Unless a recorded game plays: the move-to-top button shown and usable, and the border as
    // loaded; off, neither, and no border (the queue's header row).
    void EnableMoveToTop(bool enabled);
    void SetIcon(const std::shared_ptr<Graphic>& icon);
    void SetShipNameText(const wchar_t* name);
    // Whether the row found its six parts.
    bool IsUsable() const { return m_usable; }

    static void OnCancelButtonClicked(InterfaceElement* button, int x, int y, unsigned int buttons);
    static void OnToTopButtonClicked(InterfaceElement* button, int x, int y, unsigned int buttons);

    // The name line's wide format: the name and the job count; the build menu sets it.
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
    int32_t m_savedBorderWidth = 0;
    int32_t m_largestJobCount = 0;

private:
    void Init();
    // The first job's share done, 0 to 1; false when nothing is to be drawn this frame.
    bool Progress(float& ratio);

    bool m_usable = true;
    // The screen file of the template, named by the fatal reports.
    std::string m_templateFile;
};

}  // namespace UI
