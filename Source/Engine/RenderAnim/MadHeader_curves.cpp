// The mesh animation file's curves ("CURV"): per curve its name's offset into the string table,
// the head of its edition's form (MadHeader_curveForm.cpp: the key count and whether the curve is
// weighted), the keys (time and value as doubles, four tangent floats), the two infinity modes,
// and what the form keeps after them.
#include "Source/Engine/RenderAnim/MadHeader.h"
#include "Source/Engine/RenderAnim/MadHeaderParse.h"

#include "Source/FileIO/IFF.h"
#include "Source/Render/Objects/PMXRead.h"

namespace madheader {

int Handle_CURV(IFF*, IFFChunk* chunk, void* parsePointer, void*)
{
    auto* parse = static_cast<MadParse*>(parsePointer);
    if (parse->set == nullptr || !parse->stringsRead)
        return Bad(parse, chunk, "it comes before INFO or STRI");
    MadHeader* set = parse->set;
    if (!set->curves.empty())
        return Bad(parse, chunk, "a second CURV chunk");
    for (int32_t i = 0; i < parse->counts[1]; ++i) {
        uint32_t nameOffset = 0;
        CurveHead head;
        const char* refusal = nullptr;
        if (!PMX::ReadU32(chunk, nameOffset))
            return Bad(parse, chunk, "a curve is cut off");
        if (!ReadCurveHead(chunk, head, refusal))
            return Bad(parse, chunk, refusal);
        const char* name = StringAt(set, nameOffset);
        if (name == nullptr)
            return Bad(parse, chunk, "a curve name lies outside the string table");
        if (!CheckCurveHead(chunk, head, refusal))
            return Bad(parse, chunk, refusal);
        set->curves.emplace_back();
        AnimCurve& curve = set->curves.back();
        curve.name = name;
        curve.setChannelByName(name);
        curve.setWeighted(head.weighted);
        for (uint32_t k = 0; k < head.keyCount; ++k) {
            double time = 0.0;
            double value = 0.0;
            float tangents[4];
            if (!PMX::ReadBytes(chunk, &time, 8) || !PMX::ReadBytes(chunk, &value, 8) ||
                !PMX::ReadBytes(chunk, tangents, 16))
                return Bad(parse, chunk, "a key is cut off");
            curve.addKey(static_cast<float>(time), static_cast<float>(value), tangents[0], tangents[1], tangents[2],
                         tangents[3]);
        }
        int32_t pre = 0;
        int32_t post = 0;
        if (!PMX::ReadI32(chunk, pre) || !PMX::ReadI32(chunk, post))
            return Bad(parse, chunk, "a curve's infinities are cut off");
        curve.setPreInfinity(static_cast<EtInfinityType>(pre));
        curve.setPostInfinity(static_cast<EtInfinityType>(post));
        if (!ReadCurveTail(chunk, head, refusal))
            return Bad(parse, chunk, refusal);
    }
    return 0;
}

}  // namespace madheader
