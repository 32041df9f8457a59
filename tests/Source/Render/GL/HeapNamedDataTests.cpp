// Handle heaps (stale handles, slot reuse, identifier look-ups) and named-data sets (clone, the
// apply and query merges, the global set, uploads by element count).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxGL.h"
#include "Source/Render/GL/gfxHeap.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"

namespace {

// The serials a heap draws: the Windows C library's generator, computed here on its own.
struct MsvcRand {
    uint32_t seed;
    // The seed wraps modulo 2^32, and bits 16 to 30 are the result, so it lies in 0 to 32767 and
    // is never negative as an int16_t. From seed 1: 214013 + 2531011 = 2745024, and shifted right
    // by 16 that is 41.
    int16_t next()
    {
        seed = seed * 214013u + 2531011u;
        return static_cast<int16_t>((seed >> 16) & 0x7FFF);
    }
};

TEST(DynHeap, HandlesFindTheirObjectsAndNothingOnceRemoved)
{
    // Heap and oracle must start from the same seed and stay in step: each successful Add draws
    // exactly one serial. The Get and Remove calls in between draw none, or the third serial below
    // would not match.
    srand_wincompatible(1234);
    MsvcRand oracle{1234};
    dynHeap heap;
    dynPayload a, b, c;
    const dynHandle ha = heap.Add(&a);
    const dynHandle hb = heap.Add(&b);
    EXPECT_EQ(ha.index, 0);
    EXPECT_EQ(hb.index, 1);
    EXPECT_EQ(ha.serial, oracle.next());
    EXPECT_EQ(hb.serial, oracle.next());
    EXPECT_EQ(a.index, 0);
    EXPECT_EQ(heap.Get(ha), &a);
    EXPECT_EQ(heap.Get(hb), &b);

    // Remove overwrites the handle it is given, so a copy is passed and ha stays available as the
    // stale handle for the checks below.
    dynHandle removed = ha;
    EXPECT_EQ(heap.Remove(removed), &a);
    EXPECT_EQ(removed, kInvalidHandle);
    EXPECT_EQ(heap.Get(ha), nullptr);

    // The freed slot is reused under a new serial: the old handle still finds nothing.
    const dynHandle hc = heap.Add(&c);
    EXPECT_EQ(hc.index, 0);
    EXPECT_EQ(hc.serial, oracle.next());
    // Serials have only 15 bits, so two draws can be equal, and a stale handle could then not be
    // told from the new one by its serial. The checks after this need the two to differ.
    ASSERT_NE(hc.serial, ha.serial) << "this seed draws different serials";
    EXPECT_EQ(heap.Get(hc), &c);
    EXPECT_EQ(heap.Get(ha), nullptr);

    // Removing through a stale handle takes nothing out and still invalidates the handle.
    dynHandle stale = ha;
    EXPECT_EQ(heap.Remove(stale), nullptr);
    EXPECT_EQ(stale, kInvalidHandle);
    EXPECT_EQ(heap.Get(hc), &c);

    // The cases are the invalid handle, a negative index, the index just past the two slots in use
    // (with a serial that is valid in another slot) and an index far outside.
    const dynHandle outside[] = {kInvalidHandle, {-5, 0, 0}, {2, hb.serial, 0}, {99, 0, 0}};
    for (const dynHandle& h : outside)
        EXPECT_EQ(heap.Get(h), nullptr) << h.index;
    // A null object takes no slot: the count stays at 2, for b and c.
    EXPECT_EQ(heap.Add(nullptr), kInvalidHandle);
    EXPECT_EQ(heap.Count(), 2u);
    heap.Clear();
    EXPECT_EQ(heap.Get(hb), nullptr);
    EXPECT_EQ(heap.Count(), 0u);
}

TEST(IdentHeap, FindsByIdentifierUntilCleared)
{
    identHeap heap;
    identPayload first, second, unnamed;
    // Both objects share one identifier on purpose. The map holds one object per identifier, while
    // the handles keep the two apart.
    first.identifier = second.identifier = GFX_identGenStr("hull", false);
    first.setName("hull");
    second.setName("hull again");
    dynHandle h1 = heap.Add(&first);
    EXPECT_EQ(heap.Find(first.identifier), &first);
    heap.Add(&second);
    EXPECT_EQ(heap.Find(first.identifier), &second) << "the later object replaces the earlier in the map";
    heap.Add(&unnamed);
    EXPECT_EQ(heap.Find(0), nullptr) << "identifier 0 is not mapped";
    // The handle takes out the first object although the map entry for its identifier already
    // points at the second. Removal by handle must not disturb that entry.
    EXPECT_EQ(heap.Remove(h1), &first);
    EXPECT_EQ(heap.Find(second.identifier), &second) << "removal leaves the map";
    heap.Clear();
    EXPECT_EQ(heap.Find(second.identifier), nullptr);

    identPayload longName;
    // The temporary string is gone after this statement, so the name has to be a copy. It is cut
    // from 300 characters to 127 and still terminated.
    longName.setName(std::string(300, 'n').c_str());
    EXPECT_EQ(std::strlen(longName.name), 127u);
}

// ---- Named data ---------------------------------------------------------------------------------

struct NamedValue {
    namedData data;
    float floats[8] = {};
    // The size is in bytes, four for each element whatever the type, and the array has room for
    // eight elements. The element count is separate from the number of initial values; values not
    // given stay 0. As data points into this same object, a copied NamedValue would still point at
    // the array of the original.
    NamedValue(const char* name, dataType type, int elements, std::initializer_list<float> values = {})
    {
        data.identifier = GFX_identGenStr(name, false);
        data.type = type;
        data.size = elements * 4;
        data.data = floats;
        int i = 0;
        for (float v : values)
            floats[i++] = v;
    }
};

// The returned set borrows its values, so they must outlive it. Sorting is required because the
// merges walk two sets side by side by identifier, and the hash order of the names need not be the
// order in which they are listed.
std::vector<namedData*> Set(std::initializer_list<NamedValue*> values)
{
    std::vector<namedData*> set;
    for (NamedValue* v : values)
        set.push_back(&v->data);
    GFX_namedDataSetSort(&set);
    return set;
}

TEST(NamedData, ApplyMergesBySortedIdentifier)
{
    NamedValue dA("alpha", DT_Float, 2, {1, 2}), dB("beta", DT_Float, 4, {1, 1, 1, 1}), dC("gamma", DT_Int, 1),
        dD("delta", DT_Float, 3, {5, 5, 5});
    // Each source value tests one path: equal bytes, a shorter value (8 bytes into 16, so only two
    // floats change), another type, a name the destination lacks, and a plain change.
    NamedValue sA("alpha", DT_Float, 2, {1, 2}), sB("beta", DT_Float, 2, {7, 8}), sC("gamma", DT_Float, 1, {9}),
        sX("notThere", DT_Float, 1, {3}), sD("delta", DT_Float, 3, {6, 6, 6});
    std::vector<namedData*> destination = Set({&dA, &dB, &dC, &dD});
    const std::vector<namedData*> source = Set({&sA, &sB, &sC, &sX, &sD});

    EXPECT_TRUE(GFX_namedDataSetApply(&destination, &source, false));
    EXPECT_EQ(dA.data.revision, -1) << "equal bytes: no copy, no bump";
    EXPECT_EQ(dB.floats[0], 7.0f);
    EXPECT_EQ(dB.floats[1], 8.0f);
    EXPECT_EQ(dB.floats[2], 1.0f) << "only min(sizes) bytes are copied";
    EXPECT_EQ(dB.data.revision, 1) << "-1 bumped skips 0";
    EXPECT_EQ(dC.floats[0], 0.0f) << "a type mismatch is passed over";
    EXPECT_EQ(dC.data.revision, -1);
    EXPECT_EQ(dD.floats[2], 6.0f) << "the merge goes on after the mismatch and the unknown value";
    // The bytes of alpha and beta already match by now, so only the force flag can account for
    // their new revisions.
    EXPECT_TRUE(GFX_namedDataSetApply(&destination, &source, true));
    EXPECT_EQ(dA.data.revision, 1) << "forced: bumped without a change";
    EXPECT_EQ(dB.data.revision, 2);

    std::vector<namedData*> empty;
    // An empty or null set on either side is reported as false, even when forced.
    EXPECT_FALSE(GFX_namedDataSetApply(&empty, &source, true));
    EXPECT_FALSE(GFX_namedDataSetApply(&destination, &empty, true));
    EXPECT_FALSE(GFX_namedDataSetApply(nullptr, &source, true));
}

TEST(NamedData, QueryTakesBytesAndRevisionOfMatchingValues)
{
    NamedValue sA("alpha", DT_Float, 2, {3, 4}), sB("beta", DT_Float, 2, {5, 6});
    sA.data.revision = 17;
    const std::vector<namedData*> source = Set({&sA, &sB});
    NamedValue qA("alpha", DT_Float, 2), qB("beta", DT_Float, 3), qZ("zeta", DT_Float, 1);
    std::vector<namedData*> destination = Set({&qA, &qB, &qZ});
    // The source comes first here, the reverse of the apply call. A query also needs equal sizes,
    // where apply copies the shorter length: beta asks for 12 bytes, the source has 8, and nothing
    // is taken.
    GFX_namedDataSetQuery(&source, &destination);
    EXPECT_EQ(qA.floats[1], 4.0f);
    EXPECT_EQ(qA.data.revision, 17);
    EXPECT_EQ(qB.floats[0], 0.0f) << "another size takes nothing";
    EXPECT_EQ(qZ.data.revision, -1);
}

TEST(NamedData, CloneDeepAndShallow)
{
    // The second value has no elements, so the clone also has to cope with a size of 0. The checks
    // on entry 0 rely on the identifier of alpha sorting ahead of that of beta.
    NamedValue a("alpha", DT_Float, 2, {1, 2}), b("beta", DT_Int, 0);
    a.data.index = 4;
    a.data.revision = 9;
    const std::vector<namedData*> source = Set({&a, &b});
    std::vector<namedData*> deep, shallow;
    GFX_namedDataSetClone(&deep, &source, true);
    GFX_namedDataSetClone(&shallow, &source, false);
    ASSERT_EQ(deep.size(), 2u);
    EXPECT_EQ(deep[0]->identifier, a.data.identifier);
    EXPECT_EQ(deep[0]->index, 4);
    EXPECT_EQ(deep[0]->revision, 9);
    EXPECT_NE(deep[0]->data, a.data.data);
    EXPECT_EQ(static_cast<float*>(deep[0]->data)[1], 2.0f);
    EXPECT_EQ(shallow[0]->data, a.data.data);
    // Into a destination that is not empty: nothing.
    GFX_namedDataSetClone(&shallow, &source, false);
    EXPECT_EQ(shallow.size(), 2u);
    // The flag must match the way the set was cloned. A deep clone owns its data, while the
    // shallow one points into the local array of a, which must not be freed.
    GFX_namedDataSetFree(&deep, true);
    GFX_namedDataSetFree(&shallow, false);
    EXPECT_TRUE(deep.empty());
}

TEST(NamedData, GlobalSetBumpsTheGlobalRevision)
{
    // Starts from an empty global list. Because the list is freed with its data again at the end,
    // the global and its buffer are allocated with new and not taken from locals.
    GFX_namedDataSetFree(&gG3WS.globals, true);
    auto* global = new namedData;
    global->identifier = GFX_identGenStr("timeTable", false);
    global->size = 16;
    global->type = DT_Float;
    global->data = new char[16]();
    gG3WS.globals.push_back(global);
    const int32_t before = gG3WS.globalRevision;
    NamedValue frame("timeTable", DT_Float, 4, {1, 0.5f, 0, 0});
    const std::vector<namedData*> set = Set({&frame});
    // The buffer starts zeroed, so the incoming 1 and 0.5 are a real change and the global
    // revision moves without the force flag. An empty set, further down, returns false and leaves
    // the revision as it was.
    EXPECT_TRUE(GFX_globalSetData(&set, false));
    EXPECT_NE(gG3WS.globalRevision, before);
    EXPECT_NE(gG3WS.globalRevision, 0);
    EXPECT_EQ(static_cast<float*>(global->data)[1], 0.5f);
    NamedValue back("timeTable", DT_Float, 4);
    std::vector<namedData*> query = Set({&back});
    GFX_globalGetData(&query);
    EXPECT_EQ(back.floats[0], 1.0f);
    const std::vector<namedData*> none;
    const int32_t after = gG3WS.globalRevision;
    EXPECT_FALSE(GFX_globalSetData(&none, false));
    EXPECT_EQ(gG3WS.globalRevision, after);
    GFX_namedDataSetFree(&gG3WS.globals, true);
}

// The uniform calls that reached the GL table: entry point, count of vectors, first value.
struct Upload {
    std::string call;
    GLsizei count;
    float first;
    // Comparing floats exactly is fine here: the recorded values are small whole numbers, which a
    // float holds without rounding.
    bool operator==(const Upload& o) const { return call == o.call && count == o.count && first == o.first; }
};
std::vector<Upload> gUploads;

TEST(NamedData, UniformUploadsByElementCount)
{
    // The table is copied whole and put back before the final check, so the recording entries do
    // not outlive this test.
    const gfxGLTable saved = gGL;
    gUploads.clear();
    gGL.Uniform1fv = [](GLint, GLsizei n, const GLfloat* v) { gUploads.push_back({"1f", n, v[0]}); };
    gGL.Uniform2fv = [](GLint, GLsizei n, const GLfloat* v) { gUploads.push_back({"2f", n, v[0]}); };
    gGL.Uniform3fv = [](GLint, GLsizei n, const GLfloat* v) { gUploads.push_back({"3f", n, v[0]}); };
    gGL.Uniform4fv = [](GLint, GLsizei n, const GLfloat* v) { gUploads.push_back({"4f", n, v[0]}); };
    gGL.Uniform1iv = [](GLint, GLsizei n, const GLint* v) { gUploads.push_back({"1i", n, float(v[0])}); };
    gGL.Uniform4iv = [](GLint, GLsizei n, const GLint* v) { gUploads.push_back({"4i", n, float(v[0])}); };
    NamedValue one("a", DT_Float, 1, {1}), two("b", DT_Float, 2, {2}), three("c", DT_Float, 3, {3}),
        four("d", DT_Float, 4, {4}), five("e", DT_Float, 5, {5}), eight("f", DT_Float, 8, {8}), tex("t", DT_Texture, 4);
    NamedValue ints("i", DT_Int, 1), intsSix("j", DT_Int, 6);
    // Integers are written as raw bits into the float storage, as an integer uniform reads them.
    // The recording entries turn them back into floats, so 11 and 12 can be compared like the
    // rest.
    reinterpret_cast<int32_t*>(ints.floats)[0] = 11;
    reinterpret_cast<int32_t*>(intsSix.floats)[0] = 12;
    // One to three floats go to the entry of that width with a count of 1. From four elements on,
    // the count is the element number divided by 4 and rounded down: 5 gives 1, 8 gives 2, and six
    // integers give 1.
    for (NamedValue* v : {&one, &two, &three, &four, &five, &eight, &tex, &ints, &intsSix})
        HELP_SetUniformData(3, &v->data);
    gGL = saved;
    const std::vector<Upload> expected{{"1f", 1, 1}, {"2f", 1, 2}, {"3f", 1, 3}, {"4f", 1, 4}, {"4f", 1, 5},
                                       {"4f", 2, 8}, {"1i", 1, 11}, {"4i", 1, 12}};
    EXPECT_EQ(gUploads, expected) << "five floats go as one four-vector, a texture not at all";
}

}  // namespace
