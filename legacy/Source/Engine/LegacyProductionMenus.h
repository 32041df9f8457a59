// What this edition's production menus (build, research) lay out alike: the pool of empty items
// that fills a short list, the list filled up from it, the facility buttons put in their group in
// the families' order, and the queues' frame kept at its bottom above the list. Game thread only;
// nothing here writes the simulation.
#pragma once

#include <cstdint>
#include <vector>

namespace UI {

class InterfaceElement;
class ListBoxItem;
class NewButton;
class NewListBox;

// Copies of the empty template named "emptyListBoxItem", visible and enabled: as many as the
// list's height takes and one more. The caller owns them.
std::vector<ListBoxItem*> MakeFillerPool(const InterfaceElement& emptyTemplate, const NewListBox& list);

// Inserts the pool's items while the list's contents are shorter than the list; with any inserted
// the scroll bar goes to 0 and is disabled, else it goes back to `position`.
void FillUpWithFillers(NewListBox& list, const std::vector<ListBoxItem*>& pool, float position);

// The facility buttons by their second custom data (the family's `numParam`, ties in their
// order) into the group, which keeps nothing else (its other children are deleted).
void ArrangeFacilityButtons(std::vector<NewButton*>& buttons, InterfaceElement& group);

// The queues' frame moved so that its bottom is at `bottom`, the list above it made to end the
// frame's custom data (the gap) above the frame's top.
void PlaceQueuesFrame(InterfaceElement& frame, NewListBox& list, int32_t bottom);

}  // namespace UI
