// The motion file's chunks as this edition reads them: the version (its number is not kept), the
// clock, the followers (whose last record may end without its rotate order) and the cameras (which
// need an eye). It reads no first-game file: a CURV chunk is passed over.
#include <string>
#include <vector>

#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISLoad.h"
#include "Source/Engine/NIS/NISLoadReader.h"
#include "Source/FileIO/IFF.h"
#include "src/Shared/Cross/Debug/Debug.h"

using nisload::BodyReader;
using nisload::finish;
using nisload::readCameraRecords;
using nisload::readClock;
using nisload::readFollowerRecords;
using nisload::withBody;

int NISLoad::handle_VERS_Chunk(IFF* iff, IFFChunk* chunk, void*, void* user)
{
    return withBody(iff, chunk, user, false, [](NISLoadContext& context, uint32_t id, BodyReader& in) {
        in.u32();
        if (!in.ok()) return finish(context, id, in);
        // Whatever the number, the chunks that follow are this edition's forms.
        context.nis->setVersion(NIS::kNative);
        return 0;
    });
}

int NISLoad::handle_INFO_Chunk(IFF* iff, IFFChunk* chunk, void*, void* user)
{
    return withBody(iff, chunk, user, true, readClock);
}

int NISLoad::handle_FOLW_Chunk(IFF* iff, IFFChunk* chunk, void*, void* user)
{
    // Ten names' lengths and six doubles at the least: the last record may end before its rotate order.
    return withBody(iff, chunk, user, true, [](NISLoadContext& context, uint32_t id, BodyReader& in) {
        return readFollowerRecords(context, id, in, 88, true, nisload::fileFollower<MotionFollower>);
    });
}

int NISLoad::handle_CMRA_Chunk(IFF* iff, IFFChunk* chunk, void*, void* user)
{
    // Every use of a camera reads its eye: one without is left out.
    return withBody(iff, chunk, user, true, [](NISLoadContext& context, uint32_t id, BodyReader& in) {
        const int32_t count = in.i32();
        return readCameraRecords(context, id, in, count, nisload::fileCamera<MotionCamera, true>);
    });
}

int NISLoad::handle_CURV_Chunk(IFF*, IFFChunk* chunk, void*, void* user)
{
    NISLoadContext& context = nisload::contextOf(user);
    if (!nisload::versionKnown(context, chunk->id)) return 1;
    dbTracefAux("NIS '%s': chunk 'CURV' is passed over.", context.path);
    return 0;
}
