// The curve head of this edition's mesh animation files: a 16-bit key count and a 16-bit flag word
// whose bit 0 marks a weighted curve, which keeps two bytes a key after its infinities.
#include "Source/Engine/RenderAnim/MadHeaderParse.h"

#include "Source/Render/Objects/PMXRead.h"

namespace madheader {

bool ReadCurveHead(IFFChunk* chunk, CurveHead& head, const char*& refusal)
{
    int16_t keyCount = 0;
    int16_t flags = 0;
    if (!PMX::ReadI16(chunk, keyCount) || !PMX::ReadI16(chunk, flags)) {
        refusal = "a curve is cut off";
        return false;
    }
    head.signedCount = keyCount;
    head.keyCount = keyCount < 0 ? 0u : static_cast<uint32_t>(keyCount);
    head.weighted = (flags & 1) != 0;
    return true;
}

bool CheckCurveHead(IFFChunk*, const CurveHead& head, const char*& refusal)
{
    if (head.signedCount < 0) {
        refusal = "a negative key count";
        return false;
    }
    return true;
}

bool ReadCurveTail(IFFChunk* chunk, const CurveHead& head, const char*& refusal)
{
    if (head.weighted && !PMX::Skip(chunk, head.keyCount * 2)) {
        refusal = "a weighted curve's key flags are cut off";
        return false;
    }
    return true;
}

}  // namespace madheader
