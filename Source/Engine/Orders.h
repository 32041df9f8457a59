// The order classes: 53 kinds of instruction (those whose fields the legacy edition shares are in
// OrdersCommon.h), each with the fields it writes after the header, in the order written. Flag 0x20 is the split flag of every squadron-list order; 0x10 and 0x08
// carry the options each class lists; every other flag bit is written as 0.
//
// Every class has a stream constructor, which reads exactly what its Serialize writes (reading
// boolean options from the header), and a value constructor for the send functions, which sets
// `flags` to 0. Reading a list or a selection keeps the stream order and skips squadrons and
// objects that no longer exist; an object reference is kept as a handle without resolving it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <utility>
#include <vector>

#include "Source/Engine/Order.h"
#include "Source/Engine/OrdersCommon.h"
#include "Source/Mathlib/vector3.h"

class NSMsg;

// ----- squadron lists -----

// 1: squadrons; destination; origin. 0x10: an attack move.
class MoveOrder : public SquadronListOrderBase {
public:
    MoveOrder(uint32_t player, const SquadronList& squadrons, const vector3& destination, const vector3& origin,
              bool attackMove, bool split);
    explicit MoveOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;
    // Shows the destinations at once (the resolver's interface-only request: nothing changes).
    void DoProxyUI() const;

    vector3 destination;
    vector3 origin;
    bool attackMove;

protected:
    uint8_t optionFlags() const override;
};

// Travels as a move (type 1, 0x10 clear): a peer that decodes it gets a MoveOrder whose
// destination is the face point and whose origin is the position. Split always set.
class RotateOrder : public SquadronListOrderBase {
public:
    RotateOrder(uint32_t player, const SquadronList& squadrons, const vector3& facePoint, const vector3& position);
    explicit RotateOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    vector3 facePoint;
    vector3 position;

protected:
    uint8_t optionFlags() const override { return kSplitFlag; }
};

// 41: squadrons; leave option (signed 32-bit, passed to the strike group).
class LeaveStrikeGroupOrder : public SquadronListOrderBase {
public:
    LeaveStrikeGroupOrder(uint32_t player, const SquadronList& squadrons, int32_t leaveOption);
    explicit LeaveStrikeGroupOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    int32_t leaveOption;
};

// 7: squadrons; reference point; point count (U32); points; initial index. 0x10 forward,
// 0x08 looped.
class MoveWaypointOrder : public SquadronListOrderBase {
public:
    MoveWaypointOrder(uint32_t player, const SquadronList& squadrons, const vector3& referencePoint,
                      const std::vector<vector3>& points, int32_t initialIndex, bool forward, bool looped);
    explicit MoveWaypointOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    vector3 referencePoint;
    std::vector<vector3> points;
    int32_t initialIndex;
    bool forward;
    bool looped;

protected:
    uint8_t optionFlags() const override;
};

// 36: squadrons; corner; face point; extent point.
class LayMinesOrder : public SquadronListOrderBase {
public:
    LayMinesOrder(uint32_t player, const SquadronList& squadrons, const vector3& corner, const vector3& facePoint,
                  const vector3& extentPoint);
    explicit LayMinesOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    vector3 corner;
    vector3 facePoint;
    vector3 extentPoint;
};

// 54: squadrons; channel (U16, 0-63); value count (U16, at most 32); subsystem mask (I32: 0 none,
// -1 every subsystem, else a mask name's identifier); the values (F32). A count above 32 is a
// failed read.
class ShaderDataOrder : public SquadronListOrderBase {
public:
    static constexpr uint32_t kMaxValues = 32;

    // Takes the first `count` values (at most 32).
    ShaderDataOrder(uint32_t player, const SquadronList& squadrons, uint16_t channel, uint32_t count,
                    int32_t subsystemMask, const float* values);
    explicit ShaderDataOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint16_t channel;
    uint16_t count;
    int32_t subsystemMask;
    float values[kMaxValues];
};

// ----- squadron lists and one object -----

// 26: squadrons; target; offset; origin.
class MoveToEntOrder : public SquadronList2EntBase {
public:
    MoveToEntOrder(uint32_t player, const SquadronList& squadrons, const EntID& target, const vector3& offset,
                   const vector3& origin);
    explicit MoveToEntOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    vector3 offset;
    vector3 origin;
};

// 43: squadrons; final target (or none); point count (U32); points. 0x10 attack move, 0x08 looped.
class MoveTempWaypointOrder : public SquadronList2EntBase {
public:
    MoveTempWaypointOrder(uint32_t player, const SquadronList& squadrons, const std::vector<vector3>& points,
                          const EntID& target, bool attackMove, bool looped);
    explicit MoveTempWaypointOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    std::vector<vector3> points;
    bool attackMove;
    bool looped;

protected:
    uint8_t optionFlags() const override;
};

// 53: squadrons; target.
class CustomOrder : public PlainOrder<SquadronList2EntBase, OrderType::Custom> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// ----- squadron lists and a selection -----

class CaptureOrder : public PlainOrder<SquadronList2SelectionBase, OrderType::Capture> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};
class SalCapOrder : public PlainOrder<SquadronList2SelectionBase, OrderType::SalCap> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};
class KamikazeOrder : public PlainOrder<SquadronList2SelectionBase, OrderType::Kamikaze> {
public:
    using PlainOrder::PlainOrder;
    void Execute() const override;
};

// ----- one object -----

// 3: the builder; build item (U32); replace target; count (I32). 0x10: add jobs (clear: cancel).
class BuildOrder : public EntOrderBase {
public:
    BuildOrder(uint32_t player, const EntID& builder, uint32_t buildItem, bool add, const EntID& replaceTarget,
               uint32_t count);
    explicit BuildOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint32_t buildItem;
    EntID replaceTarget;
    int32_t count;
    bool add;

protected:
    uint8_t optionFlags() const override;
};

// 52: the builder; job id (I32).
class PauseBuildJobOrder : public EntOrderBase {
public:
    PauseBuildJobOrder(uint32_t player, const EntID& builder, int32_t jobId);
    explicit PauseBuildJobOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    int32_t jobId;
};

// ----- the header alone or fields of their own -----

// 50: the session player id (U64). 0x10: a kick.
class DropPlayerOrder : public Order {
public:
    DropPlayerOrder(uint32_t player, uint64_t playerId, bool kick);
    explicit DropPlayerOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint64_t playerId;
    bool kick;

protected:
    uint8_t optionFlags() const override;
};

// 56: the session player id (U64).
class PlayerKickOrder : public Order {
public:
    PlayerKickOrder(uint32_t player, uint64_t playerId);
    explicit PlayerKickOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint64_t playerId;
};

// 57: the session player id (U64); the frame (U32).
class QueuePlayerDropOrder : public Order {
public:
    QueuePlayerDropOrder(uint32_t player, uint64_t playerId, uint32_t frame);
    explicit QueuePlayerDropOrder(std::istream& in);
    void Execute() const override;
    void Serialize(std::ostream& out) const override;

    uint64_t playerId;
    uint32_t frame;
};

// 58: one network-state message in its own encoding. Sent by the local player. A stream whose
// message is missing or unreadable is a failed read, so a decoded order always has a message.
class P2PNetStateMsgOrder : public Order {
public:
    explicit P2PNetStateMsgOrder(std::unique_ptr<NSMsg> message);
    explicit P2PNetStateMsgOrder(std::istream& in);
    ~P2PNetStateMsgOrder() override;
    void Execute() const override;
    // Without a message, the header alone.
    void Serialize(std::ostream& out) const override;

    const NSMsg* getMessage() const { return message.get(); }

    std::unique_ptr<NSMsg> message;
};
