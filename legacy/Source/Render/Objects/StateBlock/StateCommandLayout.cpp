/*
 * Maps a call form's number to the kinds and byte offsets of its operands. Small helpers build the
 * slots, forms of equal shape share a constant, and stateOperandLayout indexes the table directly,
 * so a row's position is its form number. The offsets describe packed bytes, with no padding
 * between operands.
 */
#include "legacy/Source/Render/Objects/StateBlock/StateCommandLayout.h"

namespace {

using K = StateOperandKind;
// The argument is a byte offset, not an operand index, and as a uint8_t it cannot go beyond 255.
constexpr StateOperandSlot OpI(uint8_t at) { return {K::Int, at}; }
constexpr StateOperandSlot OpF(uint8_t at) { return {K::Float, at}; }
constexpr StateOperandSlot OpB(uint8_t at) { return {K::Bool, at}; }
constexpr StateOperandSlot OpC(uint8_t at) { return {K::Colour, at}; }
constexpr StateOperandSlot OpV(uint8_t at) { return {K::Vector, at}; }
constexpr StateOperandSlot OpT(uint8_t at) { return {K::Texture, at}; }

// An Int takes four bytes, so three of them start at 0, 4 and 8, and the colour in kIntColour
// follows its int at 4.
constexpr StateOperandLayout kOneInt{1, {OpI(0)}};
constexpr StateOperandLayout kTwoInts{2, {OpI(0), OpI(4)}};
constexpr StateOperandLayout kThreeInts{3, {OpI(0), OpI(4), OpI(8)}};
constexpr StateOperandLayout kIntColour{2, {OpI(0), OpC(4)}};

// Rows must stay in order, as inserting one in the middle would renumber all those after it.
// Packing shows in form 26: the int fills bytes 0 to 3, the bool takes byte 4 alone, and the
// vector starts at 5, so it is not aligned for float access. In form 14 seven ints fill bytes 0 to
// 27 and the three bools follow at 28, 29 and 30, which uses all ten slots.
const StateOperandLayout kLayouts[kStateFuncIDCount] = {
    kOneInt,                                                                 // 0
    kOneInt,                                                                 // 1
    kOneInt,                                                                 // 2
    kOneInt,                                                                 // 3
    kTwoInts,                                                                // 4
    kTwoInts,                                                                // 5
    kTwoInts,                                                                // 6
    kThreeInts,                                                              // 7
    {3, {OpI(0), OpI(4), OpV(8)}},                                                 // 8
    kThreeInts,                                                              // 9
    kThreeInts,                                                              // 10
    kThreeInts,                                                              // 11
    {4, {OpI(0), OpI(4), OpI(8), OpI(12)}},                                          // 12
    {6, {OpI(0), OpI(4), OpI(8), OpI(12), OpI(16), OpI(20)}},                            // 13
    {10, {OpI(0), OpI(4), OpI(8), OpI(12), OpI(16), OpI(20), OpI(24), OpB(28), OpB(29), OpB(30)}}, // 14
    {2, {OpI(0), OpB(4)}},                                                       // 15
    kIntColour,                                                              // 16
    {3, {OpI(0), OpI(4), OpF(8)}},                                                 // 17
    kIntColour,                                                              // 18
    {3, {OpI(0), OpI(4), OpC(8)}},                                                 // 19
    {1, {OpC(0)}},                                                             // 20
    {1, {OpB(0)}},                                                             // 21
    {4, {OpB(0), OpB(1), OpB(2), OpB(3)}},                                           // 22
    {1, {OpF(0)}},                                                             // 23
    {2, {OpF(0), OpF(4)}},                                                       // 24
    {1, {OpT(0)}},                                                             // 25
    {3, {OpI(0), OpB(4), OpV(5)}},                                                 // 26
    {1, {{K::Matrix, 0}}},                                                   // 27
    {2, {OpI(0), OpT(4)}},                                                       // 28
};

// The function returns a reference, so the empty layout needs static lifetime. Its count of 0
// makes a loop over the operands do nothing.
const StateOperandLayout kNone{0, {}};

} // namespace

const StateOperandLayout& stateOperandLayout(StateFuncID id)
{
    // The comparison keeps the index inside the table; callers can tell an unknown form by its
    // count of 0.
    return id < kStateFuncIDCount ? kLayouts[id] : kNone;
}
