/*
 * Packs an order's type, player and flags into two header bytes and unpacks them again, and
 * answers lookups by order type: a name, a feedback command kind and a maker function. Reading
 * reports a refused player through the stream's failbit, so callers have to look at the stream and
 * not at the fields. Writing first folds the order's booleans into the flags, then packs the same
 * bits. The lookups rest on the numbers of OrderType, so a renumbering there must be followed
 * here.
 */
#include "Source/Engine/Order.h"

#include <istream>
#include <ostream>

#include "Source/Engine/OrderEncoding.h"
#include "Source/Engine/Orders.h"

using OrderEncoding::ReadU8;
using OrderEncoding::WriteU8;

namespace {

// Indexed by id, so a kind without a name keeps an empty string as its place; dropping one would
// shift the names after it.
const char* const kOrderNames[] = {
    "NoOrder", "Move", "Attack", "Build", "Dock", "Resource", "Idle", "WaypointMove", "Launch", "ToggleAutoLaunch",
    "Parade", "Alliance", "AllianceTransfer", "Research", "Halt", "CancelResearch", "PauseResearch", "PauseBuild",
    "MoveToTopOfBuildQueue", "MoveToTopOfResearchQueue", "FormStrikeGroup", "SetTactics", "Guard", "Capture",
    "Hyperspace", "Scuttle", "MoveToEnt", "FormHyperspaceGate", "HyperspaceViaGate", "SensorPing", "Repair", "Cloak",
    "HyperspaceOffMap", "Retire", "SetRallyPoint", "Despawn", "LayMines", "DefenseField", "Kamikaze",
    "RetireSubSystems", "Salvage", "LeaveStrikeGroup", "AttackMove", "AddToStrikeGroup", "TempWaypointMove", "",
    "Chat", "", "", "Pause",
};
// Catches a lost or extra entry, but not two names that changed places.
static_assert(sizeof kOrderNames / sizeof kOrderNames[0] == 50, "names of ids 0-49");

}  // namespace

const char* orderNameGet(OrderType type)
{
    // The unsigned id needs one bound check; Unpause (50) and DropPlayer (51) fall outside and
    // give "".
    const auto id = static_cast<uint32_t>(type);
    return id < 50 ? kOrderNames[id] : "";
}

uint32_t orderMapToPrimaryCommand(OrderType type)
{
    // Command kinds are numbered apart from order ids: Launch is order 8 but kind 6. Build has no
    // case, so it yields 0 like the other unlisted orders.
    switch (type) {
    case OrderType::Move: return 1;
    case OrderType::Attack: return 2;
    case OrderType::Dock: return 4;
    case OrderType::Resource: return 5;
    case OrderType::WaypointMove: return 7;
    case OrderType::Launch: return 6;
    case OrderType::Parade: return 8;
    case OrderType::Guard: return 9;
    case OrderType::Capture: return 10;
    case OrderType::Hyperspace: return 11;
    case OrderType::MoveToEnt: return 12;
    case OrderType::FormHyperspaceGate: return 13;
    case OrderType::HyperspaceViaGate: return 14;
    case OrderType::Repair: return 15;
    case OrderType::HyperspaceOffMap: return 11;
    case OrderType::Retire: return 16;
    case OrderType::Despawn: return 17;
    case OrderType::LayMines: return 18;
    case OrderType::Salvage: return 19;
    case OrderType::AttackMove: return 20;
    case OrderType::TempWaypointMove: return 7;
    default: return 0;
    }
}

// ----- Order -----

namespace {

// A header naming player 6 or 7 names nobody: every peer refuses it alike.
constexpr uint8_t kMaxPlayers = 6;

// The flag bits the booleans of a type own: the split flag of the squadron-list orders, and the
// 0x10 and 0x08 booleans. The other bits are kept as read.
uint8_t OwnedFlags(uint8_t type)
{
    // This must cover the bits the type's optionFlags() can return: a bit missing here could be
    // set by Serialize but not cleared again.
    switch (static_cast<OrderType>(type)) {
    case OrderType::Build: return Order::kOptionFlag;
    case OrderType::Move:
    case OrderType::Launch:
    case OrderType::Hyperspace:
    case OrderType::HyperspaceOffMap:
    case OrderType::Cloak:
    case OrderType::DefenseField: return Order::kSplitFlag | Order::kOptionFlag;
    case OrderType::WaypointMove: return Order::kSplitFlag | Order::kOptionFlag | Order::kLoopedFlag;
    case OrderType::Attack:
    case OrderType::Dock:
    case OrderType::Resource:
    case OrderType::Parade:
    case OrderType::Halt:
    case OrderType::FormStrikeGroup:
    case OrderType::SetTactics:
    case OrderType::Guard:
    case OrderType::Capture:
    case OrderType::MoveToEnt:
    case OrderType::FormHyperspaceGate:
    case OrderType::HyperspaceViaGate:
    case OrderType::SensorPing:
    case OrderType::Repair:
    case OrderType::Retire:
    case OrderType::SetRallyPoint:
    case OrderType::Despawn:
    case OrderType::LayMines:
    case OrderType::Kamikaze:
    case OrderType::Salvage:
    case OrderType::LeaveStrikeGroup:
    case OrderType::AddToStrikeGroup:
    case OrderType::TempWaypointMove: return Order::kSplitFlag;
    default: return 0;
    }
}

}  // namespace

Order::Order(std::istream& in) : type(0), player(0), flags(0)
{
    uint8_t high = 0;
    uint8_t low = 0;
    if (!ReadU8(in, high) || !ReadU8(in, low))
        return;
    // Bit 7 of the first byte is ignored.
    type = static_cast<uint8_t>((high >> 1) & 0x3F);
    // The player straddles the bytes. 0x03 0x50 reads as type 1 (Move), player 1 << 2 | 1 = 5 and
    // flags 0x10.
    player = static_cast<uint8_t>((high & 1) << 2 | low >> 6);
    flags = static_cast<uint8_t>(low & 0x3F);
    if (player >= kMaxPlayers)
        in.setstate(std::ios::failbit);
}

void Order::Serialize(std::ostream& out) const
{
    // Clears the owned bits before adding the current booleans, so one switched off since reading
    // does not linger. A Guard read with 0x21 and no longer splitting keeps 0x01. The method is
    // const yet updates flags.
    flags = static_cast<uint8_t>((flags & ~OwnedFlags(type) & 0x3F) | optionFlags());
    // Each field is masked to its width, so a wider value cannot spill into its neighbour.
    WriteU8(out, static_cast<uint8_t>((type & 0x3Fu) << 1 | (player & 0x7u) >> 2));
    WriteU8(out, static_cast<uint8_t>((player & 0x3u) << 6 | (flags & 0x3Fu)));
}

// ----- the factory -----

namespace {

// Gives every order class the one signature the table stores. The result is not null even when the
// header failed to read.
template <class T>
std::unique_ptr<Order> Make(std::istream& in)
{
    return std::make_unique<T>(in);
}

// By type id 0-51; null: no order class.
const OrderMaker kMakers[52] = {
#include "Source/Engine/OrderMakers_common.inl"
    Make<AddToStrikeGroupOrder>,     // 43
    Make<MoveTempWaypointOrder>,     // 44
    Make<SurrenderOrder>,            // 45
    Make<ChatOrder>,                 // 46
    nullptr,                         // 47 staging-area messages
    nullptr,                         // 48 content-download messages
    Make<PauseOrder>,                // 49
    Make<UnpauseOrder>,              // 50
    Make<DropPlayerOrder>,           // 51
};

}  // namespace

// The six-bit type field can carry up to 63, so ids from 52 need the bound. Test the result for
// null before calling it.
OrderMaker orderMakerFor(uint32_t id) { return id < 52 ? kMakers[id] : nullptr; }
