// The mission objectives window: a primary and a secondary list, each objective shown incomplete,
// complete or failed, and the selected objective's description lines. It rebuilds itself on its
// next update after every objectives event; the mission scripts (Objective_Select) and the events
// screen select objectives through `ms_screen`. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/GameEventSys.h"
#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class ListBoxItem;
class NewListBox;

class ObjectivesList : public NewUIScreen, public GameEventSys::Listener {
public:
    static constexpr const char* NAME = "ObjectivesList";
    // The screen while it exists, else null.
    static ObjectivesList* ms_screen;

    explicit ObjectivesList(const char* name);
    ~ObjectivesList() override;
    // Finds the lists and templates and starts listening to the game events.
    void OnPostLoad() override;
    // Presses the taskbar's objectives button while open; opening closes diplomacy and the recall.
    void OnActivate(bool active) override;
    void Update(unsigned int ms) override;
    // Objectives events mark the lists for rebuilding; a new objective flashes the button.
    void OnEvent(const GameEventSys::Event& event) override;

    // Selects the objective's row (a pending rebuild first); an id in neither list changes nothing.
    void SelectObjective(unsigned int id);

    // Either list's selection handler: the other list loses its selection, the details show.
    static void OnObjectiveSelect(InterfaceElement* list, int index);

    int32_t SelectedObjective() const { return m_selectedId; }
    bool IsDirty() const { return m_dirty; }
    NewListBox* PrimaryList() const { return m_primary; }
    NewListBox* SecondaryList() const { return m_secondary; }
    NewListBox* DescriptionList() const { return m_description; }

#include "Source/Engine/Menus/ObjectivesListOwn.h"

private:
    NewListBox* m_primary = nullptr;
    NewListBox* m_secondary = nullptr;
    NewListBox* m_description = nullptr;
    ListBoxItem* m_itemTemplate = nullptr;
    ListBoxItem* m_descriptionTemplate = nullptr;
    bool m_dirty = true;
    bool m_listening = false;
    int32_t m_selectedId = -1;
};

}  // namespace UI
