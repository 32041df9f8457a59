// Command blocks, compound blocks, the state block manager and the per-object value tables, over
// .st files the tests write and a renderer table whose slots record their calls: parameters
// declared and bound, passes merged, values written and re-run, the override, texture resets,
// shader directories chosen from capability sets and options, the cache, inverse blocks, the
// value tables with their texture checksum, and texture references that go with their textures.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/Mathlib/vector4.h"
#include "legacy/Source/Render/Objects/StateBlock/StateCommandBlock.h"
#include "legacy/Source/Render/Objects/StateBlock/StateVariableInstance.h"
#include "tests/Support/TestProgram.h"
#include "tests/legacy/Source/Render/Objects/StateBlock/StateBlockTestKit.h"

namespace {

using namespace StateBlockKit;

// The tests load block text from .st files and then check either the commands a block holds or the
// renderer calls recorded in Calls(). Found returns a raw pointer that the manager owns, so a test
// must not delete it, while Simple and Compound hand the test a smart pointer of its own. The
// compound named in the text has to match `name`. Values take two routes into a pass: setVariable
// on the compound block itself, or a StateVariableInstance table passed to setVariables or
// executeVariables.
class StateBlocks : public StateBlockTest {
protected:
    // Loads the compound block `name` through the manager (which keeps it).
    CompoundStateBlock* Found(const std::string& text, const char* name = "c")
    {
        // Blocks are cached by path, so a second Found with the same name in one test would return
        // the first block and ignore the new text. Tests that need two blocks give them different
        // names.
        Write(std::string(name) + ".st", text);
        return StateBlockManager::i()->findCompoundStateBlock(name);
    }
};

TEST_F(StateBlocks, ParametersAreDeclaredByFirstUseAndBoundIgnoringCase)
{
    // $a is declared twice, so the list starts with a Float row and an Int row, and $A joins the
    // first. $Func is not declared: depthFunc creates row 2 for it, and $FUNC on the next command
    // joins that row, which keeps the first spelling.
    std::shared_ptr<StateCommandBlock> block =
        Simple("simple b (Float $a, Int $a) { alphaRef $A depthFunc $Func alphaFunc $FUNC }");
    ASSERT_NE(block, nullptr);
    const auto& variables = block->variables();
    ASSERT_EQ(variables.size(), 3u);
    EXPECT_EQ(variables[0]->bindings.size(), 1u) << "references bind to the first of two declarations";
    EXPECT_EQ(variables[1]->bindings.size(), 0u);
    EXPECT_EQ(variables[2]->name, "$Func");
    EXPECT_EQ(variables[2]->type, StateVarInt);
    ASSERT_EQ(variables[2]->bindings.size(), 2u);
    // Commands keep the order of the text: 0 is alphaRef, 1 is depthFunc and 2 is alphaFunc.
    EXPECT_EQ(variables[2]->bindings[0].command, block->commands()[1]);
    EXPECT_EQ(variables[2]->bindings[1].command, block->commands()[2]);
    EXPECT_EQ(variables[2]->key, StateBlockManager::i()->getVariableKey("$FUNC"));
}

TEST_F(StateBlocks, PassesMergeTheirParametersFirstPassFirst)
{
    // Within p, the declared $t comes before $x, which exists only through its use. Merging q then
    // finds $X already present as $x and adds a binding to that row, so $y is the only new row: $t
    // 0, $x 1, $y 2.
    CompoundStateBlock* block = Found("simple p (Texture $t) { lineWidth $x texture $t }\n"
                                      "simple q () { pointSize $X lineWidth $y }\n"
                                      "compound c () { addPass p addPass q }");
    ASSERT_NE(block, nullptr);
    const auto& merged = block->variables();
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0]->name, "$t");
    EXPECT_EQ(merged[1]->name, "$x");
    EXPECT_EQ(merged[2]->name, "$y");
    ASSERT_EQ(merged[1]->bindings.size(), 2u);
    EXPECT_EQ(merged[1]->bindings[0].command, block->getBlock(0)->commands()[0]);
    EXPECT_EQ(merged[1]->bindings[1].command, block->getBlock(1)->commands()[0]);
    EXPECT_EQ(block->findVariableIndex("$Y"), 2);
    EXPECT_EQ(block->findVariableIndex("$none"), -1);
    const float width = 3.0f;
    // Row 1 is bound in both passes, so one write must change p's lineWidth and q's pointSize.
    // Index 7 lies past the three rows and is refused with false.
    EXPECT_TRUE(block->setVariable(1, &width));
    EXPECT_FALSE(block->setVariable(7, &width));
    EXPECT_EQ(block->getBlock(0)->commands()[0]->floatAt(0), 3.0f);
    EXPECT_EQ(block->getBlock(1)->commands()[0]->floatAt(0), 3.0f);
}

// The two tests see different things: TestVariable gets the row of the value table, TestCommand
// the command about to be written. Returning false from either one keeps the command from being
// written and run.
struct SkipPointSize : ExecuteVarFilter {
    bool skipSecondValue = false;
    bool TestVariable(const StateVariableInstanceVar& value) override { return !(skipSecondValue && value.index == 1); }
    bool TestCommand(const StateCommand* command) override { return command->floatAt(0) != 9.0f; }
};

TEST_F(StateBlocks, ExecuteVariablesRunsOnlyTheBoundCommandsThroughTheFilters)
{
    // $w becomes row 0 and $s row 1. depthWrite has a literal value and no binding, so
    // executeVariables must leave it out of the recorded calls.
    CompoundStateBlock* block =
        Found("simple p () { lineWidth $w depthWrite true pointSize $s }\ncompound c () { addPass p }");
    ASSERT_NE(block, nullptr);
    CompoundStateBlockInstance instance(block);
    StateVariableInstance& values = *instance.getValues();
    const float w = 3.0f, s = 4.0f;
    // The table holds its own copies of the values. Nothing reaches the commands until
    // executeVariables or setVariables is called with it.
    ASSERT_TRUE(values.setVariable("$w", &w));
    ASSERT_TRUE(values.setVariable("$S", &s));
    Calls().clear();
    block->executeVariables(values);
    EXPECT_EQ(Calls(), (std::vector<Call>{{"setLineWidth", {3}}, {"setPointSize", {4}}}));

    // A filter that refuses commands holding 9 and, when asked, the second value.
    SkipPointSize filter;
    const float nine = 9.0f;
    // This writes 9 straight into the pointSize command while the table still holds 4 for $s. If
    // the new value were written before the filter ran, the command would hold 4 and pass the
    // test.
    block->setVariable(1, &nine);
    Calls().clear();
    block->executeVariables(values, &filter);
    EXPECT_EQ(Calls(), (std::vector<Call>{{"setLineWidth", {3}}}))
        << "the command test sees the command before the value is written";
    filter.skipSecondValue = true;
    const float five = 5.0f;
    // Changing $w to 5 shows that row 0 still gets through the filter, and that its value is
    // written before the command runs.
    values.setVariable("$w", &five);
    Calls().clear();
    block->executeVariables(values, &filter);
    EXPECT_EQ(Calls(), (std::vector<Call>{{"setLineWidth", {5}}}));
    // setVariables writes without running anything.
    Calls().clear();
    const float six = 6.0f;
    values.setVariable("$s", &six);
    block->setVariables(values);
    EXPECT_TRUE(Calls().empty());
    // Command 2 is pointSize, which held 9 until now. With no filter in the way, it takes the
    // table's 6.
    EXPECT_EQ(block->getBlock(0)->commands()[2]->floatAt(0), 6.0f);
}

TEST_F(StateBlocks, AnOverrideAnswersForEveryCompoundBlock)
{
    CompoundStateBlock* one = Found("simple p () {}\ncompound one () { addPass p }", "one");
    CompoundStateBlock* two = Found("simple p () {}\nsimple q () {}\ncompound two () { addPass p addPass q }", "two");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    // From here `one` answers with the passes of `two`: it reports 2 passes although its own file
    // has 1, and getBlock(1) returns the very same object as `two` does.
    StateBlockManager::i()->setOverrideBlock(two);
    EXPECT_EQ(one->getNumBlocks(), 2);
    EXPECT_EQ(one->getBlock(1), two->getBlock(1));
    EXPECT_EQ(one->getInvBlock(0)->getName(), "!p");
    EXPECT_EQ(two->getNumBlocks(), 2);
    StateBlockManager::i()->clearOverrideBlock();
    // The override only redirects the getters. The passes of `one` were never replaced, so its own
    // count of 1 is back at once.
    EXPECT_EQ(one->getNumBlocks(), 1);
    EXPECT_EQ(StateBlockManager::i()->getOverrideBlock(), nullptr);
}

TEST_F(StateBlocks, ResetTurnsBoundTexturesWhiteAndLeavesNullOnes)
{
    Texture& stone = *Stone();
    // The three commands cover three cases: a literal texture, a parameter that will hold a
    // texture, and a parameter that is never set.
    CompoundStateBlock* block =
        Found("simple p (Texture $a, Texture $b) { texture stone texture $a textureBind 1.0 $b }\n"
              "compound c () { addPass p }");
    ASSERT_NE(block, nullptr);
    // Texture parameters are stored as 32-bit reference numbers, not pointers, so the raw
    // setVariable is given the address of the number.
    const uint32_t stoneRef = stateTextureRef(&stone);
    block->setVariable(0, &stoneRef);
    StateBlockManager::i()->resetVariables();
    const auto& commands = block->getBlock(0)->commands();
    const Texture* white = MiscTextureManager::m_instance->getGeneratedTexture(whiteTexture);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(stateTextureFromRef(commands[0]->word(0)), &stone) << "a literal texture is no parameter";
    EXPECT_EQ(stateTextureFromRef(commands[1]->word(0)), white);
    // In textureBind the unit comes first and the texture reference after it, hence word(1) here
    // and word(0) above. The unset $b must stay 0 and not become the white texture.
    EXPECT_EQ(commands[2]->word(1), 0u);
}

TEST_F(StateBlocks, AThirtyThirdPassIsRefused)
{
    QvTest::FatalReportsExpected expected;
    // The text asks for 33 passes. The block is still returned with the first 32, so going over
    // the limit drops the extra pass and not the whole block.
    std::string text = "simple a () {}\ncompound c () {";
    for (int i = 0; i < 33; ++i)
        text += " addPass a";
    text += " }";
    std::unique_ptr<CompoundStateBlock> block = Compound(text);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getNumBlocks(), 32);
    // Active passes are bits of a 32-bit mask, one per pass, so 32 active passes fill it
    // completely.
    EXPECT_EQ(block->getActivePasses(), 0xFFFFFFFFu);
    EXPECT_TRUE(Reported("at most 32 passes"));
}

// ---- Shader directories --------------------------------------------------------------------------------

TEST_F(StateBlocks, DirectoriesFollowUnitsCapabilitiesAndOptions)
{
    // `missing` lists the capability numbers the renderer will report as absent. `expected` is
    // compared in order, because the order of the directories decides which copy of a file is
    // used.
    struct Case {
        const char* what;
        unsigned units;
        std::vector<uint32_t> missing;
        const char* option;  // "name=value" or ""
        std::vector<std::string> expected;
    };
    const std::vector<std::string> all = {"fragment_program", "nv_reg_combiners2", "nv_reg_combiners_vp",
                                          "nv_reg_combiners", "env_combine3_vp", "ATI_combine3", "env_combine4",
                                          "env_combine3", "env_crossbar2", "env_combine2"};
    const std::vector<std::string> llvmpipe = {"fragment_program", "env_combine3_vp", "ATI_combine3", "env_combine4",
                                               "env_combine3", "env_crossbar2", "env_combine2"};
    // The cases change one thing at a time. Without capabilities 42 and 50 the three nv_
    // directories go. Without 47 only those three stay, and even fragment_program is lost. Two
    // units leave four directories, and one unit leaves none.
    const Case cases[] = {
        {"everything", 8, {}, "", all},
        {"without register combiners", 8, {42, 50}, "", llvmpipe},
        {"an option of 0 removes a directory", 8, {42, 50}, "fragment_program=0",
         {"env_combine3_vp", "ATI_combine3", "env_combine4", "env_combine3", "env_crossbar2", "env_combine2"}},
        {"an option of 1 keeps it", 8, {42, 50}, "fragment_program=1", llvmpipe},
        {"two units", 2, {}, "", {"nv_reg_combiners_vp", "nv_reg_combiners", "env_crossbar2", "env_combine2"}},
        {"no dot3", 8, {47}, "", {"nv_reg_combiners2", "nv_reg_combiners_vp", "nv_reg_combiners"}},
        {"one unit", 1, {}, "", {}},
    };
    for (const Case& c : cases) {
        // attachGL works out the directories from these settings, so they have to be in place
        // before it is called.
        TextureUnits() = c.units;
        MissingCaps() = c.missing;
        std::string name;
        // The text is split at the equals sign: "fragment_program=0" gives the option
        // fragment_program the value 0. The name is kept outside this block because the option is
        // removed by name afterwards.
        if (*c.option != 0) {
            const std::string option = c.option;
            name = option.substr(0, option.find('='));
            CmdLine::Add(name.c_str(), option.substr(option.find('=') + 1).c_str());
        }
        StateBlockManager::i()->attachGL(&gl);
        // The second attach must rebuild the list. If it appended to the old one, each directory
        // would appear twice and the comparison would fail.
        StateBlockManager::i()->attachGL(&gl);
        // The option has to go before the next case, which would otherwise be worked out with it
        // still set.
        if (!name.empty())
            CmdLine::Remove(name.c_str());
        EXPECT_EQ(StateBlockManager::i()->getShaderDirectories(), c.expected) << c.what;
    }
}

TEST_F(StateBlocks, TheDirectoryCopyWinsAndTheCacheIsByPath)
{
    // This setup gives the seven-entry list of the test above, with fragment_program first and
    // env_combine2 last. The directories between them hold no x.st, so the search has to pass over
    // them.
    TextureUnits() = 8;
    MissingCaps() = {42, 50};
    StateBlockManager::i()->attachGL(&gl);
    QvTest::MakeFolders(mDir / "data/shaders/fragment_program");
    QvTest::MakeFolders(mDir / "data/shaders/env_combine2");
    Write("x.st", "simple root () {}\ncompound x () { addPass root }");
    Write("env_combine2/x.st", "simple later () {}\ncompound x () { addPass later }");
    Write("fragment_program/x.st", "simple best () {}\ncompound x () { addPass best }");
    CompoundStateBlock* first = StateBlockManager::i()->findCompoundStateBlock("x");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getBlock(0)->getName(), "best");
    // The same path is not parsed again.
    Write("fragment_program/x.st", "broken");
    EXPECT_EQ(StateBlockManager::i()->findCompoundStateBlock("x"), first);
    EXPECT_TRUE(Lines().empty());
    // Without the copy there, the next directory in order holds the file: another path.
    std::remove((mDir / "data/shaders/fragment_program/x.st").c_str());
    // The path is resolved again on each find, and only then is the cache consulted. That is why
    // deleting a file changes the answer for a name that was already loaded.
    CompoundStateBlock* second = StateBlockManager::i()->findCompoundStateBlock("x");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getBlock(0)->getName(), "later");
    // With no usable directory the root file is read.
    TextureUnits() = 1;
    // One texture unit empties the directory list, but only once attachGL has run again.
    StateBlockManager::i()->attachGL(&gl);
    CompoundStateBlock* root = StateBlockManager::i()->findCompoundStateBlock("x");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getBlock(0)->getName(), "root");
}

TEST_F(StateBlocks, AFoundBlockIsParsedOnceAndAMissingOneIsSearchedAgain)
{
    Write("y.st", "simple p () {}\ncompound y () { addPass p }");
    CompoundStateBlock* first = StateBlockManager::i()->findCompoundStateBlock("y");
    ASSERT_NE(first, nullptr);
    Write("y.st", "broken");
    EXPECT_EQ(StateBlockManager::i()->findCompoundStateBlock("y"), first);
    EXPECT_TRUE(Lines().empty()) << "the second find parses nothing";

    // A failed find leaves nothing in the cache. If the null were remembered, the file written
    // next would never be seen.
    EXPECT_EQ(StateBlockManager::i()->findCompoundStateBlock("z"), nullptr);
    Write("z.st", "simple p () {}\ncompound z () { addPass p }");
    EXPECT_NE(StateBlockManager::i()->findCompoundStateBlock("z"), nullptr);
    // The two entries are y and z. Neither the repeated find of y nor the failed find of z added
    // one.
    EXPECT_EQ(StateBlockManager::i()->cache().size(), 2u);
}

// ---- Inverse blocks -------------------------------------------------------------------------------------

TEST_F(StateBlocks, InverseBlocksResetFixedValues)
{
    // `pass` is the body of a simple block, and `inverse` the exact calls, in order, that running
    // its inverse must record.
    struct Case {
        const char* what;
        const char* pass;
        std::vector<Call> inverse;
    };
    // Inverses run backwards. In the first case the pass sets a filter on unit 0 and a mode on
    // unit 1, so the inverse selects unit 1, resets the mode, selects unit 0, then resets the
    // filter. Each unit selection has to come before the resets it covers, or they would hit the
    // wrong unit. Resets use fixed values whatever the pass wrote: depthWrite false gives 1, and
    // lineWidth 2.0 gives 1.
    const Case cases[] = {
        {"units guard their runs", "activeTexture 0.0 textureFilter NEAREST NEAREST activeTexture 1.0 textureMode ADDMODE",
         {{"setTextureUnit", {1}}, {"setTextureUnitMode", {0x501}}, {"setTextureUnit", {0}}, {"setTextureFilter", {0x601, 0x601}}}},
        {"commands before the first unit run last", "depthWrite false activeTexture 1.0 textureMode ADDMODE",
         {{"setTextureUnit", {1}}, {"setTextureUnitMode", {0x501}}, {"setDepthWrite", {1}}}},
        {"texture binds and programs leave nothing", "texture stone textureBind 1.0 stone setFragmentProgram FP2", {}},
        {"enable and disable both disable", "setCap BLEND true setCap LIGHTING false",
         {{"setCap", {0xB50, 0}}, {"setCap", {0xBE2, 0}}}},
        {"the inversion table",
         "setVertexColour 0.5 0.5 0.5 0.5 colourWrite false false false false depthFunc LESS srcBlend ONE destBlend ONE "
         "alphaFunc ALWAYS alphaRef 0.5 fillMode LINE cullMode FRONT lineWidth 2.0 pointSize 2.0 polygonOffset 1.0 1.0 "
         "stencilMask MASK stencilFunc LESS 0x1 0x2 stencilOp INCR INCR INCR material AMBIENT 0.5 0.5 0.5 0.5 "
         "textureWrap REPEAT REPEAT REPEAT texgenMode T OBJECTLINEAR texgenPlane S true 1.0 2.0 3.0 4.0",
         {{"setTexgenPlane", {0, 0, 0, 0, 0, 0}},
          {"setTexgenMode", {1, 0xC00}},
          {"setTextureWrap", {0x702, 0x702, 0x702}},
          {"setMaterialProperty", {1, 1, 1, 1, 1}},
          {"setStencilOp", {0xD00, 0xD00, 0xD00}},
          {"setStencilFunc", {0x207, 0, 0}},
          {"setStencilMask", {4294967295.0}},
          {"setPolygonOffset", {0, 0}},
          {"setPointSize", {1}},
          {"setLineWidth", {1}},
          {"setCullMode", {0xA01}},
          {"setPolyFill", {0x901}},
          {"setAlphaRef", {0}},
          {"setAlphaFunc", {0x204}},
          {"setDestBlend", {0x30A}},
          {"setSrcBlend", {0x30A}},
          {"setDepthFunc", {0x203}},
          {"setColourWrite", {1, 1, 1, 1}},
          {"setVertexColour", {1, 1, 1, 1}}}},
        {"other operations re-apply the pass's values", "combineFunction RGB SPAREA 2.0 enableArrayElement ATTR6",
         {{"enableArrayElement", {6}}, {"setCombineFunction", {0x1907, 0x852E, 2}}}},
    };
    // One case names stone as a literal texture, so the texture must exist before that pass is
    // parsed.
    ASSERT_NE(Stone(), nullptr);
    for (const Case& c : cases) {
        std::shared_ptr<StateCommandBlock> block = Simple(std::string("simple b () { ") + c.pass + " }");
        ASSERT_NE(block, nullptr) << c.what;
        std::shared_ptr<StateCommandBlock> inverse = StateBlockManager::i()->createInverseBlock(block.get());
        EXPECT_EQ(inverse->getName(), "!b");
        // Clearing after the inverse is built leaves only the calls made by execute in the
        // comparison.
        Calls().clear();
        inverse->execute();
        EXPECT_EQ(Calls(), c.inverse) << c.what;
        for (const StateCommand* command : inverse->commands())
            EXPECT_EQ(command->owner(), nullptr) << c.what;
    }
    // The message is evaluated only when the check fails, and then Lines() has a first element to
    // read.
    EXPECT_TRUE(Lines().empty()) << Lines().front();
}

TEST_F(StateBlocks, LoadedCompoundBlocksCarryOneInversePerPass)
{
    // The 0 after `addPass q` makes that pass start inactive. It still counts as a pass and still
    // gets its inverse.
    CompoundStateBlock* block = Found("simple p () { depthWrite false }\nsimple q () { lineWidth $w }\n"
                                      "compound c () { addPass p addPass q 0 }");
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->getNumBlocks(), 2);
    EXPECT_EQ(block->getInvBlock(0)->getName(), "!p");
    EXPECT_EQ(block->getInvBlock(1)->getName(), "!q");
    // Values written later reach the pass, never its inverse.
    const float width = 4.0f;
    // $w is the only parameter, so it is row 0. The inverse holds the fixed width 1 with no
    // binding, and the 4 cannot reach it.
    block->setVariable(0, &width);
    EXPECT_EQ(block->getInvBlock(1)->commands()[0]->floatAt(0), 1.0f);
}

// ---- Value tables ---------------------------------------------------------------------------------------

TEST_F(StateBlocks, ValueTablesFollowTheirBlock)
{
    CompoundStateBlock* empty = Found("simple p () { depthWrite true }\ncompound e () { addPass p }", "e");
    ASSERT_NE(empty, nullptr);
    // A block without parameters still gets a table, with no rows and a checksum of 0.
    CompoundStateBlockInstance none(empty);
    EXPECT_EQ(none.getValues()->getCount(), 0u);
    EXPECT_EQ(none.getValues()->getTextureCRC(), 0u);

    CompoundStateBlock* block = Found("simple p (Texture $a, Vector $v, Colour $c, Float $f, Texture $b) "
                                      "{ texture $a texgenPlane S true $v setVertexColour $c alphaRef $f texture $b }\n"
                                      "compound c () { addPass p 0 }");
    ASSERT_NE(block, nullptr);
    CompoundStateBlockInstance instance(block);
    EXPECT_FALSE(instance.isBlockActive(0));
    StateVariableInstance& values = *instance.getValues();
    ASSERT_EQ(values.getCount(), 5u);
    // Each row carries the index of the block parameter it belongs to, which is how a value finds
    // its bindings.
    for (uint32_t row = 0; row < 5; ++row)
        EXPECT_EQ(values.getVar(row).index, row);
    Texture one(1, texture2DTarget), two(2, texture2DTarget);
    // Keys ignore case, so "$A" gives the key of the declared $a. Looking them up once lets the
    // calls below skip the names.
    const uint32_t a = StateBlockManager::i()->getVariableKey("$A");
    const uint32_t b = StateBlockManager::i()->getVariableKey("$b");
    const uint32_t v = StateBlockManager::i()->getVariableKey("$v");
    const uint32_t c = StateBlockManager::i()->getVariableKey("$c");
    const uint32_t f = StateBlockManager::i()->getVariableKey("$f");

    // A vector4 is accepted by both Vector and Colour rows. The Float row refuses it, and refuses
    // a texture too, returning false and leaving the table as it was.
    EXPECT_TRUE(values.setVariable(v, vector4(1, 2, 3, 4)));
    EXPECT_TRUE(values.setVariable(c, vector4(5, 6, 7, 8)));
    EXPECT_FALSE(values.setVariable(f, vector4(1, 1, 1, 1)));
    EXPECT_FALSE(values.setVariable(f, &one));
    EXPECT_EQ(values.getTextureCRC(), 0u) << "a refused texture keeps the checksum";
    EXPECT_TRUE(values.setVariable(a, &one));
    const uint32_t oneOnly = values.getTextureCRC();
    EXPECT_NE(oneOnly, 0u);
    EXPECT_TRUE(values.setVariable(b, &two));
    const uint32_t both = values.getTextureCRC();
    EXPECT_NE(both, oneOnly);
    EXPECT_TRUE(values.setVariable(b, &two));
    EXPECT_EQ(values.getTextureCRC(), both) << "the same textures give the same checksum";
    const Texture* got = nullptr;
    EXPECT_TRUE(values.getVariable(b, got));
    EXPECT_EQ(got, &two);
    // Reads check the type as well: $v holds a vector, so asking for it as a texture fails.
    EXPECT_FALSE(values.getVariable(v, got));

    // A copy is independent of its source.
    CompoundStateBlockInstance copy(instance);
    // The checksum is copied with the rows. Changing $a in the copy must then move only the copy's
    // checksum, and the source must still hold `one`.
    EXPECT_EQ(copy.getValues()->getTextureCRC(), both);
    EXPECT_TRUE(copy.getValues()->setVariable(a, &two));
    EXPECT_NE(copy.getValues()->getTextureCRC(), both);
    EXPECT_EQ(values.getTextureCRC(), both);
    const Texture* kept = nullptr;
    values.getVariable(a, kept);
    EXPECT_EQ(kept, &one);

    // The values reach the pass.
    block->setVariables(values);
    const auto& commands = block->getBlock(0)->commands();
    EXPECT_EQ(stateTextureFromRef(commands[0]->word(0)), &one);
    float plane[4];
    // Offsets into the arguments are in bytes. The plane's floats start at 5, after the coordinate
    // and the flag, which is no multiple of four, so they are copied out instead of being read
    // through a float pointer. The fourth colour component below is at 3 * 4 = 12.
    std::memcpy(plane, commands[1]->args() + 5, sizeof plane);
    EXPECT_EQ(plane[3], 4.0f);
    EXPECT_EQ(commands[2]->floatAt(12), 8.0f);
}

// A level's textures go with the level: a hundred levels loaded and freed leave the texture
// references as the first level found them, a freed texture's number finds nothing (a value table
// that still holds it reads no texture), and a texture made in a freed one's place gets a number
// of its own.
TEST_F(StateBlocks, TexturesFreedWithTheirLevelLeaveTheReferencesAsTheyWere)
{
    CompoundStateBlock* block = Found("simple p (Texture $a) { texture $a }\ncompound c () { addPass p }");
    ASSERT_NE(block, nullptr);
    const uint32_t a = StateBlockManager::i()->getVariableKey("$a");
    // Counted after the block is loaded, so the checks below measure only what the levels add.
    const size_t before = stateTextureRefCount();
    constexpr unsigned kLevelTextures = 40;
    for (int level = 0; level < 100; ++level) {
        CompoundStateBlockInstance instance(block);
        std::vector<std::unique_ptr<Texture>> textures;
        std::vector<uint32_t> refs;
        // All 40 textures go through the same row, which ends up holding only the last. Each still
        // gets a reference of its own, and asking for it again with stateTextureRef adds none, so
        // the count rises by exactly 40.
        for (unsigned i = 0; i < kLevelTextures; ++i) {
            textures.push_back(std::make_unique<Texture>(100 + i, texture2DTarget));
            ASSERT_TRUE(instance.getValues()->setVariable(a, textures.back().get()));
            refs.push_back(stateTextureRef(textures.back().get()));
            ASSERT_EQ(stateTextureFromRef(refs.back()), textures.back().get());
        }
        ASSERT_EQ(stateTextureRefCount(), before + kLevelTextures) << "level " << level;
        // Destroying the textures is what releases their references. The instance is still alive
        // here and its row still holds the last number.
        textures.clear();
        ASSERT_EQ(stateTextureRefCount(), before) << "level " << level;
        for (uint32_t ref : refs)
            ASSERT_EQ(stateTextureFromRef(ref), nullptr) << "level " << level;
        // `held` starts out pointing at a real texture, so a null afterwards must have been
        // written by getVariable. The call still returns true because the row exists and is a
        // texture row.
        const Texture unrelated(99, texture2DTarget);
        const Texture* held = &unrelated;
        EXPECT_TRUE(instance.getValues()->getVariable(a, held));
        EXPECT_EQ(held, nullptr) << "level " << level;
    }

    auto first = std::make_unique<Texture>(1, texture2DTarget);
    const uint32_t firstRef = stateTextureRef(first.get());
    first.reset();
    // The allocator may give the second texture the address the first one had. Its number must
    // differ even then, or an old reference would quietly find the new texture.
    auto second = std::make_unique<Texture>(2, texture2DTarget);
    EXPECT_NE(stateTextureRef(second.get()), firstRef);
    EXPECT_EQ(stateTextureFromRef(firstRef), nullptr);
    EXPECT_EQ(stateTextureFromRef(stateTextureRef(second.get())), second.get());
}

TEST_F(StateBlocks, ValueTablesHoldTwentyFourRowsFromThePool)
{
    QvTest::FatalReportsExpected expected;
    // The pool is compared with this starting count, since other tables may already be in use.
    const uint32_t before = StateVariableInstance::poolInUse();
    {
        auto* values = new StateVariableInstance();
        EXPECT_EQ(StateVariableInstance::poolInUse(), before + 1);
        // addVariable returns the new row's index, here 0 to 23, which fills the table.
        for (int i = 0; i < 24; ++i)
            EXPECT_EQ(values->addVariable(("$v" + std::to_string(i)).c_str(), StateVarFloat), i);
        // $V3 has the key of $v3, so it is refused even with another type. The table is already
        // full at this point and yet nothing is reported, so the duplicate check comes before the
        // check for space. Only the new name $more triggers the report.
        EXPECT_EQ(values->addVariable("$V3", StateVarInt), -1) << "a key has one row";
        EXPECT_TRUE(Lines().empty());
        EXPECT_EQ(values->addVariable("$more", StateVarFloat), -1);
        EXPECT_TRUE(Reported("at most 24"));
        EXPECT_EQ(values->getCount(), 24u);
        const float x = 2.5f;
        // Row 23 is the last valid one. Row 24 and an unknown name are both refused with false.
        EXPECT_TRUE(values->setVariableData(23, &x));
        EXPECT_FALSE(values->setVariableData(24, &x));
        EXPECT_FALSE(values->setVariable("$none", &x));
        EXPECT_EQ(values->findVariable("$V23"), 23);
        delete values;
    }
    EXPECT_EQ(StateVariableInstance::poolInUse(), before);
}

} // namespace
