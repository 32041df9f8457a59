/*
 * Fills the mission's primary and secondary lists from the global objective list and shows the
 * description lines of the selected objective. Events only set a dirty flag, so the rows are made
 * anew at the next update, or earlier when SelectObjective needs a row that may not exist yet.
 * Each row carries its objective's id, which the selection handler hands to ShowDetails; that
 * stores the id, and the next rebuild starts its selection from it.
 */
#include "Source/Engine/Menus/ObjectivesList.h"

#include "Source/Engine/GameEvents.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/Objectives.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace UI {

namespace {

// The labels and frames of a row by the objective's state (1 incomplete, 2 complete, 3 failed).
const char* const kStateLabels[3] = {"textincomplete", "textcomplete", "textfailed"};
const char* const kStateFrames[3] = {"iconincomplete", "iconcomplete", "iconfailed"};

// The named element may be a label or a text button; one of another type is made visible with no
// text set, and a name the row lacks does nothing.
void SetRowText(InterfaceElement* row, const char* name, const std::wstring& text)
{
    InterfaceElement* element = row->FindNamedElement(name);
    if (auto* label = dynamic_cast<NewTextLabel*>(element))
        label->SetText(text.c_str(), false);
    else if (auto* button = dynamic_cast<TextButton*>(element))
        button->SetText(text.c_str(), false);
    if (element != nullptr)
        element->SetVisible(true);
}

// What one list has seen in a rebuild pass.
struct ListPass {
    // Set once an objective that is not complete has been selected; a failed one counts as open
    // here too.
    bool selectedOpen = false;
    bool lastSelectedComplete = false;
};

}  // namespace

void ObjectivesList::Update(unsigned int ms)
{
    if (m_dirty)
        Rebuild();
    NewListBox* scroll = m_pendingScroll == 1 ? m_primary : m_pendingScroll == 2 ? m_secondary : nullptr;
    if (scroll != nullptr)
        scroll->ScrollToSelectedItem();
    m_pendingScroll = 0;
    NewUIScreen::Update(ms);
}

void ObjectivesList::Rebuild()
{
    m_dirty = false;
    for (NewListBox* list : {m_primary, m_secondary})
        if (list != nullptr)
            list->ClearListBox();
    const ObjectiveList* objectives = ObjectiveList::i();
    if (objectives == nullptr || m_itemTemplate == nullptr)
        return;
    // The selection as the pass found it: rows selected during the pass do not count.
    const int32_t selectedAtStart = m_selectedId;
    ListPass passes[2];
    for (const Objective* objective : objectives->getObjectives()) {
        // Only states 1 to 3 pass, so state - 1 below is a valid index into the label and frame
        // tables.
        if (objective == nullptr || objective->state < Objective::OS_Incomplete || objective->state > Objective::OS_Failed)
            continue;
        if (objective->type > Objective::OT_Secondary)
            continue;
        NewListBox* list = objective->type == Objective::OT_Primary ? m_primary : m_secondary;
        if (list == nullptr)
            continue;
        auto* row = dynamic_cast<ListBoxItem*>(m_itemTemplate->clone());
        if (row == nullptr)
            continue;
        const uint32_t state = objective->state - 1;
        SetRowText(row, kStateLabels[state], objective->title);
        if (InterfaceElement* frame = row->FindNamedElement(kStateFrames[state]))
            frame->SetVisible(true);
        row->m_customData = objective->id;
        row->SetVisible(true);
        list->InsertListBoxItem(row, false);
        ListPass& pass = passes[objective->type];
        const bool complete = objective->state == Objective::OS_Complete;
        // With nothing selected at the start, each row is selected in turn. Otherwise the
        // selection moves on from completed objectives: with 4 selected and complete, 5 complete,
        // 6 and 7 incomplete, the pass selects 4, 5, then 6, and selectedOpen keeps 7 out.
        const bool select = selectedAtStart == -1 || static_cast<uint32_t>(selectedAtStart) == objective->id ||
                            (!pass.selectedOpen && pass.lastSelectedComplete);
        if (!select)
            continue;
        list->SelectItem(row->m_index);
        list->ScrollToSelectedItem();
        pass.lastSelectedComplete = complete;
        if (!complete)
            pass.selectedOpen = true;
    }
}


void ObjectivesList::ShowDetails(uint32_t id)
{
    if (m_description != nullptr)
        m_description->ClearListBox();
    const ObjectiveList* objectives = ObjectiveList::i();
    const Objective* objective = objectives != nullptr ? objectives->GetObjective(id) : nullptr;
    if (objective == nullptr)
        return;
    // Set only for an objective that exists: an unknown id empties the description but keeps the
    // former selection.
    m_selectedId = static_cast<int32_t>(id);
    if (m_description == nullptr || m_descriptionTemplate == nullptr)
        return;
    const char* label = objective->state == Objective::OS_Incomplete ? "text"
                        : objective->state == Objective::OS_Failed   ? "textfailed"
                                                                     : "textcomplete";
    for (const std::wstring& line : objective->descriptions) {
        auto* row = dynamic_cast<ListBoxItem*>(m_descriptionTemplate->clone());
        if (row == nullptr)
            continue;
        SetRowText(row, label, line);
        row->SetVisible(true);
        m_description->InsertListBoxItem(row, false);
    }
}

void ObjectivesList::SelectObjective(unsigned int id)
{
    // An objective added since the last rebuild has no row yet, so its id would not be found.
    if (m_dirty)
        Rebuild();
    const struct {
        NewListBox* list;
        NewListBox* other;
        int32_t scroll;
    } lists[2] = {{m_primary, m_secondary, 1}, {m_secondary, m_primary, 2}};
    for (const auto& entry : lists) {
        if (entry.list == nullptr)
            continue;
        ListBoxItem* row = entry.list->GetListBoxItemWithCustomData(id);
        if (row == nullptr)
            continue;
        if (entry.other != nullptr)
            entry.other->DeselectAll();
        entry.list->SelectItem(row->m_index);
        entry.list->ScrollToSelectedItem();
        // The list has scrolled already; the next Update scrolls it once more and clears the
        // request.
        m_pendingScroll = entry.scroll;
        return;
    }
}

}  // namespace UI
