// Pieces the production menus (build, research, launch) share: their localised formats, ordering
// elements by a key with ties in their order, the facility label, the queues' frame placed above
// the list, the camera focused on the menu's ship, the one ship of a selection, the list's scroll
// track and the pointer line. Game thread only; nothing here writes the simulation.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/EntID.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

class LuaConfig;
class Selection;
class Ship;

namespace UI {

class InterfaceElement;
class NewButton;
class NewListBox;
class NewTextLabel;
class NewUIScreen;

// The section's localisation reference (or plain text) made a wide format for this run-time;
// `fallback` when the key is missing.
std::wstring LocalisedMenuFormat(LuaConfig& config, const char* key, const std::wstring& fallback);

// Orders the elements by `key(element)`, ascending; equal keys keep their order (the engine's sort
// is not stable, so the position is the second key).
template <class Element, class Key>
void SortKeepingOrder(std::vector<Element*>& elements, Key key)
{
    std::vector<std::pair<Element*, size_t>> keyed;
    for (size_t i = 0; i < elements.size(); ++i)
        keyed.emplace_back(elements[i], i);
    VRK::StdLib::Sort::sort(keyed.begin(), keyed.end(), [&key](const auto& a, const auto& b) {
        const auto left = key(a.first);
        const auto right = key(b.first);
        return left != right ? left < right : a.second < b.second;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        elements[i] = keyed[i].first;
}

// The facility label takes the button's help tip and key binding; its text is the help tip with the
// key's name put in (the help tip alone without a key binder).
void ShowFacilityName(NewTextLabel* label, const InterfaceElement* button);

// The show-all button is a toggle the player cannot release by clicking it again: a click that
// released it presses it again and is refused (false). Otherwise the facility buttons of the group
// are all released and the click is taken.
bool TakeShowAllClick(NewButton* button, InterfaceElement* facilityGroup);

// The queues' frame moved so that its bottom sits at `fraction` of the screen sector's height, and
// the list above it made to end the frame's `customData` pixels above the frame's top. Only the
// list's height is set: its width stays in the units it was loaded in, since a width handed back in
// pixels would lose the part of a pixel it was truncated by at every later window size. A menu places
// its queues again when its window changes size, for the same reason.
void PlaceQueuesAboveList(NewUIScreen& screen, InterfaceElement* frameQueues, NewListBox* list, float fraction);

// Opens the named screen when it is closed, closes it when it is open.
void ToggleScreenNamed(const char* name);

// The camera on a selection holding only the ship (nothing without the ship or the camera).
void FocusCameraOnShip(Ship* ship, bool keepIfSame, bool resetDistance);

// The ship of a selection holding exactly one ship (other objects aside), none otherwise.
Ship* OnlySelectedShip(const Selection& selection);

// The camera keeps still while the list's scroll track is held (through the installed handlers).
void KeepCameraStillWhileScrolling(NewListBox* list);

// The pointer screen's line (run, colour 0…1, anchor, ship), when the anchor is named.
void PointLineAt(int32_t run, const float (&colour)[4], const std::string& anchor, const EntID& target);

}  // namespace UI
