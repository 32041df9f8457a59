/*
 * Turns orders into bytes and back at the level they share: the two-byte header, the names of the
 * kinds and the table that picks a class for a type id. A decoder asks orderMakerFor for the maker
 * of an id and calls it on the stream; the maker constructs the class, whose base constructor here
 * takes the header off first. Serialize writes the same header, so its shifts and those of the
 * constructor have to change together.
 */
#include "Source/Engine/Order.h"

#include <istream>
#include <ostream>

#include "Source/Engine/OrderEncoding.h"
#include "Source/Engine/Orders.h"

using OrderEncoding::ReadU8;
using OrderEncoding::WriteU8;

namespace {

const char* const kOrderNames[] = {
    "NoOrder", "Move", "Attack", "Build", "Dock", "Resource", "Idle", "WaypointMove", "Launch", "ToggleAutoLaunch",
    "Parade", "Alliance", "AllianceTransfer", "Research", "Halt", "CancelResearch", "PauseResearch", "PauseBuild",
    "MoveToTopOfBuildQueue", "MoveToTopOfResearchQueue", "FormStrikeGroup", "SetTactics", "Guard", "Capture",
    "Hyperspace", "Scuttle", "MoveToEnt", "FormHyperspaceGate", "HyperspaceViaGate", "SensorPing", "Repair", "Cloak",
    "HyperspaceOffMap", "Retire", "SetRallyPoint", "Despawn", "LayMines", "DefenseField", "Kamikaze",
    "RetireSubSystems", "Salvage", "LeaveStrikeGroup", "AttackMove", "TempWaypointMove", "", "Chat", "", "", "Pause",
    "", "", "SalCap", "PauseBuildJob", "Custom",
};
// The table is indexed by id, so an unnamed id keeps an empty string as its place; dropping one
// would shift the names after it.
static_assert(sizeof kOrderNames / sizeof kOrderNames[0] == 54, "names of ids 0-53");

}  // namespace

const char* orderNameGet(OrderType type)
{
    const auto id = static_cast<uint32_t>(type);
    return id < 54 ? kOrderNames[id] : "";
}

// ----- Order -----

Order::Order(std::istream& in) : type(0), player(0), flags(0)
{
    uint8_t high = 0;
    uint8_t low = 0;
    // On a short stream the fields stay 0, which is also a possible header, so failure shows in
    // the stream's state and not in the fields.
    if (!ReadU8(in, high) || !ReadU8(in, low))
        return;
    // Bytes 0x04 0xE0 give 0x04E0: type 2, player 3, flags 0x20.
    const uint32_t word = static_cast<uint32_t>(high) << 8 | low;
    type = static_cast<uint8_t>((word >> 9) & 0x3F);
    player = static_cast<uint8_t>((word >> 6) & 0x7);
    flags = static_cast<uint8_t>(word & 0x3F);
}

void Order::Serialize(std::ostream& out) const
{
    // Rebuilt from the options, so a flag bit that was read but that no option reports is not
    // written again.
    flags = optionFlags() & 0x3F;
    // Each field is masked to its width: a wider player number (mission scripts pass 8-15 for
    // local-only shader changes) would otherwise spill into the type and change the kind.
    const uint32_t word = (type & 0x3Fu) << 9 | (player & 0x7u) << 6 | flags;
    WriteU8(out, static_cast<uint8_t>(word >> 8));
    WriteU8(out, static_cast<uint8_t>(word));
}

// ----- the factory -----

namespace {

template <class T>
std::unique_ptr<Order> Make(std::istream& in)
{
    return std::make_unique<T>(in);
}

// By type id 0-58; null: not decodable.
const OrderMaker kMakers[59] = {
#include "Source/Engine/OrderMakers_common.inl"
    Make<MoveTempWaypointOrder>,          // 43
    Make<SurrenderOrder>,                 // 44
    Make<ChatOrder>,                      // 45
    nullptr,                              // 46
    nullptr,                              // 47
    Make<PauseOrder>,                     // 48
    Make<UnpauseOrder>,                   // 49
    Make<DropPlayerOrder>,                // 50
    Make<SalCapOrder>,                    // 51
    Make<PauseBuildJobOrder>,             // 52
    Make<CustomOrder>,                    // 53
    Make<ShaderDataOrder>,                // 54
    nullptr,                              // 55
    Make<PlayerKickOrder>,                // 56
    Make<QueuePlayerDropOrder>,           // 57
    Make<P2PNetStateMsgOrder>,            // 58
};

}  // namespace

// The header's six type bits reach 63, so ids 59-63 can arrive and must not index the table.
OrderMaker orderMakerFor(uint32_t id) { return id < 59 ? kMakers[id] : nullptr; }

uint32_t orderMapToPrimaryCommand(OrderType type)
{
    switch (type) {
    case OrderType::Attack:
        return 2;
    case OrderType::Dock:
        return 4;
    case OrderType::Resource:
        return 5;
    case OrderType::Guard:
        return 9;
    case OrderType::Repair:
        return 15;
    default:
        return 0;
    }
}
