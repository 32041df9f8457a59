// What a queue row's members share between the files of both editions: the local player's index
// the orders go out with (0 before a game is set up), the row's ship while it lives, and the name
// line made from the row's format. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/EntID.h"

class Ship;

namespace UI::queue_item {

uint32_t LocalPlayer();
Ship* AliveShip(const EntID& id);
// The format with the name and the count put in, at most 256 characters (QueueListBoxItem_jobs.cpp).
std::wstring NameLine(const std::wstring& format, const std::wstring& name, int count);

}  // namespace UI::queue_item
