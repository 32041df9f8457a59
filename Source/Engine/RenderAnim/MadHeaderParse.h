// The state of one mesh animation file's read, shared by its chunk handlers (MadHeader.cpp and the
// curves' reader, MadHeader_curves.cpp, which each edition reads in its own form).
#pragma once

#include <cstdint>

class HierarchyStatic;
class MadHeader;
class IFF;
class IFFChunk;

namespace madheader {

constexpr int kBad = -1;

struct MadParse {
    HierarchyStatic* hierarchy = nullptr;
    MadHeader* set = nullptr;  // made by INFO
    int32_t counts[4] = {0, 0, 0, 0};  // animations, curves, bindings, curve indices
    bool stringsRead = false;
    bool failed = false;
};

// Reports the chunk as bad (naming the file and the chunk) and fails the read; kBad.
int Bad(MadParse* parse, const IFFChunk* chunk, const char* what);
// The string at a table offset, or null when the offset lies outside the table.
const char* StringAt(const MadHeader* set, uint32_t offset);
// "CURV": the set's curves, as many as INFO counts (MadHeader_curves.cpp).
int Handle_CURV(IFF* iff, IFFChunk* chunk, void* parsePointer, void* unused);

// What a curve's head gives, in its edition's form (MadHeader_curveForm.cpp).
struct CurveHead {
    uint32_t keyCount = 0;
    int32_t signedCount = 0;  // the count as stored, where the form stores it signed
    bool weighted = false;
};
// The head after the name's offset; false with the refusal when it is cut off.
bool ReadCurveHead(IFFChunk* chunk, CurveHead& head, const char*& refusal);
// Whether the keys the head counts can be read (checked once the name is known); false with the
// refusal.
bool CheckCurveHead(IFFChunk* chunk, const CurveHead& head, const char*& refusal);
// What the form keeps after a curve's infinities, passed over; false with the refusal.
bool ReadCurveTail(IFFChunk* chunk, const CurveHead& head, const char*& refusal);

}  // namespace madheader
