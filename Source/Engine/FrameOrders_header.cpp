// The current bundle's 12-byte header (FrameOrders.h) and the running of its orders.
#include "Source/Engine/FrameOrders.h"

#include <istream>
#include <ostream>

#include "Source/Engine/OrderEncoding.h"

using OrderEncoding::ReadU16;
using OrderEncoding::ReadU32;
using OrderEncoding::WriteU16;
using OrderEncoding::WriteU32;

// The check word is derived here from the sync word. framesAhead keeps just its low 16 bits: 3 is
// stored as 3, -1 as 0xFFFF.
FrameOrders::FrameOrders(uint32_t syncWord, uint32_t sendFrame, int32_t framesAhead)
    : FrameOrders(CheckWordOf(syncWord), static_cast<uint16_t>(framesAhead), syncWord, sendFrame)
{
}

FrameOrders::FrameOrders(uint16_t checkWord, uint16_t framesAhead, uint32_t syncWord, uint32_t sendFrame)
    : checkWord(checkWord), framesAhead(framesAhead), syncWord(syncWord), sendFrame(sendFrame)
{
}

void FrameOrders::Serialize(std::ostream& out) const
{
    WriteU16(out, checkWord);
    WriteU16(out, framesAhead);
    WriteU32(out, syncWord);
    WriteU32(out, sendFrame);
    WriteOrders(out);
}

// The four reads follow the order of Serialize's writes and are tested together: a stream that has
// failed stays failed, so one check after the last read covers a header cut short at any point.
std::unique_ptr<FrameOrders> FrameOrders::ExtractHeader(std::istream& in)
{
    uint16_t check = 0;
    uint16_t ahead = 0;
    uint32_t sync = 0;
    uint32_t frame = 0;
    ReadU16(in, check);
    ReadU16(in, ahead);
    ReadU32(in, sync);
    ReadU32(in, frame);
    if (in.fail())
        return nullptr;
    // The private constructor keeps the check word as read, where the public one would recompute
    // it; make_unique could not reach it.
    return std::unique_ptr<FrameOrders>(new FrameOrders(check, ahead, sync, frame));
}

std::unique_ptr<FrameOrders> FrameOrders::Extract(std::istream& in)
{
    std::unique_ptr<FrameOrders> bundle = ExtractHeader(in);
    if (bundle != nullptr)
        bundle->ReadOrders(in);
    return bundle;
}

void FrameOrders::Execute(uint64_t) const
{
    for (const std::unique_ptr<Order>& order : orders)
        order->Execute();
}
