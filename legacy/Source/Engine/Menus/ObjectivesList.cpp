// This edition's objectives lists: rebuilt on the update after an objectives event, the selection
// following the remembered objective as the rebuild reaches it, and the description lines of the
// selected objective (ObjectivesList.h).
#include "Source/Engine/Menus/ObjectivesList.h"

#include "Source/Engine/Objectives.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"

namespace UI {

namespace {

// The text label and icon of an item by the objective's state (1 incomplete, 2 complete,
// 3 failed); objectives that are off have none.
struct StateLook {
    const char* text;
    const char* icon;
};

bool LookOf(uint32_t state, StateLook& look)
{
    switch (state) {
    case Objective::OS_Complete:
        look = {"textcomplete", "iconcomplete"};
        return true;
    case Objective::OS_Failed:
        look = {"textfailed", "iconfailed"};
        return true;
    case Objective::OS_Incomplete:
        look = {"textincomplete", "iconincomplete"};
        return true;
    default:
        return false;
    }
}

// What one list has selected so far in a rebuild.
struct ListPass {
    bool selectedOpen = false;
    bool lastSelectedComplete = false;
};

}  // namespace

void ObjectivesList::Update(unsigned int ms)
{
    if (m_dirty) {
        m_dirty = false;
        for (NewListBox* list : {m_primary, m_secondary})
            if (list != nullptr)
                list->ClearListBox();
        const ObjectiveList* objectives = ObjectiveList::i();
        if (objectives != nullptr && m_itemTemplate != nullptr) {
            ListPass passes[2];
            // Copied: selecting an item shows its details, which may not change the objectives,
            // but the walk must not depend on that.
            const std::vector<Objective*> all = objectives->getObjectives();
            for (const Objective* objective : all) {
                StateLook look{};
                if (objective == nullptr || !LookOf(objective->state, look))
                    continue;
                auto* item = dynamic_cast<ListBoxItem*>(m_itemTemplate->clone());
                if (item == nullptr)
                    continue;
                if (auto* label = dynamic_cast<NewTextLabel*>(item->FindNamedElement(look.text))) {
                    label->SetText(objective->title.c_str(), true);
                    label->SetVisible(true);
                }
                if (InterfaceElement* icon = item->FindNamedElement(look.icon))
                    icon->SetVisible(true);
                item->SetVisible(true);
                item->m_customData = objective->id;
                NewListBox* list = objective->type == Objective::OT_Secondary ? m_secondary
                                   : objective->type == Objective::OT_Primary ? m_primary
                                                                              : nullptr;
                if (list == nullptr) {
                    delete item;
                    continue;
                }
                list->InsertListBoxItem(item, false);
                ListPass& pass = passes[objective->type];
                // The remembered objective is read again for every item: selecting one remembers it.
                const bool select = m_selectedId < 0 || static_cast<uint32_t>(m_selectedId) == objective->id ||
                                    (!pass.selectedOpen && pass.lastSelectedComplete);
                if (!select)
                    continue;
                const bool complete = objective->state == Objective::OS_Complete;
                list->SelectItem(item->m_index);
                if (!complete)
                    pass.selectedOpen = true;
                pass.lastSelectedComplete = complete;
            }
        }
    }
    NewUIScreen::Update(ms);
}

void ObjectivesList::ShowObjectiveDetails(unsigned int objectiveId)
{
    if (m_description != nullptr)
        m_description->ClearListBox();
    const ObjectiveList* objectives = ObjectiveList::i();
    const Objective* objective = objectives != nullptr ? objectives->GetObjective(objectiveId) : nullptr;
    if (objective == nullptr)
        return;
    m_selectedId = static_cast<int32_t>(objectiveId);
    if (m_description == nullptr || m_descriptionTemplate == nullptr)
        return;
    const char* labelName = objective->state == Objective::OS_Incomplete ? "text"
                            : objective->state == Objective::OS_Failed   ? "textfailed"
                                                                         : "textcomplete";
    for (const std::wstring& line : objective->descriptions) {
        auto* item = dynamic_cast<ListBoxItem*>(m_descriptionTemplate->clone());
        if (item == nullptr)
            return;
        auto* label = dynamic_cast<NewTextLabel*>(item->FindNamedElement(labelName));
        // A template without the state's label ends the lines.
        if (label == nullptr) {
            delete item;
            return;
        }
        label->SetVisible(true);
        label->SetText(line.c_str(), true);
        item->SetVisible(true);
        m_description->InsertListBoxItem(item, false);
    }
}

void ObjectivesList::SelectObjective(unsigned int objectiveId)
{
    if (m_dirty)
        Update(0);
    if (m_primary != nullptr)
        if (ListBoxItem* item = m_primary->GetListBoxItemWithCustomData(objectiveId)) {
            m_primary->SelectItem(item->m_index);
            if (m_secondary != nullptr)
                m_secondary->DeselectAll();
            return;
        }
    if (m_secondary != nullptr)
        if (ListBoxItem* item = m_secondary->GetListBoxItemWithCustomData(objectiveId)) {
            m_secondary->SelectItem(item->m_index);
            if (m_primary != nullptr)
                m_primary->DeselectAll();
        }
}

}  // namespace UI
