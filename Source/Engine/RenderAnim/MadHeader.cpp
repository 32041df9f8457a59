/*
 * Reads an animation file into one set whose parts refer to each other by raw pointer. The import
 * function opens the stream and starts the chunk walker; the form's handler registers one handler
 * per chunk, and these share a MadParse holding the set, the announced counts and the failure
 * flag. INFO has to come first because it creates the set and reserves its arrays, and STRI has to
 * precede MARK, which turns string offsets into pointers. A failure in any handler makes the
 * import function delete the whole set, so callers don't receive a partial one.
 */
#include "Source/Engine/RenderAnim/MadHeader.h"

#include <cstring>
#include <memory>

#include "Source/Engine/RenderAnim/ChunkFatalWatch.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/MadHeaderParse.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/IFF.h"
#include "Source/Render/Objects/PMXRead.h"
#include "src/Shared/Cross/Debug/Debug.h"

// Records the failure in two ways, the flag and the returned code, and import rejects the file on
// either.
int madheader::Bad(MadParse* parse, const IFFChunk* chunk, const char* what)
{
    dbFatalfAux("Mesh animation file '%s': bad '%s' chunk: %s.", PMX::StreamName(chunk),
                PMX::IdText(chunk->id).c_str(), what);
    parse->failed = true;
    return kBad;
}

// Handle_STRI adds a zero after the table, so every accepted offset starts a terminated string.
// With a 10-byte table, offset 10 gives an empty string and offset 11 gives null.
const char* madheader::StringAt(const MadHeader* set, uint32_t offset)
{
    return offset < set->strings.size() ? set->strings.data() + offset : nullptr;
}

namespace {

using madheader::Bad;
using madheader::MadParse;
using madheader::StringAt;
using madheader::kBad;

int Handle_VERS(IFF*, IFFChunk* chunk, void* parsePointer, void*)
{
    auto* parse = static_cast<MadParse*>(parsePointer);
    uint32_t version = 0;
    if (!PMX::ReadU32(chunk, version))
        return Bad(parse, chunk, "the version is cut off");
    return 0;
}

int Handle_INFO(IFF*, IFFChunk* chunk, void* parsePointer, void*)
{
    auto* parse = static_cast<MadParse*>(parsePointer);
    int32_t info = 0;
    if (!PMX::ReadI32(chunk, info))
        return Bad(parse, chunk, "the counts are cut off");
    // The order of the counts is fixed by their use below: animations, curves, joint bindings,
    // curve indices.
    for (int32_t& count : parse->counts) {
        if (!PMX::ReadI32(chunk, count))
            return Bad(parse, chunk, "the counts are cut off");
    }
    // Every record takes at least four bytes of the file: larger counts cannot be true.
    const uint32_t limit = chunk->owner->stream()->GetLen() / 4;
    // Checked before anything is reserved, so a damaged count can't ask for a huge allocation. In
    // a 4000-byte file each count may be at most 1000.
    for (int32_t count : parse->counts) {
        if (count < 0 || static_cast<uint32_t>(count) > limit)
            return Bad(parse, chunk, "a count is negative or larger than the file");
    }
    if (parse->set != nullptr)
        return Bad(parse, chunk, "a second INFO chunk");
    // Allocated as an array of one, so it has to be released with delete[]. The set holds pointers
    // into its own vectors, so a member-wise copy would still point into the original.
    parse->set = new MadHeader[1];
    MadHeader* set = parse->set;
    set->info = static_cast<float>(info);
    // Counts every joint the hierarchy created, including those not linked into its tree.
    set->jointCount = parse->hierarchy != nullptr ? static_cast<int32_t>(parse->hierarchy->getJoints().size()) : 0;
    // Exact sizes: bindings and animations point into these arrays.
    set->animations.reserve(parse->counts[0]);
    set->curves.reserve(parse->counts[1]);
    set->bindings.reserve(parse->counts[2]);
    set->curveIndices.reserve(parse->counts[3]);
    return 0;
}

int Handle_STRI(IFF*, IFFChunk* chunk, void* parsePointer, void*)
{
    auto* parse = static_cast<MadParse*>(parsePointer);
    if (parse->set == nullptr)
        return Bad(parse, chunk, "it comes before INFO");
    std::vector<char>& strings = parse->set->strings;
    strings.assign(PMX::BytesLeft(chunk), '\0');
    // An empty chunk skips the read and leaves only the terminator added below, so offset 0 is
    // then the one valid offset.
    if (!strings.empty() && !PMX::ReadBytes(chunk, strings.data(), static_cast<uint32_t>(strings.size())))
        return Bad(parse, chunk, "the string table is cut off");
    strings.push_back('\0');
    parse->stringsRead = true;
    return 0;
}

// Reads each animation followed directly by its bindings, and each binding followed by its curve
// indices. Bindings and indices of all animations are packed one after another into the set's
// shared arrays.
int Handle_MARK(IFF*, IFFChunk* chunk, void* parsePointer, void*)
{
    auto* parse = static_cast<MadParse*>(parsePointer);
    if (parse->set == nullptr || !parse->stringsRead)
        return Bad(parse, chunk, "it comes before INFO or STRI");
    MadHeader* set = parse->set;
    if (!set->animations.empty())
        return Bad(parse, chunk, "a second MARK chunk");
    for (int32_t i = 0; i < parse->counts[0]; ++i) {
        uint32_t nameOffset = 0;
        MadAnimation animation;
        if (!PMX::ReadU32(chunk, nameOffset) || !PMX::ReadF32(chunk, animation.startTime) ||
            !PMX::ReadF32(chunk, animation.endTime) || !PMX::ReadF32(chunk, animation.loopStartTime) ||
            !PMX::ReadF32(chunk, animation.loopEndTime) || !PMX::ReadI32(chunk, animation.bindingCount))
            return Bad(parse, chunk, "an animation is cut off");
        animation.name = StringAt(set, nameOffset);
        if (animation.name == nullptr)
            return Bad(parse, chunk, "an animation name lies outside the string table");
        // Keeps the pushes below within the reserved capacity; growing further would move the
        // array and leave earlier animations with dangling pointers. If INFO announced 5 bindings
        // and 3 are stored, an animation with 3 more is refused.
        if (animation.bindingCount < 0 ||
            set->bindings.size() + static_cast<uint32_t>(animation.bindingCount) > static_cast<uint32_t>(parse->counts[2]))
            return Bad(parse, chunk, "more joint bindings than INFO announced");
        // Taken before the bindings are pushed: it points to where the first of them will land.
        // The same is done for the curve indices below.
        animation.bindings = set->bindings.data() + set->bindings.size();
        for (int32_t b = 0; b < animation.bindingCount; ++b) {
            uint32_t jointName = 0;
            uint32_t curveCount = 0;
            if (!PMX::ReadU32(chunk, jointName) || !PMX::ReadU32(chunk, curveCount))
                return Bad(parse, chunk, "a joint binding is cut off");
            const char* name = StringAt(set, jointName);
            if (name == nullptr)
                return Bad(parse, chunk, "a joint name lies outside the string table");
            // The same capacity rule for the curve indices, into which the earlier bindings
            // already point.
            if (set->curveIndices.size() + curveCount > static_cast<uint32_t>(parse->counts[3]))
                return Bad(parse, chunk, "more curve indices than INFO announced");
            MadJointBinding binding;
            // A name without a joint in the tree gives null, but the binding is kept and its
            // indices are still read, so the stream stays in step with the next record.
            binding.joint = parse->hierarchy != nullptr ? parse->hierarchy->getJoint(name) : nullptr;
            binding.curveCount = static_cast<int32_t>(curveCount);
            binding.curveIndices = set->curveIndices.data() + set->curveIndices.size();
            for (uint32_t c = 0; c < curveCount; ++c) {
                uint32_t index = 0;
                if (!PMX::ReadU32(chunk, index))
                    return Bad(parse, chunk, "a curve index is cut off");
                // Compared with the number INFO announced, not with the curves stored so far.
                if (index >= static_cast<uint32_t>(parse->counts[1]))
                    return Bad(parse, chunk, "a curve index names no curve");
                set->curveIndices.push_back(index);
            }
            set->bindings.push_back(binding);
        }
        // Pushed only after its bindings are complete. The copy keeps valid pointers because they
        // lead into the set's arrays, not into the local variable.
        set->animations.push_back(animation);
    }
    return 0;
}

// Called for the enclosing form. The chunk handlers have to be registered before the nested parse
// that walks its contents, and that parse's result is passed up to import.
int Handle_MAD(IFF* iff, IFFChunk*, void* parsePointer, void*)
{
    iff->addHandler(IFF_ID("VERS"), IFF_CHUNK, Handle_VERS, parsePointer, nullptr, 0);
    iff->addHandler(IFF_ID("INFO"), IFF_CHUNK, Handle_INFO, parsePointer, nullptr, 0);
    iff->addHandler(IFF_ID("STRI"), IFF_CHUNK, Handle_STRI, parsePointer, nullptr, 0);
    iff->addHandler(IFF_ID("CURV"), IFF_CHUNK, madheader::Handle_CURV, parsePointer, nullptr, 0);
    iff->addHandler(IFF_ID("MARK"), IFF_CHUNK, Handle_MARK, parsePointer, nullptr, 0);
    return iff->parse();
}

}  // namespace

MadHeader* MadHeader::import(const char* path, HierarchyStatic* hierarchy)
{
    if (path == nullptr)
        return nullptr;
    // Declared before the reader that is attached to it, so it is destroyed after the reader.
    std::unique_ptr<ByteStream> stream(FilePath::OpenStream(path, SM_Read));
    if (stream == nullptr)
        return nullptr;
    MadParse parse;
    parse.hierarchy = hierarchy;
    IFF iff;
    iff.attach(stream.get());
    iff.addHandler(IFF_ID("MAD "), IFF_FORM, Handle_MAD, &parse, nullptr, 0);
    // A report from the chunk walker (a cut-off file) ends the read as surely as one of ours.
    const ModelChunks::FatalWatch watch;
    const int result = iff.parse();
    // Any one of the three signals discards the set. Without an INFO chunk the set is still null,
    // and null is also what a successful parse then returns.
    if (result != 0 || parse.failed || watch.Seen()) {
        delete[] parse.set;
        return nullptr;
    }
    return parse.set;
}

MadAnimation* MadHeader::findAnimationByName(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    // A linear search, so the earliest of several equal names in file order wins. The names can be
    // compared without a null test because Handle_MARK refuses an animation whose name offset lies
    // outside the table.
    for (const MadAnimation& animation : animations) {
        if (std::strcmp(animation.name, name) == 0)
            return const_cast<MadAnimation*>(&animation);
    }
    return nullptr;
}
