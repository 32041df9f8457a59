// The curve head of the legacy mesh animation files: a 32-bit key count and no flag word, so the
// curves are never weighted and nothing follows their infinities. A count of keys the chunk does
// not hold is refused before anything is made for them (a damaged count could ask for more keys
// than any file holds).
#include "Source/Engine/RenderAnim/MadHeaderParse.h"

#include "Source/Render/Objects/PMXRead.h"

namespace madheader {

namespace {

// Bytes a key takes in the chunk.
constexpr uint32_t kKeyBytes = 32;

}  // namespace

bool ReadCurveHead(IFFChunk* chunk, CurveHead& head, const char*& refusal)
{
    if (!PMX::ReadU32(chunk, head.keyCount)) {
        refusal = "a curve is cut off";
        return false;
    }
    head.weighted = false;
    return true;
}

bool CheckCurveHead(IFFChunk* chunk, const CurveHead& head, const char*& refusal)
{
    if (head.keyCount > PMX::BytesLeft(chunk) / kKeyBytes) {
        refusal = "a curve counts more keys than the chunk holds";
        return false;
    }
    return true;
}

bool ReadCurveTail(IFFChunk*, const CurveHead&, const char*&) { return true; }

}  // namespace madheader
