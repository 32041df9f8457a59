// One entry of the events screen, its fields in this edition's order: its text, whether it has a
// place, whether it is an objective's, the place and the objective's id (-1 for an event); and the
// list element's rebuild from the entries.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "Source/Mathlib/vector3.h"

namespace UI {

class ListBoxItem;
class NewListBox;

struct EventsScreenEntry {
    std::wstring text;
    bool hasPosition = false;
    bool isObjective = false;
    // Meaningful with hasPosition.
    vector3 position;
    // The objective's id; -1 for an event.
    int32_t objectiveId = -1;
};

// Fills the emptied list with an item of each entry from the newest, the event or objective
// template cloned. Entries of objectives gone or complete are erased; the first entry
// that does not fit the list's maximum height stays stored unshown and every older one is erased.
void AddEventsToListBox(NewListBox* list, std::deque<EventsScreenEntry>& entries, ListBoxItem* eventTemplate,
                        ListBoxItem* objectiveTemplate);

}  // namespace UI
