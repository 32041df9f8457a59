// The legacy meshes without a device: model files written by the model tool's legacy writer read
// with and without the device's hooks (the same bounds, joints and shader lists), the chunk table
// (shader versions and alternatives, obsolete chunks and versions, vertex colour words and masks)
// over hooks that record, bad input refused naming the file, progressive meshes' detail steps,
// cache and triangle lists, and a triangle group's passes over the drawing kit's recording table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/AutoLODState.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/DirectMeshRender.h"
#include "Source/Render/Objects/MeshDevice.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "Source/Render/Objects/VaryMesh.h"
#include "Source/Render/Objects/VertexArray.h"
#include "legacy/Source/Render/Objects/StateBlock/MeshShaders.h"
#include "legacy/Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "legacy/Source/Render/Objects/StateBlock/StateCommandBlock.h"
#include "legacy/Source/Render/Objects/StateBlock/StateParser.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tools/pmxtool/LegacyWriter.h"

namespace {

// The store outlives each case, so SetUp clears it, and cases that count reports per row clear it
// again before each read.
std::vector<std::string>& MeshLines()
{
    static std::vector<std::string> lines;
    return lines;
}
// A message arrives in pieces, which are joined first so that a search can match text running
// across two of them. A null piece adds nothing.
void KeepMeshLine(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i] != nullptr ? pieces[i] : "";
    MeshLines().push_back(line);
}
// Counts lines, not occurrences: a line that holds the text twice still counts once.
int MeshReports(const std::string& part)
{
    int n = 0;
    for (const std::string& line : MeshLines())
        n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
}

// Shaders the recording hooks make: their name, the values they were given, two static variables.
struct FakeShader {
    // The name the hook was asked for, letter case kept; Names() shows it and FakeCopy makes the
    // copy from it.
    std::string name;
    // One entry for each value set, in call order: "#0" for a value set by position, the bare
    // variable name for one set by name.
    std::vector<std::string> values;
};
// Owns the fakes whose addresses are handed out as shader instances. They are held by pointer so
// that growth of the vector doesn't move them. Clearing it leaves earlier addresses dangling, so a
// mesh that still lists them must not be looked at afterwards.
std::vector<std::unique_ptr<FakeShader>>& FakeShaders()
{
    static std::vector<std::unique_ptr<FakeShader>> made;
    return made;
}
// Undoes the cast in MakeFake. It is valid only for instances made there; null comes back as null,
// so callers check before they read a member.
FakeShader* AsFake(const CompoundStateBlockInstance* shader)
{
    return reinterpret_cast<FakeShader*>(const_cast<CompoundStateBlockInstance*>(shader));
}
// Also refuses "thrusterLight", which lets the thruster row exercise an alternative that can't be
// loaded: it is reported and leaves a null entry in the light list.
CompoundStateBlockInstance* MakeFake(const char* name)
{
    // "none" stands for a shader without a compound block.
    if (std::string(name) == "none" || std::string(name) == "thrusterLight")
        return nullptr;
    FakeShaders().push_back(std::make_unique<FakeShader>(FakeShader{name, {}}));
    // The instance type is used purely as an opaque handle. Code that treated the result as a real
    // compound block instance would read a FakeShader's memory.
    return reinterpret_cast<CompoundStateBlockInstance*>(FakeShaders().back().get());
}
// The alternative depends on the requested name alone, so the lists show which names the loader
// asked for.
CompoundStateBlockInstance* FakeAlternative(const CompoundStateBlockInstance*, const char* name) { return MakeFake(name); }
// The copy has the same name but a new address and no recorded values, which lets a case tell a
// copied list from a shared one. The shader must not be null.
CompoundStateBlockInstance* FakeCopy(const CompoundStateBlockInstance* shader) { return MakeFake(AsFake(shader)->name.c_str()); }
// Only the position is kept; the value's bytes are ignored, so these cases prove which variables
// are set and not what they are set to.
void FakeByPosition(CompoundStateBlockInstance* shader, int position, const void*)
{
    AsFake(shader)->values.push_back("#" + std::to_string(position));
}
void FakeByName(CompoundStateBlockInstance* shader, const char* name, const void*) { AsFake(shader)->values.push_back(name); }
// Any non-null shader claims these two variables. A script of version 1001 that names only
// "teamColour" is therefore reported as lacking "fogColour".
std::vector<std::string> FakeStatics(const CompoundStateBlockInstance* shader)
{
    return shader != nullptr ? std::vector<std::string>{"fogColour", "teamColour"} : std::vector<std::string>{};
}
// Does nothing because FakeShaders() owns the objects; a delete here would free them a second time
// when the store is cleared.
void FakeDelete(CompoundStateBlockInstance*) {}

// What one read leaves behind. The joints are declared after the mesh, so they are destroyed
// first, while the mesh they were hung with still exists.
struct MeshRead {
    // The parser's own return value, 0 for success. A mesh can be present even when this is not 0,
    // so the two are checked separately.
    int result = 0;
    // The deleter calls release() instead of delete, as the cases do for the meshes they create
    // themselves.
    std::unique_ptr<ParentMesh, void (*)(ParentMesh*)> mesh{nullptr, [](ParentMesh* m) { m->release(); }};
    std::string warnings;
    // Stays null when the model holds no "HIER" form inside a "DTRM" form.
    std::unique_ptr<HierarchyStatic> joints;
};

// Handles the "DTRM" form: it registers a handler for the "HIER" form nested inside, then parses
// on so that this handler runs. The MeshRead travels through both as the untyped user pointer.
int ReadJointsForm(IFF* iff, IFFChunk*, void* read, void*)
{
    iff->addHandler(IFF_ID("HIER"), IFF_FORM,
                    [](IFF*, IFFChunk* chunk, void* into, void*) {
                        auto* target = static_cast<MeshRead*>(into);
                        // The hierarchy is stored before the import runs, so a failed import
                        // returns -1 to the parser but still leaves a joints object in the result.
                        target->joints = std::make_unique<HierarchyStatic>();
                        return target->joints->import(chunk) ? 0 : -1;
                    },
                    read, nullptr, 0);
    return iff->parse();
}

// Reads a model from memory with whatever device hooks are installed at the time, so a case
// installs its hooks before calling this. The handlers fill the local mesh pointer and the
// MeshRead while parse() runs.
MeshRead ReadModel(const std::vector<uint8_t>& bytes)
{
    RamStream stream;
    // Attach takes a mutable pointer, hence the cast; the stream is opened for reading only. The
    // bytes must live until parse() has returned.
    stream.Attach(const_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), false, SM_Read);
    // This name is what the reports quote, so the cases can search for "fixture.pmx" to learn
    // whether bad input was reported.
    stream.SetStreamName("fixture.pmx");
    IFF iff;
    iff.attach(&stream);
    Mesh* mesh = nullptr;
    MeshRead read;
    MeshLoader::addIFFParseHandlers(&iff, &mesh, &read.warnings);
    // Must be registered before parse(), like the mesh handlers; without it the joints would stay
    // null.
    iff.addHandler(IFF_ID("DTRM"), IFF_FORM, ReadJointsForm, &read, nullptr, 0);
    read.result = iff.parse();
    // Ownership is taken whatever parse() returned, so a partly read mesh is still released. The
    // cast is unchecked and relies on these inputs being models, not simple meshes.
    read.mesh.reset(static_cast<ParentMesh*>(mesh));
    // The meshes are hung on the joints only after parsing is over, so it doesn't matter which of
    // the two forms comes first in the data.
    if (read.joints != nullptr && read.mesh != nullptr)
        read.joints->setParentMesh(read.mesh.get());
    return read;
}

// Gives each case empty stores, a listener on the debug output and default device hooks. TearDown
// also runs after a failed ASSERT, so hooks or flags left by an aborted case don't reach the next
// one.
class LegacyMeshes : public ::testing::Test {
protected:
    void SetUp() override
    {
        MeshLines().clear();
        FakeShaders().clear();
        dbOutputHandlerAdd(KeepMeshLine);
        // A case therefore starts without a device; those that need shaders install hooks
        // themselves.
        MeshDeviceReset();
    }
    void TearDown() override
    {
        MeshDeviceReset();
        // Set by the quick-load case. Left on, it would make later models drop their textures.
        gQuickLoad_SkipIffHandleLMIP = false;
        dbOutputHandlerRmv(KeepMeshLine);
    }
    // Starts from the default hooks and replaces those that make, fill, describe and delete
    // shaders. A case needing more takes MeshDevice() afterwards, changes that copy and installs
    // it again.
    static void InstallFakes()
    {
        MeshDeviceHooks hooks = MeshDeviceDefaults();
        hooks.newShader = MakeFake;
        hooks.alternative = FakeAlternative;
        hooks.setByPosition = FakeByPosition;
        hooks.setByName = FakeByName;
        hooks.staticVariables = FakeStatics;
        hooks.deleteShader = FakeDelete;
        MeshDeviceInstall(hooks);
    }
    // Every case here reads chunks that are reported.
    QvTest::FatalReportsExpected mExpected;
};

// Null entries are spelled out as "null" so that a comparison also checks each shader's place in
// the list. The entries must be fakes or null, since AsFake would misread a real instance.
std::vector<std::string> Names(const ShaderList& list)
{
    std::vector<std::string> names;
    for (const CompoundStateBlockInstance* shader : list)
        names.push_back(shader != nullptr ? AsFake(shader)->name : "null");
    return names;
}

// Writes each float's bit pattern as a decimal number, so 1.0f gives "1065353216,". Two texts
// match only if the floats are identical to the last bit; even 0.0 and -0.0 differ.
std::string Bits(const float* values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        uint32_t bits = 0;
        // Copying the bytes is the defined way to see a float's bits; reading it through an
        // integer pointer would break the aliasing rules.
        std::memcpy(&bits, &values[i], 4);
        text += std::to_string(bits) + ",";
    }
    return text;
}

// What the simulation reads of a model: sub-meshes' names, joints, levels and spheres, greebles';
// the joints' names, transforms (bit for bit) and the meshes on them.
std::string SimulationView(const MeshRead& read)
{
    // The mesh must be present, so callers assert it first; the joints may be missing and then add
    // nothing to the text.
    const ParentMesh& mesh = *read.mesh;
    std::string view;
    if (read.joints != nullptr)
        for (const auto& joint : read.joints->getJoints()) {
            // The parent's name is written with the joint's own, so a changed tree shows even when
            // the names and matrices agree.
            view += joint->name + "<" + (joint->parent != nullptr ? joint->parent->name : "") + ":" +
                    Bits(joint->concatMatrix.m, 16);
            for (int32_t index : joint->meshIndices)
                view += "m" + std::to_string(index);
            for (int32_t index : joint->greebleIndices)
                view += "g" + std::to_string(index);
            view += ";";
        }
    // Appends radius and centre as bit patterns, for sub-meshes, levels and greebles alike.
    const auto sphere = [&view](const SubMesh* sub) {
        float r = 0;
        vector3 c;
        sub->getBoundingSphere(&r, &c);
        const float values[4] = {r, c.x, c.y, c.z};
        for (float v : values) {
            uint32_t bits = 0;
            std::memcpy(&bits, &v, 4);
            view += std::to_string(bits) + ",";
        }
    };
    for (int i = 0; i < mesh.numSubMesh(); ++i) {
        const SubMesh* sub = mesh.getSubMesh(i);
        view += sub->name + "@" + sub->parentName + ":";
        sphere(sub);
        // A MultiMesh adds the sphere of each level after its own, so a level that was read
        // differently shows even if the whole mesh's sphere is the same.
        if (auto* multi = dynamic_cast<const MultiMesh*>(sub))
            for (const BasicMesh* level : multi->levels)
                sphere(level);
        view += ";";
    }
    for (int i = 0; i < mesh.numGreebles(); ++i) {
        view += mesh.getGreeble(i)->name + "@" + mesh.getGreeble(i)->parentName + ":";
        sphere(mesh.getGreeble(i));
    }
    float r = 0;
    vector3 c;
    mesh.getBoundingSphere(&r, &c);
    // The whole model's sphere is compared more coarsely than the parts: std::to_string keeps six
    // decimals, and only the radius and x are written.
    view += std::to_string(r) + "," + std::to_string(c.x);
    // Only the lengths of the three shader lists enter the text. Their entries differ by design,
    // null without a device and instances with one, but the counts must agree.
    for (int k = 0; k < 3; ++k)
        view += "|" + std::to_string(mesh.getShaders(StateBlock_Type(k)).size());
    return view;
}

// Reads the same bytes three times, with default hooks, with the real shader hooks and with the
// fakes, and requires one identical SimulationView from all three.
TEST_F(LegacyMeshes, TheFixtureReadsTheSameForTheSimulationWithAndWithoutTheDevice)
{
    const std::vector<uint8_t> bytes = PMXLegacy::WriteModel(PMXLegacy::TwoJointModel());
    const MeshRead bare = ReadModel(bytes);
    ASSERT_NE(bare.mesh, nullptr);
    EXPECT_EQ(bare.result, 0);
    ASSERT_EQ(bare.mesh->numSubMesh(), 2);
    EXPECT_EQ(bare.mesh->getSubMesh(0)->parentName, "Root");
    EXPECT_EQ(bare.mesh->getSubMesh(1)->parentName, "Pod");
    ASSERT_EQ(bare.mesh->numGreebles(), 1);
    // The hull has levels 0 to 2. Level 3 and sub-mesh 2 are each one past the end and must give
    // null instead of a neighbour.
    ASSERT_NE(bare.mesh->getSubMesh(0, 2), nullptr);
    EXPECT_EQ(bare.mesh->getSubMesh(0, 3), nullptr);
    EXPECT_EQ(bare.mesh->getSubMesh(2, 0), nullptr);
    // Without a device every shader keeps its place as a null entry.
    EXPECT_EQ(Names(bare.mesh->getShaders(SBT_Base)), (std::vector<std::string>{"null", "null"}));
    // The real hooks are in place only around this one read, so the bare read before it and the
    // fake one after it don't depend on them.
    MeshShadersInstall();
    const MeshRead device = ReadModel(bytes);
    MeshShadersReset();
    ASSERT_NE(device.mesh, nullptr);
    ASSERT_NE(bare.joints, nullptr);
    EXPECT_EQ(bare.joints->getJoint("Pod")->parent, bare.joints->getRoot());
    // Greebles are recorded on a joint by index: the model's one greeble, index 0, hangs on "Pod".
    EXPECT_EQ(bare.joints->getJoint("Pod")->greebleIndices, (std::vector<int32_t>{0}));
    vector3 pod;
    ASSERT_TRUE(bare.joints->getJointPosition("Pod", pod));
    EXPECT_FLOAT_EQ(pod.x, 0.5f);
    EXPECT_EQ(SimulationView(bare), SimulationView(device));
    // The fakes show what the null entries of the bare read stood for: the same two places now
    // hold "ship" and "matte".
    InstallFakes();
    const MeshRead fakes = ReadModel(bytes);
    EXPECT_EQ(Names(fakes.mesh->getShaders(SBT_Base)), (std::vector<std::string>{"ship", "matte"}));
    EXPECT_EQ(Names(fakes.mesh->getShaders(SBT_Light)), (std::vector<std::string>{"shipLight", "matteLight"}));
    EXPECT_EQ(SimulationView(bare), SimulationView(fakes));
}

// Runs one shader script per row through the loader. Versions 0 and 1000 set values by position,
// version 1001 by name.
TEST_F(LegacyMeshes, ShaderScriptsSetByPositionOrByNameWithTheirAlternatives)
{
    // The two lists hold the expected names of the alternatives; an empty one means that no entry
    // is added at all, which differs from {"null"}, an entry whose shader failed to load.
    struct Case {
        const char* shader;
        uint32_t version;
        std::vector<std::string> params;
        bool alpha;
        std::vector<std::string> additive;
        std::vector<std::string> light;
        std::vector<std::string> values;
        int missing;
    };
    // The rows pin down the name rules. "MATTEALPHA" counts as an alpha shader but gets no
    // alternatives, so the first test ignores letter case and the second doesn't. "megalith"
    // borrows "shipLight", "innateSS" is its own additive alternative, and the unknown "hull" gets
    // neither. "other" is no static variable, yet it is still set by name.
    const Case cases[] = {
        {"ship", 1000, {"a", "b"}, false, {"shipAdditiveLight"}, {"shipLight"}, {"#0", "#1"}, 0},
        {"ship", 0, {"a"}, false, {"shipAdditiveLight"}, {"shipLight"}, {"#0"}, 0},
        {"ship", 1001, {"teamColour"}, false, {"shipAdditiveLight"}, {"shipLight"}, {"teamColour"}, 1},
        {"ship", 1001, {"teamColour", "fogColour", "other"}, false, {"shipAdditiveLight"}, {"shipLight"},
         {"teamColour", "fogColour", "other"}, 0},
        {"MATTEALPHA", 1001, {"fogColour", "teamColour"}, true, {}, {}, {"fogColour", "teamColour"}, 0},
        {"matteAlpha", 1001, {"fogColour", "teamColour"}, true, {"matteAlphaAdditiveLight"}, {"matteAlphaLight"},
         {"fogColour", "teamColour"}, 0},
        {"megalith", 1001, {"fogColour", "teamColour"}, false, {"megalithAdditiveLight"}, {"shipLight"},
         {"fogColour", "teamColour"}, 0},
        {"innateSS", 1001, {"fogColour", "teamColour"}, false, {"innateSS"}, {"innateSSLight"},
         {"fogColour", "teamColour"}, 0},
        {"thruster", 1001, {"fogColour", "teamColour"}, false, {"thrusterAdditiveLight"}, {"null"},
         {"fogColour", "teamColour"}, 0},
        {"hull", 1001, {"fogColour", "teamColour"}, false, {}, {}, {"fogColour", "teamColour"}, 0},
    };
    InstallFakes();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shader) + " " + std::to_string(c.version));
        // Both stores are emptied for each row, so report counts and fakes belong to that row
        // alone. The previous row's mesh has already been released at the end of its iteration.
        MeshLines().clear();
        FakeShaders().clear();
        PMXLegacy::Model model;
        PMXLegacy::Shader shader;
        shader.shader = c.shader;
        shader.version = c.version;
        // The value 1 is arbitrary, since the fakes record only names and positions.
        for (const std::string& name : c.params)
            shader.params.push_back(PMXLegacy::Param::Int(name, 1));
        model.shaders.push_back(shader);
        const MeshRead read = ReadModel(PMXLegacy::WriteModel(model));
        ASSERT_NE(read.mesh, nullptr);
        EXPECT_EQ(read.mesh->hasAlphaShader(), c.alpha);
        ASSERT_EQ(read.mesh->getShaders(SBT_Base).size(), 1u);
        EXPECT_EQ(AsFake(read.mesh->getShaders(SBT_Base)[0])->values, c.values);
        EXPECT_EQ(Names(read.mesh->getShaders(SBT_AdditiveLight)), c.additive);
        EXPECT_EQ(Names(read.mesh->getShaders(SBT_Light)), c.light);
        // The text names the variable, the shader and the file together, so only the "ship" row
        // that leaves out "fogColour" can match it.
        EXPECT_EQ(MeshReports("Missing shader parameter value (fogColour) when parsing shader script (ship) for model "
                              "(fixture.pmx)."),
                  c.missing);
        // MakeFake refuses exactly this alternative, and one report is expected for it in the
        // thruster row and none elsewhere.
        EXPECT_EQ(MeshReports("unable to load thrusterLight"), std::string(c.shader) == "thruster" ? 1 : 0);
    }
}

// Kept outside the fakes because the hook is handed only the shader. It lasts for the whole
// program, so a case sets it to 0 before counting.
int& DeletedShaders()
{
    static int deleted = 0;
    return deleted;
}
void CountDelete(CompoundStateBlockInstance*) { ++DeletedShaders(); }

// Covers both refusals, a name and a value that are too long, mixed with good shaders to show that
// the materials' indices don't shift.
TEST_F(LegacyMeshes, OverlongShaderNamesAndValuesAreRefusedKeepingTheirPlace)
{
    InstallFakes();
    // Starts from the table InstallFakes has just installed, so only the delete hook changes;
    // starting from the defaults would lose the other fakes.
    MeshDeviceHooks hooks = MeshDevice();
    hooks.deleteShader = CountDelete;
    MeshDeviceInstall(hooks);
    PMXLegacy::Model model = PMXLegacy::TwoJointModel();
    PMXLegacy::Shader longName;
    // One character past the limit: 350 is refused, while the 349 of the last added shader is
    // accepted.
    longName.shader = std::string(350, 'n');
    PMXLegacy::Shader longValue;
    longValue.shader = "matte";
    // The shader itself is good and gets created before its 65-byte value is refused, which is why
    // an instance has to be deleted later on.
    longValue.params.push_back(PMXLegacy::Param{std::vector<uint8_t>(65, 1), "teamColour"});
    PMXLegacy::Shader longest;
    longest.shader = std::string(349, 'm');
    // The resulting order is refused, "ship", refused, 349 characters, "matte", so a dropped entry
    // would shift the good ones and fail the comparison below.
    model.shaders = {longName, model.shaders[0], longValue, longest, model.shaders[1]};
    DeletedShaders() = 0;
    const MeshRead read = ReadModel(PMXLegacy::WriteModel(model));
    ASSERT_NE(read.mesh, nullptr);
    // The refused ones stay as null entries, so the materials after them keep their indices; a
    // name of 349 characters is read.
    EXPECT_EQ(Names(read.mesh->getShaders(SBT_Base)),
              (std::vector<std::string>{"null", "ship", "null", std::string(349, 'm'), "matte"}));
    EXPECT_EQ(MeshReports("The shader script of fixture.pmx is refused"), 2);
    // The instance made for the shader whose value was too long is deleted with the refusal.
    EXPECT_EQ(DeletedShaders(), 1);
    // clear() deletes the instances of all three lists as the destructor does.
    read.mesh->clear();
    // One from the refusal, then three base shaders (the null entries don't count), two additive
    // alternatives and two light ones. The 349-character name has no alternatives, so the total is
    // 8.
    EXPECT_EQ(DeletedShaders(), 1 + 3 + 2 + 2);
    EXPECT_TRUE(read.mesh->getShaders(SBT_Base).empty());
    EXPECT_EQ(read.mesh->numSubMesh(), 0);
    // clear() empties the shaders and sub-meshes but keeps the greebles.
    EXPECT_EQ(read.mesh->numGreebles(), 1);
}

// Lays each word out lowest byte first, so 514 becomes 2, 2, 0, 0. The cast to unsigned comes
// before the shift so that -1 gives four 0xFF bytes without shifting a negative number.
std::vector<uint8_t> Words(const std::vector<int32_t>& words)
{
    std::vector<uint8_t> bytes;
    for (int32_t w : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(uint32_t(w) >> (8 * i)));
    return bytes;
}

// A string is stored as its length in a word and then its characters, without a terminator or
// padding: "A" becomes 1, 0, 0, 0, 65. The words follow directly.
std::vector<uint8_t> NamedWords(const std::string& name, const std::vector<int32_t>& words)
{
    std::vector<uint8_t> bytes = Words({int32_t(name.size())});
    bytes.insert(bytes.end(), name.begin(), name.end());
    const std::vector<uint8_t> rest = Words(words);
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

// Adds one outdated chunk at a time to the two-joint model and checks that its own two sub-meshes
// still load.
TEST_F(LegacyMeshes, ObsoleteChunksAndVersionsAreReportedAndTheRestLoads)
{
    // A null report means that nothing is looked for in the debug output. The warned flag concerns
    // the separate warnings text that the loader fills, so a row can expect either kind of
    // message.
    struct Case {
        const char* what;
        PMXLegacy::Raw raw;
        const char* report;
        int subMeshes;
        bool warned;
    };
    // The outdated "MULT" chunks expect three sub-meshes: they are reported but still take a place
    // after the model's own two. The other chunks add none.
    const Case cases[] = {
        {"VMOD", {IFF_ID("VMOD"), 0, {1, 2, 3, 4}}, "VMOD - antiquated model format", 2, false},
        {"GRBD", {IFF_ID("GRBD"), 0, {1, 2}}, nullptr, 2, true},
        {"GRBS", {IFF_ID("GRBS"), 0, {1, 2}}, nullptr, 2, true},
        {"GRBS 5", {IFF_ID("GRBS"), 5, {1, 2}}, nullptr, 2, true},
        {"SHAD", {IFF_ID("SHAD"), 0, {1, 2}}, "disabled as obsolete", 2, false},
        {"MULT 1500", {IFF_ID("MULT"), 1500, NamedWords("Old", {})}, "Old in fixture.pmx is version 1500 and needs to be reexported", 3, false},
        {"MULT 1200", {IFF_ID("MULT"), 1200, [] {
             // The body of this old version is put together by hand: the name "A", the parent
             // "Root", then the words 1 and 0.
             std::vector<uint8_t> b = NamedWords("A", {});
             const std::vector<uint8_t> rest = NamedWords("Root", {1, 0});
             b.insert(b.end(), rest.begin(), rest.end());
             return b;
         }()},
         "obsolete multimesh", 3, false},
    };
    {
        // A level of another version than 1400 is reported and stays empty.
        PMXWrite::ChunkWriter w;
        // Written chunk by chunk because the outdated version belongs to the "BMSH" chunk nested
        // inside a "MULT" of the current version 1400.
        w.beginForm(PMXWrite::Id("QVMD"));
        w.beginNormal(PMXWrite::Id("MULT"), 1400);
        w.string("Old");
        w.string("Root");
        w.i32(1);
        w.beginNormal(PMXWrite::Id("BMSH"), 1300);
        w.i32(0);
        // The groups themselves are valid, so the version number is the one reason left for the
        // level to stay empty.
        PMXLegacy::WriteGroups(w, PMXLegacy::TwoJointModel().multis[0].levels[0]);
        w.end();
        w.end();
        w.end();
        MeshLines().clear();
        const MeshRead read = ReadModel(w.finish());
        ASSERT_NE(read.mesh, nullptr);
        EXPECT_EQ(MeshReports("Unknown basich mesh version (1300)"), 1);
        // The level exists but holds no groups, so code that walks the levels still finds an
        // object there and not null.
        ASSERT_NE(read.mesh->getSubMesh(0, 0), nullptr);
        EXPECT_EQ(read.mesh->getSubMesh(0, 0)->getNumTriGroups(), 0u);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshLines().clear();
        PMXLegacy::Model model = PMXLegacy::TwoJointModel();
        model.raws.push_back(c.raw);
        const MeshRead read = ReadModel(PMXLegacy::WriteModel(model));
        ASSERT_NE(read.mesh, nullptr);
        if (c.report != nullptr) {
            EXPECT_EQ(MeshReports(c.report), 1);
        }
        EXPECT_EQ(read.mesh->numSubMesh(), c.subMeshes);
        // npos means the text was not found, so this compares "a warning was given" with the row's
        // flag in both directions.
        EXPECT_EQ(read.warnings.find("needs to be re-exported") != std::string::npos, c.warned);
    }
}

// Three levels, one coloured group, one textured group, and both in that order, are read back to
// check the colour bytes, the texture sets and the component masks.
TEST_F(LegacyMeshes, BasicMeshesReadColourWordsSetsAndMasks)
{
    PMXLegacy::Model model;
    PMXLegacy::Multi multi{"M", "", {}, 1400};
    PMXLegacy::Group coloured;
    coloured.flags = 0x7;
    PMXLegacy::Vertex v;
    // The file's byte order is the reverse of the floats' order: the last byte, 0x80, becomes the
    // first value, 128/255.
    v.colour = {0x10, 0x20, 0x40, 0x80};  // alpha, blue, green, red
    coloured.vertices = {v};
    // One vertex used three times is a degenerate triangle, but all its indices are in range, so
    // it is enough for the reader.
    coloured.indices = {0, 0, 0};
    PMXLegacy::Group textured = coloured;
    textured.flags = 0xF;
    textured.vertices[0].uv = {0.25f, 0.75f};
    // The third level puts the coloured group last, which shows whether the first or the last
    // group sets the mask.
    multi.levels = {{coloured}, {textured}, {textured, coloured}};
    model.multis.push_back(multi);
    const MeshRead read = ReadModel(PMXLegacy::WriteModel(model));
    ASSERT_NE(read.mesh, nullptr);
    const BasicMesh* first = read.mesh->getSubMesh(0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->groups.size(), 1u);
    ASSERT_EQ(first->groups[0].vertices.size(), 1u);
    const float* c = &first->groups[0].vertices[0].values[kFatColour];
    EXPECT_FLOAT_EQ(c[0], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(c[1], 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(c[2], 32.0f / 255.0f);
    EXPECT_FLOAT_EQ(c[3], 16.0f / 255.0f);
    EXPECT_EQ(first->getVertexCompMask(), 0x77u);
    const BasicMesh* second = read.mesh->getSubMesh(0, 1);
    // Only one coordinate pair was written. The loop expects sets 1 to 3 to repeat it, so a shader
    // that reads a later set still finds coordinates.
    const float* uv = &second->groups[0].vertices[0].values[kFatUV];
    for (int set = 1; set < 4; ++set) {
        EXPECT_EQ(uv[2 * set], 0.25f);
        EXPECT_EQ(uv[2 * set + 1], 0.75f);
    }
    // A textured group drops the colour bit; the last group's flags decide.
    EXPECT_EQ(second->getVertexCompMask(), 0x7Bu);
    // Against 0x7B, the mask 0x77 has bit 0x4 set and bit 0x8 clear. This level ends with the
    // coloured group and so has the same mask as the first level.
    EXPECT_EQ(read.mesh->getSubMesh(0, 2)->getVertexCompMask(), 0x77u);
    // One vertex at the origin: radius 1.
    float r = 0;
    // The centre is optional: a null pointer asks for the radius alone.
    first->getBoundingSphere(&r, nullptr);
    EXPECT_EQ(r, 1.0f);
    BasicMesh* empty = BasicMesh::create();
    empty->optimize();
    // Starts away from the origin, so that the 0 expected below proves the centre was really
    // written for a mesh without groups.
    vector3 centre(5, 5, 5);
    empty->getBoundingSphere(&r, &centre);
    EXPECT_EQ(r, 1.0f);
    EXPECT_EQ(centre.x, 0.0f);
    empty->release();
}

// Each row breaks one number in otherwise good data. The part that holds it must be dropped and
// reported, while the parts around it stay.
TEST_F(LegacyMeshes, BadChunksAreRefusedNamingTheFile)
{
    // Returns a fresh one-triangle progressive mesh that is valid. The last row uses it unbroken,
    // which shows that the other refusals come from the changed number.
    const auto vary = [] {
        PMXLegacy::Vary v;
        v.name = "V";
        v.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        v.wedges.resize(3);
        for (int i = 0; i < 3; ++i)
            v.wedges[size_t(i)].position = i;
        v.faces = {{0, {0, 1, 2}}};
        v.collapses = {{{0, 0, 0, 0}}};
        return v;
    };
    struct Case {
        const char* what;
        PMXLegacy::Model model;
        int subMeshes;
    };
    std::vector<Case> cases;
    {
        PMXLegacy::Model m = PMXLegacy::TwoJointModel();
        // The highest valid index is one below the vertex count, so this is the smallest value
        // that must be refused. Only the second sub-mesh is lost, which leaves one.
        m.multis[1].levels[0][0].indices[2] = 4;
        cases.push_back({"an index at the vertex count", m, 1});
    }
    {
        PMXLegacy::Model m;
        PMXLegacy::Vary v = vary();
        // Three wedges have the indices 0 to 2, so 3 is the first one outside.
        v.faces[0].wedges[1] = 3;
        m.varies.push_back(v);
        cases.push_back({"a wedge beyond the wedges", m, 0});
    }
    {
        PMXLegacy::Model m;
        PMXLegacy::Vary v = vary();
        // There is a single face, index 0, so a fix-up aimed at face 1 would write past the faces
        // if it were accepted.
        v.collapses[0][0].target = 1;
        m.varies.push_back(v);
        cases.push_back({"a fix-up beyond the faces", m, 0});
    }
    {
        PMXLegacy::Model m;
        PMXLegacy::Vary v = vary();
        // A target packs the corner above bit 28 and the face below it. This one is face 0, which
        // exists, with corner 3, while a triangle has corners 0 to 2.
        v.collapses[0][0].target = 3 << 28;
        m.varies.push_back(v);
        cases.push_back({"a corner above 2", m, 0});
    }
    {
        PMXLegacy::Model m;
        PMXLegacy::Vary v = vary();
        v.uvSets = 5;
        m.varies.push_back(v);
        cases.push_back({"five texture sets", m, 0});
    }
    {
        PMXLegacy::Model m;
        m.varies.push_back(vary());
        cases.push_back({"a good progressive mesh", m, 1});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshLines().clear();
        const MeshRead read = ReadModel(PMXLegacy::WriteModel(c.model));
        ASSERT_NE(read.mesh, nullptr);
        EXPECT_EQ(read.mesh->numSubMesh(), c.subMeshes);
        // The file must be named in a report exactly when something was refused; the good row must
        // stay silent.
        EXPECT_EQ(MeshReports("fixture.pmx") > 0, std::string(c.what) != "a good progressive mesh");
    }
    {
        // A group whose flags store nothing still takes a byte a vertex against the chunk's size.
        PMXLegacy::Model m;
        PMXLegacy::Multi multi{"Empty", "", {{PMXLegacy::Group{0, 0, {}, {}}}}, 1400};
        m.multis.push_back(multi);
        std::vector<uint8_t> bytes = PMXLegacy::WriteModel(m);
        // The group: flags 0, vertex count 0, one primitive group of triangles. The count becomes
        // 2^31 - 1, which no allocation could hold.
        const std::vector<uint8_t> group = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 2, 0, 0};
        const auto found = std::search(bytes.begin(), bytes.end(), group.begin(), group.end());
        // Stops here if the writer's layout has changed; otherwise the edit below would run past
        // the end of the buffer.
        ASSERT_NE(found, bytes.end());
        // Skips the four flag bytes and so lands on the vertex count.
        const size_t at = size_t(found - bytes.begin()) + 4;
        // Lowest byte first, FF FF FF 7F reads as 2147483647.
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = i == 3 ? 0x7F : 0xFF;
        MeshLines().clear();
        const MeshRead read = ReadModel(bytes);
        ASSERT_NE(read.mesh, nullptr);
        // Had the count been accepted, the read would have tried to reserve room for all those
        // vertices; the mesh has to be dropped before that.
        EXPECT_EQ(read.mesh->numSubMesh(), 0);
        EXPECT_GT(MeshReports("fixture.pmx"), 0);
    }
    {
        // A level's chunk left at the model's level after a refused multi-mesh is passed over.
        PMXWrite::ChunkWriter w;
        w.beginForm(PMXWrite::Id("QVMD"));
        PMXLegacy::Multi bad = PMXLegacy::TwoJointModel().multis[1];
        // Index 9 lies outside the pod's four vertices, so this multi-mesh is refused and the
        // level chunk after it has nothing to belong to.
        bad.levels[0][0].indices[0] = 9;
        PMXLegacy::WriteMulti(w, bad);
        w.beginNormal(PMXWrite::Id("BMSH"), 1400);
        w.i32(0);
        PMXLegacy::WriteGroups(w, PMXLegacy::TwoJointModel().multis[0].levels[0]);
        w.end();
        w.end();
        const MeshRead read = ReadModel(w.finish());
        ASSERT_NE(read.mesh, nullptr);
        EXPECT_EQ(read.mesh->numSubMesh(), 0);
    }
    // A file cut short ends the mesh with what came before, reported.
    std::vector<uint8_t> bytes = PMXLegacy::WriteModel(PMXLegacy::TwoJointModel());
    // Half the file, a cut three bytes before the end, and 20 bytes, which is barely more than the
    // headers. ReadModel has to come back from each of them.
    for (size_t cut : {bytes.size() / 2, bytes.size() - 3, size_t(20)}) {
        MeshLines().clear();
        std::vector<uint8_t> shorter(bytes.begin(), bytes.begin() + long(cut));
        const MeshRead read = ReadModel(shorter);
        // An early cut may leave no mesh at all, and that is accepted. If there is one, it can't
        // have more than the full model's two sub-meshes.
        if (read.mesh != nullptr) {
            EXPECT_LE(read.mesh->numSubMesh(), 2);
        }
    }
}

// Loads the same textured model with and without the quick-load flag; skipping the texture must
// cost nothing but the texture.
TEST_F(LegacyMeshes, QuickLoadSkipsTexturesAndTheirVariablesResolveToNull)
{
    PMXLegacy::Model model = PMXLegacy::TwoJointModel();
    model.raws.push_back({IFF_ID("LMIP"), 0, NamedWords("skin", {0})});
    const MeshRead textured = ReadModel(PMXLegacy::WriteModel(model));
    EXPECT_EQ(textured.mesh->numTextures(), 1);
    // Looked up by name, a texture gives its index, here 0; looked up by index, as further down,
    // it gives the texture or null.
    EXPECT_EQ(textured.mesh->findTexture("skin"), 0);
    // TearDown switches this off again, also when the case stops early.
    gQuickLoad_SkipIffHandleLMIP = true;
    const MeshRead quick = ReadModel(PMXLegacy::WriteModel(model));
    EXPECT_EQ(quick.mesh->numTextures(), 0);
    EXPECT_EQ(quick.mesh->findTexture(0), nullptr);
    EXPECT_EQ(quick.mesh->numSubMesh(), 2);
}

// A progressive mesh of `collapses` collapses that each hide the last face still shown.
VaryMesh* Ladder(int faces, int collapses)
{
    VaryMesh* mesh = VaryMesh::create();
    // Neighbouring faces share wedges: face f uses f, f + 1 and f + 2, so 120 faces need 122
    // wedges.
    mesh->alloc(uint32_t(faces) + 2, uint32_t(faces), uint32_t(collapses));
    for (int i = 0; i < faces + 2; ++i)
        mesh->wedges[size_t(i)].position[0] = float(i);
    for (int f = 0; f < faces; ++f)
        mesh->faces[size_t(f)] = VaryMesh::Face{0, {f, f + 1, f + 2}, {0, 0, 0}, false};
    // Collapse c aims its one fix-up at face faces - 1 - c. With 120 faces, collapse 0 hides face
    // 119 and collapse 99 hides face 20, so the faces shown are a run from 0 upwards.
    for (int c = 0; c < collapses; ++c)
        mesh->collapses[size_t(c)].fixups.push_back({0, (faces - 1 - c) % faces, 0, 0});
    mesh->optimize();
    return mesh;
}

// Walks the detail through a tiny change, both ends, more steps than the cache holds and the lock
// types that build no list.
TEST_F(LegacyMeshes, ProgressiveMeshesStepTheirDetailAndCacheTenLists)
{
    VaryMesh* mesh = Ladder(120, 101);
    mesh->adjustDetail(0.5f, 1);
    // The clock is shared by all progressive meshes, so it is compared with its value just before
    // and not with a fixed number.
    const uint32_t time = VaryMesh::s_time;
    const int32_t level = mesh->level;
    // Too small a change to reach another level, so the call must leave the clock and the level as
    // they were.
    mesh->adjustDetail(0.5004f, 1);
    EXPECT_EQ(VaryMesh::s_time, time);
    EXPECT_EQ(mesh->level, level);
    mesh->adjustDetail(1.0f, 1);
    EXPECT_EQ(mesh->level, 101);
    EXPECT_EQ(mesh->collapseIndex, 0);
    EXPECT_EQ(mesh->visibleFaces, 120);
    mesh->adjustDetail(0.0f, 1);
    // Full reduction keeps back the last of the 101 collapses. 100 are applied, each hiding one
    // face, so 120 - 100 = 20 remain.
    EXPECT_EQ(mesh->collapseIndex, 100);
    EXPECT_EQ(mesh->visibleFaces, 20);
    // Drops the lists left by the calls above, so that the count below comes from the twelve steps
    // alone.
    mesh->flushCache();
    for (int step = 0; step < 12; ++step)
        mesh->adjustDetail(float(step) / 64.0f + 0.2f, 2);
    // Twelve different steps were asked for and ten lists are kept.
    ASSERT_EQ(mesh->cache.size(), 10u);
    // The two least recently used (the first two steps) are gone.
    EXPECT_TRUE(mesh->cache.lower_bound(int32_t(std::lround(0.2f * 64))) == mesh->cache.end());
    // In an ordered map, reaching end() means that the kept keys all sort before the one asked
    // for, which says more than that the key is absent. The first two steps round to 13 (12.8) and
    // 14 (13.8).
    EXPECT_TRUE(mesh->cache.lower_bound(int32_t(std::lround((1.0f / 64 + 0.2f) * 64))) == mesh->cache.end());
    // Lock type 0 builds nothing; an unknown one is reported.
    mesh->adjustDetail(0.9f, 0);
    EXPECT_EQ(mesh->currentTriangles, nullptr);
    // With no list to measure, the range covers all the wedges: 120 + 2.
    EXPECT_EQ(mesh->rangeCount, 122);
    mesh->adjustDetail(0.95f, 7);
    EXPECT_EQ(MeshReports("VaryMesh: unknown LockType '7'"), 1);
    EXPECT_EQ(mesh->currentTriangles, nullptr);
    mesh->release();
}

// Checks the layout of the packed triangle list and the wedge range worked out with it.
TEST_F(LegacyMeshes, TriangleListsTakeThePresentFacesOfEachMaterial)
{
    VaryMesh* mesh = VaryMesh::create();
    mesh->alloc(20, 16, 0);
    // Faces 5, 9 and 14 use material 2 and the rest material 0, which leaves material 1 without
    // faces.
    for (int f = 0; f < 16; ++f)
        mesh->faces[size_t(f)] = VaryMesh::Face{f == 5 || f == 9 || f == 14 ? 2 : 0, {f, f + 1, f + 2}, {0, 0, 0}, false};
    mesh->optimize();
    // Set by hand to leave out faces 10 to 15, so face 14 must be missing from material 2's part
    // of the list.
    mesh->visibleFaces = 10;
    const std::vector<int32_t> list = mesh->tri();
    // Material 0's header and faces, material 1 empty, material 2 with faces 5 and 9.
    size_t at = 0;
    std::vector<std::vector<int32_t>> groups;
    // Each part is the material, its index count, the primitive type and then the indices; -1 ends
    // the list. A part is thus 3 + count words long: material 2 with its two faces takes 9.
    while (list[at] != -1) {
        groups.push_back(std::vector<int32_t>(list.begin() + long(at), list.begin() + long(at + 3 + size_t(list[at + 1]))));
        at += 3 + size_t(list[at + 1]);
    }
    ASSERT_EQ(groups.size(), 3u);
    // A material without faces still gets its three-word header, so part n belongs to material n.
    EXPECT_EQ(groups[1], (std::vector<int32_t>{1, 0, 514}));
    EXPECT_EQ(groups[2], (std::vector<int32_t>{2, 6, 514, 5, 6, 7, 9, 10, 11}));
    EXPECT_EQ(mesh->rangeFirst, 0);
    // The highest shown face is 9, with wedges 9 to 11, so the range runs from 0 to 11. The hidden
    // faces don't widen it.
    EXPECT_EQ(mesh->rangeCount, 12);
    mesh->release();

    struct Range {
        std::vector<VaryMesh::Face> faces;
        int32_t first;
        int32_t count;
    };
    // A range need not start at 0: wedges 3 to 5 give first 3 and count 3. With no faces at all
    // the count is 1, not 0.
    const Range ranges[] = {{{{0, {3, 4, 5}, {0, 0, 0}, false}}, 3, 3}, {{}, 0, 1}};
    for (const Range& r : ranges) {
        VaryMesh* one = VaryMesh::create();
        one->alloc(8, uint32_t(r.faces.size()), 0);
        for (size_t f = 0; f < r.faces.size(); ++f)
            one->faces[f] = r.faces[f];
        one->optimize();
        one->tri();
        EXPECT_EQ(one->rangeFirst, r.first);
        EXPECT_EQ(one->rangeCount, r.count);
        one->release();
    }
}

// A block of passes named as given, each with an inverse named "~" + its name.
std::unique_ptr<CompoundStateBlock> Passes(const std::vector<std::string>& names)
{
    auto block = std::make_unique<CompoundStateBlock>();
    block->setName("test");
    for (const std::string& name : names) {
        auto pass = std::make_shared<StateCommandBlock>();
        pass->setName(name.c_str());
        block->appendStateBlock(pass, true);
        auto inverse = std::make_shared<StateCommandBlock>();
        inverse->setName(("~" + name).c_str());
        // Passes and inverses are paired by position, so each inverse is appended in the same
        // round of the loop as its pass.
        block->appendInverseBlock(inverse);
    }
    return block;
}

// Follows one triangle group through MeshGroupRender by the calls it leaves in the recording
// table: first from a vertex array, then from a display list, and last through the batcher's three
// steps.
TEST_F(LegacyMeshes, AGroupsPassesTintTheVertexColourByAlphaAndPassName)
{
    rndTable table = RglKit::MakeTable();
    // The vertex arrays apply, as a device's would.
    table.applyVertexBufferWithMask = [](unsigned int handle, unsigned int mask, int first, int count) -> bool {
        RglKit::Calls().push_back(RglKit::Call{"applyVertexBufferWithMask",
                                               {double(handle), double(mask), double(first), double(count)}});
        return true;
    };
    // Any list number other than 0 will do, as the checks below take 0 to mean that the group has
    // no display list.
    table.genLists = [](int) -> int { return 7; };
    // Core keeps a pointer to this local table, so it must be set back to null before the function
    // ends.
    Core::setTable(&table);
    MeshShadersInstall();
    BasicMesh* mesh = BasicMesh::create();
    mesh->setNumGroups(1);
    mesh->allocateFatVerts(0, 3);
    mesh->groups[0].primitiveGroups.push_back({514, {0, 1, 2}});
    mesh->optimize();
    ASSERT_NE(mesh->groups[0].vertexArray, nullptr);
    // optimize() moves the vertices into the vertex array and empties the group's own copy.
    EXPECT_TRUE(mesh->groups[0].vertices.empty());
    struct Case {
        float alpha;
        std::vector<std::vector<double>> colours;
        size_t draws;
    };
    // The alpha expected for the "light" pass at alpha 0.5: 0.5 to the power 5.2 is about 0.027,
    // which gives about 0.973.
    const double lit = 1.0 - std::pow(0.5, 5.2);
    // Each pass is expected to make two colour calls, its tint and a second call after it. A list
    // with one number stands for that second call, whose values aren't compared. At alpha 1 no
    // tint is needed; at 0.002 nothing is drawn.
    const Case cases[] = {
        {1.0f, {}, 3},
        {0.5f, {{1, 1, 1, lit}, {0}, {0, 0, 0, 0.5}, {0}, {1, 1, 1, 0.5}, {0}}, 3},
        {0.002f, {}, 0},
    };
    // The names matter, because the tint is chosen by them: "light" gets the raised alpha,
    // "shadowSM" black, and any other name white with the plain alpha.
    const std::unique_ptr<CompoundStateBlock> block = Passes({"light", "shadowSM", "other"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        RglKit::ResetAnswers();
        // The mask has all its bits set, so alpha alone decides what is drawn here.
        MeshGroupRender(*mesh, 0, *block, 0xFFFFFFFFu, c.alpha, nullptr);
        const auto draws = RglKit::CallsOf("renderIndexedVertexArray");
        ASSERT_EQ(draws.size(), c.draws);
        for (const auto& draw : draws)
            EXPECT_EQ(draw[1], -3.0);
        const auto colours = RglKit::CallsOf("setVertexColour");
        ASSERT_EQ(colours.size(), c.colours.size());
        for (size_t i = 0; i < colours.size(); ++i)
            if (c.colours[i].size() == 4) {
                for (size_t k = 0; k < 4; ++k)
                    EXPECT_NEAR(colours[i][k], c.colours[i][k], 1e-5);
            }
    }
    // A pass left out of the mask is not drawn.
    RglKit::ResetAnswers();
    // 0x5 is binary 101: passes 0 and 2 are drawn and pass 1, "shadowSM", is left out.
    MeshGroupRender(*mesh, 0, *block, 0x5u, 1.0f, nullptr);
    EXPECT_EQ(RglKit::CallsOf("renderIndexedVertexArray").size(), 2u);
    // Without vertex buffer objects the group becomes a display list and lets its data go.
    RglKit::ResetAnswers();
    mesh->createDisplayLists();
    const int32_t list = mesh->groups[0].displayList;
    EXPECT_NE(list, 0);
    EXPECT_EQ(mesh->groups[0].vertexArray, nullptr);
    // The primitive group's entry stays and only its indices are dropped; the list now holds the
    // geometry.
    EXPECT_TRUE(mesh->groups[0].primitiveGroups[0].indices.empty());
    RglKit::ResetAnswers();
    // One pass drawn from a list means a single callList.
    MeshGroupRender(*mesh, 0, *block, 0x1u, 1.0f, nullptr);
    EXPECT_EQ(RglKit::CallsOf("callList").size(), 1u);
    mesh->release();

    // The driver script's switch: without vertex buffer objects the finished model's groups become
    // display lists; with them (-noVBO or not) they keep their arrays.
    for (bool vbo : {true, false}) {
        SCOPED_TRACE(vbo ? "buffer objects" : "no buffer objects");
        RglKit::ResetAnswers();
        if (!vbo)
            RglKit::MissingCaps() = {uint32_t(eCanVertexBufferObject)};
        // The model reader itself makes this choice through the shader hooks installed above; the
        // case doesn't call createDisplayLists().
        const MeshRead read = ReadModel(PMXLegacy::WriteModel(PMXLegacy::TwoJointModel()));
        const BasicMesh::TriGroup& group = read.mesh->getSubMesh(0, 2)->groups[0];
        EXPECT_EQ(group.displayList != 0, !vbo);
        EXPECT_EQ(group.vertexArray == nullptr, !vbo);
        // Greebles are stored apart from the sub-meshes, so their conversion is checked
        // separately.
        EXPECT_EQ(read.mesh->getGreeble(0) != nullptr && static_cast<BasicMesh*>(read.mesh->getGreeble(0))
                                                                 ->groups[0].displayList != 0,
                  !vbo);
    }
    RglKit::ResetAnswers();

    // The batcher's three: apply, draw and unapply a group of its array.
    BasicMesh* batched = BasicMesh::create();
    batched->setNumGroups(1);
    batched->allocateFatVerts(0, 3);
    batched->groups[0].primitiveGroups.push_back({514, {0, 1, 2}});
    batched->optimize();
    RglKit::ResetAnswers();
    BasicMesh::TriGroup& group = batched->getTriGroup(0);
    // The order is fixed: apply the array, draw, unapply. The ASSERT stops the case before it
    // draws from an array that was not applied.
    ASSERT_TRUE(group.apply());
    group.doRenderSimple();
    group.unapply();
    EXPECT_EQ(RglKit::CallsOf("applyVertexBufferWithMask").size(), 1u);
    EXPECT_EQ(RglKit::CallsOf("renderIndexedVertexArray").size(), 1u);
    EXPECT_EQ(RglKit::CallsOf("unapplyVertexBuffer").size(), 1u);
    batched->release();

    // The hooks and the table pointer are global, and the table is a local of this function, so
    // both are withdrawn here.
    MeshShadersReset();
    Core::setTable(nullptr);
}

// Parses two passes with different state, draws one group with them and compares the order of the
// calls.
TEST_F(LegacyMeshes, EachPassIsFollowedByItsInverseBlock)
{
    rndTable table = RglKit::MakeTable();
    table.applyVertexBufferWithMask = [](unsigned int, unsigned int, int, int) -> bool { return true; };
    Core::setTable(&table);
    ASSERT_TRUE(StateBlockManager::startup());
    StateBlockManager::i()->attachGL(&table);
    // The parser is steered by globals: the name to look for, a flag asking for a compound block,
    // and a slot for the result. The slot is emptied first, so that a non-null value afterwards
    // comes from this text.
    g_searchBlockName = "c";
    g_loadCompound = true;
    g_loadCompBlock = nullptr;
    parseStateText("simple light () { lineWidth 3.0 }\nsimple other () { pointSize 5.0 }\n"
                   "compound c () { addPass light addPass other }",
                   "passes.st");
    g_loadCompound = false;
    g_searchBlockName = nullptr;
    // The unique_ptr takes over the parsed block, and the global is cleared so that no second
    // owner is left behind.
    std::unique_ptr<CompoundStateBlock> block(g_loadCompBlock);
    g_loadCompBlock = nullptr;
    ASSERT_NE(block, nullptr);
    // One inverse is made for each pass, in the passes' order, because the two are matched by
    // position when drawing.
    for (int pass = 0; pass < block->getNumBlocksOwn(); ++pass)
        block->appendInverseBlock(StateBlockManager::i()->createInverseBlock(block->getOwnBlock(pass).get()));
    BasicMesh* mesh = BasicMesh::create();
    mesh->setNumGroups(1);
    mesh->allocateFatVerts(0, 3);
    mesh->groups[0].primitiveGroups.push_back({514, {0, 1, 2}});
    mesh->optimize();
    RglKit::ResetAnswers();
    MeshGroupRender(*mesh, 0, *block, 0x3u, 1.0f, nullptr);
    std::vector<std::string> order;
    // Keeps only the two state calls and the draw. Other recorded calls are left out, so the
    // comparison doesn't depend on how the vertex array is applied.
    for (const RglKit::Call& call : RglKit::Calls())
        if (call.slot == "setLineWidth" || call.slot == "setPointSize" || call.slot == "renderIndexedVertexArray")
            order.push_back(call.slot + (call.slot == "renderIndexedVertexArray" ? "" : " " + std::to_string(int(call.args[0]))));
    // Each pass: its state, the geometry, then its inverse back to the renderer's defaults.
    EXPECT_EQ(order, (std::vector<std::string>{"setLineWidth 3", "renderIndexedVertexArray", "setLineWidth 1",
                                               "setPointSize 5", "renderIndexedVertexArray", "setPointSize 1"}));
    mesh->release();
    // The passes belong to the state block system, so the block is let go before its manager is
    // shut down.
    block.reset();
    StateBlockManager::shutdown();
    Core::setTable(nullptr);
}

// The hook below is handed only a shader, so it needs a global to find the case's block. The
// pointer doesn't own the block.
CompoundStateBlock*& OnePassBlock()
{
    static CompoundStateBlock* block = nullptr;
    return block;
}
// Ignores the shader: whichever is asked about, the answer is the case's single pass.
CompoundStateBlock* TheOnePassBlock(const CompoundStateBlockInstance*) { return OnePassBlock(); }
StateVariableInstance* NoTestValues(const CompoundStateBlockInstance*) { return nullptr; }

// Draws the same progressive mesh with two-sided lighting off and on. The detail is raised to full
// in both runs, but only the first one draws.
TEST_F(LegacyMeshes, AProgressiveMeshDrawsAtFullDetailAndNothingWithTwoSidedLighting)
{
    rndTable table = RglKit::MakeTable();
    table.applyVertexBufferWithMask = [](unsigned int, unsigned int, int, int) -> bool { return true; };
    Core::setTable(&table);
    auto block = std::make_unique<CompoundStateBlock>();
    auto pass = std::make_shared<StateCommandBlock>();
    pass->setName("base");
    block->appendStateBlock(pass, true);
    // The inverse does nothing but keeps the pairing of passes and inverses complete.
    block->appendInverseBlock(std::make_shared<StateCommandBlock>());
    // Must point at the block before the first draw. It is set back to null at the end, because
    // the block is destroyed with this function.
    OnePassBlock() = block.get();
    PMXLegacy::Model model;
    model.shaders.push_back(PMXLegacy::Shader{"matte", {}, 1001});
    PMXLegacy::Vary vary;
    vary.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        vary.wedges.emplace_back();
        vary.wedges.back().position = i;
    }
    vary.faces = {{0, {0, 1, 2}}, {0, {0, 2, 3}}};
    // The first collapse hides face 1 and the second changes nothing. Detail 0 holds back the last
    // one, so the first is applied and one face of two remains.
    vary.collapses = {{{0, 1, 0, 0}}, {}};
    model.varies.push_back(vary);
    for (bool twoSided : {false, true}) {
        SCOPED_TRACE(twoSided);
        table.getTwoSidedLighting = twoSided ? []() -> bool { return true; } : []() -> bool { return false; };
        MeshShadersInstall();
        // Keeps the real drawing hooks and puts fakes in place of those that make, copy, fill and
        // delete shaders, so the mesh's own render path runs without shader data.
        MeshDeviceHooks hooks = MeshDevice();
        hooks.newShader = MakeFake;
        hooks.copyShader = FakeCopy;
        hooks.deleteShader = FakeDelete;
        hooks.staticVariables = FakeStatics;
        hooks.shaderBlock = TheOnePassBlock;
        hooks.shaderValues = NoTestValues;
        hooks.resolveTextures = [](CompoundStateBlockInstance*, const ParentMesh&) {};
        MeshDeviceInstall(hooks);
        const MeshRead read = ReadModel(PMXLegacy::WriteModel(model));
        auto* fan = dynamic_cast<VaryMesh*>(read.mesh->getSubMesh(0));
        ASSERT_NE(fan, nullptr);
        MeshInstance* instance = MeshInstance::create();
        instance->attachMesh(read.mesh.get());
        // Lowered on purpose, so that the full count after render() shows that drawing raised it
        // again.
        fan->adjustDetail(0.0f, 2);
        EXPECT_EQ(fan->visibleFaces, 1);
        RglKit::ResetAnswers();
        fan->render(instance, 2, 0, 1.0f, 1.0f);
        EXPECT_EQ(fan->visibleFaces, 2) << "drawn at full detail";
        const auto draws = RglKit::CallsOf("renderIndexedVertexArray");
        ASSERT_EQ(draws.size(), twoSided ? 0u : 1u);
        if (!twoSided) {
            // Two faces of three indices each; the reduced mesh would have given 3.
            EXPECT_EQ(draws[0][1], 6.0);
        }
        instance->release();
    }
    OnePassBlock() = nullptr;
    MeshShadersReset();
    Core::setTable(nullptr);
}

// Records what a hierarchy hands it: the mesh by the label the case gave it, the level, alpha and
// the greeble flag.
class RecordingProxy : public MeshRenderProxy {
public:
    // Keeps a reference, so the mesh must outlive the proxy.
    explicit RecordingProxy(const ParentMesh& mesh) : m_mesh(mesh) {}
    void Render(SubMesh* mesh, const matrix4&, const MeshInstance*, uint32_t lod, float alpha, const vector4&,
                bool greeble) override
    {
        // Stays "?" if the hierarchy hands over a mesh that the model doesn't list, which then
        // shows up in the comparison.
        std::string label = "?";
        // Finds the mesh by address, trying up to three levels of each sub-mesh. The label thus
        // shows which level was really handed over, independently of the level number passed
        // along.
        for (int i = 0; i < m_mesh.numSubMesh(); ++i)
            for (uint32_t level = 0; level < 3; ++level)
                if (m_mesh.getSubMesh(i, level) == mesh)
                    label = m_mesh.getSubMesh(i)->name + "." + std::to_string(level);
        if (greeble)
            label = mesh->name;
        // The alpha is cut to four characters, so 1.000000 becomes "1.00"; further digits are
        // dropped, not rounded.
        handed.push_back(std::string(greeble ? "greeble " : "mesh ") + label + " " + std::to_string(lod) + " " +
                         std::to_string(alpha).substr(0, 4));
    }
    std::vector<std::string> handed;

private:
    const ParentMesh& m_mesh;
};

// Builds a tree by hand to test the lookups, then hangs a model on it and records what render()
// passes to the proxy.
TEST_F(LegacyMeshes, HierarchiesLookUpDepthFirstAndHandTheirMeshesByFlagsAndAlphas)
{
    HierarchyStatic tree;
    const HierarchyTransform still;
    HierarchyJoint* root = tree.createChild("Root", "", still);
    HierarchyJoint* pod = tree.createChild("Pod", "Root", still);
    HierarchyJoint* side = tree.createChild("Side", "Root", still);
    // The two joints named "Tip" are created in the opposite order to that of the search, so a
    // lookup by order of creation would give the wrong one.
    HierarchyJoint* late = tree.createChild("Tip", "Side", still);
    HierarchyJoint* early = tree.createChild("Tip", "Pod", still);
    // A null parent name leaves the joint outside the tree: it is counted in getJoints() but
    // getJoint() doesn't find it. An empty name made "Root" the root above.
    HierarchyJoint* stray = tree.createChild("Stray", nullptr, still);
    EXPECT_EQ(tree.getRoot(), root);
    // Created later, but met first depth first: Root, Pod, Tip (on Pod), Side, Tip (on Side).
    EXPECT_EQ(tree.getJoint("Tip"), early);
    EXPECT_NE(tree.getJoint("Tip"), late);
    EXPECT_EQ(tree.getJoint("tip"), nullptr);
    EXPECT_EQ(tree.getJoint("Stray"), nullptr);
    EXPECT_EQ(stray->parent, nullptr);
    EXPECT_EQ(tree.getJoints().size(), 6u);
    EXPECT_EQ(side->parent, root);
    EXPECT_FALSE(tree.attachChildToParent(stray, "Nowhere"));
    // Filled with 9s to show that a failed lookup leaves the caller's vector alone.
    vector3 position(9, 9, 9);
    EXPECT_FALSE(tree.getJointPosition("Nowhere", position));
    EXPECT_EQ(position.x, 9.0f);

    PMXLegacy::Model model = PMXLegacy::TwoJointModel();
    model.multis[1].parent = "";  // an empty parent name hangs on the root
    const MeshRead read = ReadModel(PMXLegacy::WriteModel(model));
    ASSERT_NE(read.mesh, nullptr);
    tree.setParentMesh(read.mesh.get());
    // The second sub-mesh would hang on "Pod" by its own parent name; with the name emptied, both
    // indices land on the root.
    EXPECT_EQ(root->meshIndices, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(pod->greebleIndices, (std::vector<int32_t>{0}));

    // In the flags, 1 asks for the meshes and 2 for the greebles, so 3 asks for both. The greebles
    // also depend on their own alpha and on the global switch.
    struct Case {
        float alpha;
        float greebleAlpha;
        int flags;
        bool greeblesShown;
        std::vector<std::string> handed;
    };
    // Mesh alpha 0 hands over nothing, not even a greeble with alpha 1, while greeble alpha 0
    // drops the greebles alone.
    const Case cases[] = {
        // The pod has one level: at level 1 only the hull's is handed.
        {1.0f, 0.5f, 3, true, {"mesh Hull.1 1 1.00", "greeble PodGreeble 1 0.50"}},
        {1.0f, 0.5f, 1, true, {"mesh Hull.1 1 1.00"}},
        {1.0f, 0.5f, 2, true, {"greeble PodGreeble 1 0.50"}},
        {1.0f, 0.0f, 3, true, {"mesh Hull.1 1 1.00"}},
        {0.0f, 1.0f, 3, true, {}},
        {0.5f, 1.0f, 3, false, {"mesh Hull.1 1 0.50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.alpha) + " " + std::to_string(c.greebleAlpha) + " " + std::to_string(c.flags));
        g_renderGreebles = c.greeblesShown ? 1 : 0;
        RecordingProxy proxy(*read.mesh);
        tree.render(nullptr, matrix4::ident, proxy, nullptr, 1, c.alpha, c.greebleAlpha, vector4(1, 1, 1, 1), c.flags);
        EXPECT_EQ(proxy.handed, c.handed);
    }
    // The switch is global, so it goes back to 1 here; later cases would otherwise lose their
    // greebles.
    g_renderGreebles = 1;
    RecordingProxy proxy(*read.mesh);
    // Level 0 exists in both sub-meshes, so the pod, which was passed over at level 1, is now
    // handed too.
    tree.render(nullptr, matrix4::ident, proxy, nullptr, 0, 1.0f, 0.0f, vector4(1, 1, 1, 1), 1);
    EXPECT_EQ(proxy.handed, (std::vector<std::string>{"mesh Hull.0 0 1.00", "mesh Pod.0 0 1.00"}));
}

// Checks the exact text, the names for indices outside the tables and the cut at the end of a
// small buffer.
TEST_F(LegacyMeshes, TheLevelOfDetailStateWritesItsDebugText)
{
    struct Case {
        int32_t zone;
        int32_t state;
        const char* text;
    };
    // Zone 3 and state 2 still have names. Zone 4 and state -1 lie outside the tables on either
    // side and must print "(null)" instead of reading beyond them.
    const Case cases[] = {
        {0, 0, "Zone = Z_Min, State = S_Stable, minAccum = 1.5, maxAccum = 4"},
        {3, 2, "Zone = Z_Max, State = S_IncreasingGeometry, minAccum = 1.5, maxAccum = 4"},
        {4, -1, "Zone = (null), State = (null), minAccum = 1.5, maxAccum = 4"},
    };
    for (const Case& c : cases) {
        AutoLODState lod;
        lod.zone = c.zone;
        lod.state = c.state;
        // The text shows accumulators 0 and 3 as the minimum and maximum; different values make a
        // swap visible.
        lod.accumulators[0] = 1.5f;
        lod.accumulators[3] = 4.0f;
        char buffer[128];
        lod.GetDebugString(buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.text);
    }
    AutoLODState lod;
    // Eight bytes hold seven characters and the terminator, so the text must end after "Zone = ".
    char small[8];
    lod.GetDebugString(small, sizeof small);
    EXPECT_STREQ(small, "Zone = ");
}

// A variable every fake shader holds in its first row.
int FirstRowVariable(const StateVariableInstance*, uint32_t key) { return key == 77 ? 0 : -1; }
// Passes the shader's own address off as its values, so that FakeWrite can turn it back and tell
// which shader was written to.
StateVariableInstance* FakeValues(const CompoundStateBlockInstance* shader)
{
    return reinterpret_cast<StateVariableInstance*>(const_cast<CompoundStateBlockInstance*>(shader));
}
std::vector<std::string>& Written()
{
    static std::vector<std::string> written;
    return written;
}
// Works only together with FakeValues, since it treats the values pointer as a FakeShader.
// "ship#0" means that position 0 of "ship" was written.
void FakeWrite(StateVariableInstance* values, int position, const void*)
{
    Written().push_back(reinterpret_cast<FakeShader*>(values)->name + "#" + std::to_string(position));
}

// Checks that an instance gets its own copies of the shaders, and that one cached variable reaches
// all of them in a single update.
TEST_F(LegacyMeshes, MeshInstancesCopyTheListsAndCacheVariablesFromTheFirstRow)
{
    InstallFakes();
    MeshDeviceHooks hooks = MeshDevice();
    hooks.copyShader = FakeCopy;
    hooks.shaderValues = FakeValues;
    hooks.findVariable = FirstRowVariable;
    hooks.setVariableData = FakeWrite;
    MeshDeviceInstall(hooks);
    PMXLegacy::Model model = PMXLegacy::TwoJointModel();
    // Loads as a null shader, so the lists contain a gap that the copying and the caching both
    // have to pass over.
    model.shaders.push_back(PMXLegacy::Shader{"none", {}, 1000});
    const MeshRead read = ReadModel(PMXLegacy::WriteModel(model));
    MeshInstance* instance = MeshInstance::create();
    instance->attachMesh(read.mesh.get());
    // The gap is copied too, so the material indices stay valid. The light list has only two
    // entries, because a null base shader gets no alternatives.
    EXPECT_EQ(Names(instance->getShaders(0)), (std::vector<std::string>{"ship", "matte", "null"}));
    EXPECT_EQ(Names(instance->getShaders(2)), (std::vector<std::string>{"shipLight", "matteLight"}));
    // A different address shows that the instance doesn't share the mesh's shader, so setting a
    // variable on it leaves the mesh alone.
    EXPECT_NE(instance->getShaders(0)[0], read.mesh->getShaders(SBT_Base)[0]);
    EXPECT_FALSE(instance->activateBlock(2, "light", true));
    // Key 77 is known to the fakes, so it is the slot number 4 that gets refused.
    EXPECT_FALSE(instance->initCacheVariable(4, 77));
    ASSERT_TRUE(instance->initCacheVariable(0, 77));
    // Two non-null shaders in each of the three lists give 2 x 3 = 6 places to write.
    EXPECT_EQ(instance->cacheEntries(0).size(), 6u);
    Written().clear();
    const float value[4] = {1, 2, 3, 4};
    instance->updateCacheVariable(0, value);
    // One write for each cached place, list by list: base, additive light, light.
    EXPECT_EQ(Written(), (std::vector<std::string>{"ship#0", "matte#0", "shipAdditiveLight#0", "matteAdditiveLight#0",
                                                   "shipLight#0", "matteLight#0"}));
    // The slot is usable but the key 5 isn't: FirstRowVariable answers -1, and nothing is cached.
    EXPECT_FALSE(instance->initCacheVariable(1, 5));
    instance->release();
}

// Three corners, the least that makes a triangle. The last one's second texture coordinate, 1, is
// read back later to show that the coordinates survive the file.
std::vector<PMXLegacy::Vertex> SimpleCorners()
{
    std::vector<PMXLegacy::Vertex> corners(3);
    corners[1].position = {1, 0, 0, 1};
    corners[2].position = {0, 1, 0, 1};
    corners[2].uv = {0.5f, 1.0f};
    return corners;
}

// Writes each row to a real file, since simple meshes are loaded by path, and checks both kinds
// and the two ways an index can be out of range.
TEST_F(LegacyMeshes, SimpleMeshesReadLinesOrTrianglesAndRefuseIndicesOutsideTheirVertices)
{
    struct Case {
        const char* what;
        std::vector<int32_t> indices;
        bool loads;
        uint32_t mask;
    };
    // The presence of indices decides the kind, and the component mask changes with it from 1 to
    // 11. The mask of 0 in the refused rows is a filler that isn't compared.
    const Case cases[] = {
        {"lines", {}, true, 1u},
        {"triangles", {0, 1, 2}, true, 11u},
        {"an index at the vertex count", {0, 1, 3}, false, 0u},
        {"a negative index", {0, -1, 2}, false, 0u},
    };
    QvTest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshLines().clear();
        const std::vector<uint8_t> bytes = PMXLegacy::WriteSimpleMesh("marker", SimpleCorners(), c.indices);
        const std::string path = dir / "simple.pmx";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the loader opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        SimpleMesh* mesh = SimpleMesh::loadSimpleMesh(path.c_str());
        EXPECT_EQ(mesh != nullptr, c.loads);
        if (mesh == nullptr) {
            // A refusal must name the file; the loop then moves on, as there is no mesh to look at
            // or release.
            EXPECT_GT(MeshReports("simple.pmx"), 0);
            continue;
        }
        EXPECT_EQ(mesh->name, "marker");
        EXPECT_EQ(mesh->mask, c.mask);
        // 513 is the primitive type for lines and 514 the one for triangles.
        EXPECT_EQ(mesh->primitive(), c.indices.empty() ? 513u : 514u);
        ASSERT_EQ(mesh->getNumFatVertices(), 3);
        EXPECT_EQ(mesh->getFatVertices()[2].values[kFatUV + 1], 1.0f);
        mesh->optimize();
        mesh->release();
    }
    // A file that doesn't exist gives null, just like refused content.
    EXPECT_EQ(SimpleMesh::loadSimpleMesh((dir / "missing.pmx").c_str()), nullptr);
}

}  // namespace
