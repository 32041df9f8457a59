// The script reader: comments, line splitting, the preprocessor's conditions, imports and
// definitions, their scopes, the render settings read through them, and the manifests' lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxEnv.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxProgram.h"
#include "Source/Render/GL/gfxScript.h"
#include "Source/Render/GL/gfxSurface.h"
#include "tests/Source/Render/GL/RenderScriptKit.h"

namespace {

using RenderKit::ScriptFixture;

// Every line a reader delivers for the file, with the reader's count of consulting conditions.
struct Read {
    std::vector<std::string> lines;
    int consulted = 0;
};

// The spool is local, so the definitions a script made in this scope are gone by the time the
// lines are returned. A test that must look at them while the reader is open builds its own
// HELP_Spool, as DefinitionsAndTheirScopes does. Lines are copied into strings, so the result does
// not depend on the spool's memory.
Read ReadAll(const char* path, HELP_DefProc scope = DEF_Surface)
{
    Read read;
    HELP_Spool spool(path, scope);
    while (const char* line = spool.Next())
        read.lines.emplace_back(line);
    // Taken after the loop, because the count grows as directives are met.
    read.consulted = spool.conditionsConsulted();
    return read;
}

// Gives the value in force now: the newest override, else the base value, or -1 when the name is
// not defined.
int Def(const char* name) { return HELP_Defs().findSpoolVal(GFX_identGenStr(name, true)); }

class ScriptReader : public ScriptFixture {};

TEST_F(ScriptReader, CommentsAndBlankLines)
{
    // The script mixes the line ends "\n", "\r\n" and a lone "\r", and its last line has none; the
    // reader has to split at each of them and still deliver the unfinished line.
    Write("a.txt",
          "  first line\n"
          "\r\n"
          "value -- a note\n"
          "// a whole comment\n"
          "half // comment -- and more\n"
          "^ a line that is skipped\n"
          "\t\ttabbed\r"
          "last without end");
    const Read read = ReadAll("data:a.txt");
    // Leading blanks are dropped but trailing ones stay: "value -- a note" is cut at its marker
    // and leaves "value " with the space. Lines with nothing left are not delivered.
    EXPECT_EQ(read.lines,
              (std::vector<std::string>{"first line", "value ", "half ", "tabbed", "last without end"}));
}

TEST_F(ScriptReader, OverlongLinesContinueAsTheNextLine)
{
    // 2050 characters against a limit of 2040 for one delivered line: the first piece is full and
    // the other 10 come out as a line of their own, so nothing is lost and "short" is third.
    const std::string longLine(2040 + 10, 'x');
    Write("long.txt", longLine + "\nshort\n");
    const Read read = ReadAll("data:long.txt");
    ASSERT_EQ(read.lines.size(), 3u);
    EXPECT_EQ(read.lines[0].size(), 2040u);
    EXPECT_EQ(read.lines[1], std::string(10, 'x'));
    EXPECT_EQ(read.lines[2], "short");
}

TEST_F(ScriptReader, Conditions)
{
    // Operands may be names or numbers. With these values "gt five two" compares 5 with 2 and
    // holds, while "lte five 4" compares 5 with 4, fails, and lets its else deliver "f".
    HELP_Defs().setSpoolVal("five", 5, DEF_Base);
    HELP_Defs().setSpoolVal("two", 2, DEF_Base);
    Write("c.txt",
          "#if eq five 5\n a\n#fi\n"
          "#if eq missing 2\n b\n#fi\n"
          "#if neq missing 2\n c\n#fi\n"
          "#if gt five two\n d\n#fi\n"
          "#if lte five 4\n e\n#else\n f\n#fi\n"
          "#if def five\n g\n#fi\n"
          "#if undef missing\n h\n#fi\n"
          "#if 0\n i\n#else lt two 3\n j\n#else\n k\n#fi\n"
          "#if 1\n l\n#else\n m\n#fi\n"
          "#if gte two 2\n n\n#fi\n"
          "#if noSuchOp five 5\n o\n#fi\n"
          "#if eq five\n p\n#fi\n");
    // The undefined name makes "eq missing 2" fail and "neq missing 2" hold. An else may carry a
    // condition: after "#if 0", "lt two 3" is 2 < 3, so "j" is delivered and the plain else behind
    // it is skipped. An unknown operator or a missing operand makes the condition false.
    const Read read = ReadAll("data:c.txt");
    EXPECT_EQ(read.lines, (std::vector<std::string>{"a", "c", "d", "f", "g", "h", "j", "l", "n"}));
    // Counted: eq, eq, neq, gt, lte, def, undef, lt, gte: 9 ("0", "1", a plain else, an unknown op
    // and an op without its second operand count nothing).
    EXPECT_EQ(read.consulted, 9);
}

TEST_F(ScriptReader, NestedBlocksAndSkippedDirectives)
{
    // Blocks inside a skipped block must still be counted. Otherwise the inner "#fi" would close
    // the outer "#if 0", and "still hidden" would be delivered.
    Write("n.txt",
          "#if 0\n"
          "  #def set_in_skipped 4\n"
          "  #if 1\n"
          "    hidden\n"
          "  #fi\n"
          "  still hidden\n"
          "#else\n"
          "  shown\n"
          "#fi\n"
          "#else\n"      // no block open: ignored
          "after\n"
          "#fi\n"        // nothing to close: ignored
          "end\n");
    const Read read = ReadAll("data:n.txt");
    EXPECT_EQ(read.lines, (std::vector<std::string>{"shown", "after", "end"}));
    // The definition stood in the skipped part, so it was not carried out.
    EXPECT_EQ(Def("set_in_skipped"), -1);
}

TEST_F(ScriptReader, ImportsAndTheirBlocks)
{
    // The import names carry no folder: they are looked up beside the importing script, here in
    // shaders. A missing import is traced with its path and reading goes on with the next line, so
    // "four" still arrives.
    Write("shaders/main.txt",
          "one\n"
          "#import part.txt\n"
          "three\n"
          "#import missing.txt\n"
          "four\n");
    // A block left open in the imported file ends with it; an else there has no block of its own
    // file to apply to.
    Write("shaders/part.txt", "two\n#if 0\nunseen\n");
    Write("shaders/else.txt", "#if 1\n#import stray.txt\nin block\n#fi\n");
    Write("shaders/stray.txt", "#else\nstray line\n");
    const Read read = ReadAll("data:shaders\\main.txt");
    EXPECT_EQ(read.lines, (std::vector<std::string>{"one", "two", "three", "four"}));
    EXPECT_EQ(RenderKit::TracesContaining("data:shaders\\missing.txt"), 1);
    // Had the stray else reached the importer's open "#if 1", both of these lines would have been
    // skipped. The path is written with a forward slash here and a backslash above; both open the
    // file.
    EXPECT_EQ(ReadAll("data:shaders/else.txt").lines, (std::vector<std::string>{"stray line", "in block"}));
}

TEST_F(ScriptReader, ImportsEndAtTheReadersLimits)
{
    // A script importing itself stops at the nesting limit; one importing a fan at the file limit.
    Write("self.txt", "x\n#import self.txt\n");
    // Each level delivers its "x" before it imports the next, so the number of lines equals the
    // number of nested files allowed. The refused import is traced once and the open files then
    // simply run out.
    EXPECT_EQ(ReadAll("data:self.txt").lines, std::vector<std::string>(HELP_Spool::kMaxNesting, "x"));
    EXPECT_EQ(RenderKit::TracesContaining("imports nested"), 1);
    std::string fan;
    // 300 imports are more than the file limit. Each leaf ends before the next one opens, so the
    // nesting stays at two and it is the total number of files opened that stops the reading.
    for (int i = 0; i < 300; ++i)
        fan += "#import leaf.txt\n";
    Write("fan.txt", fan);
    Write("leaf.txt", "leaf\n");
    // The fan itself and 255 leaves.
    EXPECT_EQ(ReadAll("data:fan.txt").lines.size(), static_cast<size_t>(HELP_Spool::kMaxFiles - 1));
}

TEST_F(ScriptReader, DefinitionsAndTheirScopes)
{
    // Both names exist in the base scope before the script runs, so the test can tell an override
    // from the base value beneath it.
    HELP_Defs().setSpoolVal("based", 7, DEF_Base);
    HELP_Defs().setSpoolVal("b", 5, DEF_Base);
    Write("d.txt",
          "#def plain\n"
          "#def fromName b\n"
          "#def fromText notANumber\n"
          "#def number 12\n"
          "#def based 9\n"
          "#undef b\n"
          "#def temp 3\n"
          "#undef temp\n"
          "#def\n"
          "#undef\n"
          "#defuser based\n"
          "#other directive\n");
    {
        // The inner block sets the spool's lifetime. The values checked inside it exist only while
        // the spool does; its destructor takes them back before the checks that follow the block.
        HELP_Spool spool("data:d.txt", DEF_Surface);
        std::vector<std::string> lines;
        while (const char* line = spool.Next())
            lines.emplace_back(line);
        // Directives without a name, and defuser outside the base scope, are ordinary lines.
        EXPECT_EQ(lines, (std::vector<std::string>{"#def", "#undef", "#defuser based", "#other directive"}));
        // A "#def" with a name alone gives 1. A second word that is a defined name gives that
        // name's value, 5 for b, and a word that is neither a number nor a defined name gives 0.
        EXPECT_EQ(Def("plain"), 1);
        EXPECT_EQ(Def("fromName"), 5);
        EXPECT_EQ(Def("fromText"), 0);
        EXPECT_EQ(Def("temp"), -1) << "undefined again in the same scope";
        EXPECT_EQ(Def("number"), 12);
        EXPECT_EQ(Def("based"), 9);
        // A script's undef pushes nothing over a value it has no override of.
        EXPECT_EQ(Def("b"), 5);
    }
    // The reader took its scope's values back: the base values show again.
    EXPECT_EQ(Def("plain"), -1);
    EXPECT_EQ(Def("number"), -1);
    EXPECT_EQ(Def("based"), 7);
    EXPECT_EQ(Def("b"), 5);
    // "#defuser based" was delivered as an ordinary line above, so it must not have marked the
    // base definition either.
    EXPECT_FALSE(HELP_Defs().find(GFX_identGenStr("based", true))->userSetting);
}

TEST_F(ScriptReader, OverrideStackAcrossScopes)
{
    // A worked sequence of setValue on one definition.
    HELP_DefData def;
    // The entries after each step: none; Master 3; Master 4, since the same scope changes its
    // newest entry in place; still Master 4; then Master 4 with Surface 6 on top. The base value
    // is kept apart from the entries, so setting it to 2 does not show while 6 lies above it.
    def.setValue(-5, DEF_Surface);
    EXPECT_TRUE(def.overrides.empty()) << "a negative value makes no entry";
    def.setValue(3, DEF_Master);
    def.setValue(4, DEF_Master);
    ASSERT_EQ(def.overrides.size(), 1u);
    def.setValue(4, DEF_Surface);
    EXPECT_EQ(def.overrides.size(), 1u) << "the newest entry holds the value already";
    def.setValue(6, DEF_Surface);
    ASSERT_EQ(def.overrides.size(), 2u);
    EXPECT_EQ(def.current(), 6);
    def.setValue(2, DEF_Base);
    EXPECT_EQ(def.base, 2);
    EXPECT_EQ(def.current(), 6);

    HELP_DefSet set;
    set.setSpoolVal("x", 1, DEF_Master);
    set.setSpoolVal("x", 2, DEF_Surface);
    // The entries are Master 1 with Surface 2 on top. Taking Master back finds Surface on top and
    // removes nothing, so scopes have to be taken back in the reverse of the order they were set:
    // Surface first, which uncovers the 1.
    set.revertSpool(DEF_Master);
    EXPECT_EQ(set.findSpoolVal(GFX_identGenStr("X", true)), 2) << "only the newest entry of a scope goes";
    set.revertSpool(DEF_Surface);
    EXPECT_EQ(set.findSpoolVal(GFX_identGenStr("x", true)), 1);
    set.revertSpool(DEF_Base);
    EXPECT_EQ(set.findSpoolVal(GFX_identGenStr("x", true)), 1) << "the base scope is never taken back";
    set.setSpoolVal("never", -1, DEF_Base);
    EXPECT_EQ(set.find(GFX_identGenStr("never", true)), nullptr) << "an undefined value makes no definition";
}

TEST_F(ScriptReader, BaseScopeFlagsAndTheCommandLine)
{
    // This manifest is read through the "macmanifest" alias, which the fixture points at the same
    // folder, so it is written without the shaders folder the master manifest needs. A flag line
    // for a name without a definition does not create one.
    Write("dev_config.manifest",
          "#def CFG_Bloom_FX 1\n#def CFG_Shadow_Quality 2\n#defuser CFG_Bloom_FX\n#defprog CFG_Shadow_Quality\n"
          "#defuser NotDefined\n");
    gG3WS.LoadManifest("dev_config.manifest", DEF_Base);
    const HELP_DefData* bloom = HELP_Defs().find(GFX_identGenStr("CFG_Bloom_FX", true));
    ASSERT_NE(bloom, nullptr);
    EXPECT_TRUE(bloom->userSetting);
    EXPECT_TRUE(HELP_Defs().find(GFX_identGenStr("cfg_shadow_quality", true))->programSetting);
    EXPECT_EQ(HELP_Defs().find(GFX_identGenStr("NotDefined", true)), nullptr);

    // The command line is not among the things the fixture empties, so both options are removed
    // right after the scan, before a check could end the test early.
    CmdLine::Add("CFG_Bloom_FX", "0");
    CmdLine::Add("CFG_Shadow_Quality", "-3");
    HELP_Defs().scanCmdLine();
    CmdLine::Remove("CFG_Bloom_FX");
    CmdLine::Remove("CFG_Shadow_Quality");
    EXPECT_EQ(GFX_envGetEntryStatic(GFX_identGenStr("CFG_Bloom_FX", true)), 0) << "-CFG_Bloom_FX=0 wins";
    EXPECT_EQ(GFX_envGetEntryStatic(GFX_identGenStr("CFG_Shadow_Quality", true)), 2) << "a negative option does not";
}

TEST_F(ScriptReader, SettingsSeenAtTheFrameStart)
{
    Write("dev_config.manifest", "#def CFG_Bloom_FX 1\n#def CFG_Light_Quality 1\n#defprog CFG_Light_Quality\n"
                                 "#defuser CFG_Bloom_FX\n#defuser CFG_Light_Quality\n");
    gG3WS.LoadManifest("dev_config.manifest", DEF_Base);
    const unsigned bloom = GFX_identGenStr("CFG_Bloom_FX", true);
    const unsigned light = GFX_identGenStr("CFG_Light_Quality", true);
    // GFX_envGetEntry gives the value as it stood at the last frame start, GFX_envGetEntryStatic
    // the value configured now. StartFilters is the step that brings the first up to the second.
    EXPECT_EQ(GFX_envGetEntry(bloom), -1) << "not seen before the first frame";
    gG3WS.StartFilters();
    EXPECT_EQ(GFX_envGetEntry(bloom), 1);
    EXPECT_EQ(gG3WS.config[CONFIG_BloomFX], 1) << "the change was pulled into the workspace";
    // A surface whose script tests the program setting, and one that tests nothing: a change of the
    // setting reads the first again (it is alpha-sorted from then on), not the second.
    Write("shaders/gl_surf/lit.surf", "layer\nprogram p\n#if gt CFG_Light_Quality 1\n#fi\n");
    Write("shaders/gl_surf/plain.surf", "layer\nprogram p\n");
    surfRes* lit = gG3WS.LoadSurface("lit", false);
    surfRes* plain = gG3WS.LoadSurface("plain", false);
    // The count stored with the surface decides whether a changed program setting reads its script
    // again: 1 for lit, 0 for plain.
    EXPECT_EQ(lit->consulted, 1);
    EXPECT_EQ(plain->consulted, 0);
    // Both scripts gain "sort alpha" on disk while the loaded surfaces keep their flags at 0. From
    // here on SURF_AlphaSort on a surface proves that its script was read again.
    Write("shaders/gl_surf/lit.surf", "sort alpha\nlayer\nprogram p\n#if gt CFG_Light_Quality 1\n#fi\n");
    Write("shaders/gl_surf/plain.surf", "sort alpha\nlayer\nprogram p\n");

    // The options code changes a setting in the middle of a frame.
    std::map<uint32_t, envEntry> entries;
    GFX_envGetProfiled(entries);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[bloom].current, 1);
    // -3 stands for no value to set. The entry for light keeps it through the first
    // GFX_envSetEntries call, which is why that setting stays at 1 while bloom goes to 0.
    EXPECT_EQ(entries[bloom].toSet, -3);
    EXPECT_EQ(entries[bloom].chosen, -1);
    entries[bloom].toSet = 0;
    GFX_envSetEntries(entries);
    EXPECT_EQ(GFX_envGetEntryStatic(bloom), 0) << "configured at once";
    EXPECT_EQ(GFX_envGetEntryStatic(light), 1) << "an entry with no value to set changes nothing";
    EXPECT_EQ(GFX_envGetEntry(bloom), 1) << "constant within the frame";
    gG3WS.StartFilters();
    EXPECT_EQ(GFX_envGetEntry(bloom), 0);
    EXPECT_EQ(gG3WS.config[CONFIG_BloomFX], 0);
    // Bloom carries no program flag: the scripts are not read again.
    EXPECT_EQ(lit->flags, 0u);
    // The same map is handed over again. Bloom's toSet is still 0, which it already has, so light
    // is the one setting that changes, and it carries the program flag.
    entries[light].toSet = 2;
    GFX_envSetEntries(entries);
    gG3WS.StartFilters();
    EXPECT_EQ(lit->flags, SURF_AlphaSort) << "read again";
    EXPECT_EQ(plain->flags, 0u) << "its script tests no setting";
    // StartFilters has already taken note of the change, so there is nothing new to report.
    // Starting from -1 shows that the count of program settings is written even then.
    int programs = -1;
    EXPECT_FALSE(HELP_Defs().markSeen(programs));
    EXPECT_EQ(programs, 0);

    // The map already holds the entries: only their current values are refreshed.
    entries[bloom].chosen = 4;
    GFX_envGetProfiled(entries);
    EXPECT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[bloom].current, 0);
    EXPECT_EQ(entries[bloom].chosen, 4);
    EXPECT_EQ(GFX_envGetEntry(GFX_identGenStr("CFG_Unknown", true)), -1);
    EXPECT_EQ(GFX_envGetEntryStatic(GFX_identGenStr("CFG_Unknown", true)), -1);
}

TEST_F(ScriptReader, ASurfaceScriptsDefinitionGoesWithItsReader)
{
    // While the script is read surfaceOnly is 3, so the condition holds and "layer" is delivered,
    // and CFG_Bloom_FX is 0 over its base value of 1. ReadAll closes its spool before returning,
    // so the checks see the first undefined and the second back at 1.
    Write("shaders/a.surf", "#def surfaceOnly 3\n#def CFG_Bloom_FX 0\n#if eq surfaceOnly 3\nlayer\n#fi\n");
    HELP_Defs().setSpoolVal("CFG_Bloom_FX", 1, DEF_Base);
    EXPECT_EQ(ReadAll("data:shaders\\a.surf", DEF_Surface).lines, (std::vector<std::string>{"layer"}));
    EXPECT_EQ(Def("surfaceOnly"), -1);
    EXPECT_EQ(Def("CFG_Bloom_FX"), 1);
}

// ---- Manifests ----------------------------------------------------------------------------------

const namedData* Global(const char* name)
{
    // Identifiers of global values are made with false as the second argument, those of
    // definitions with true; the two must not be mixed when looking something up.
    for (const namedData* value : gG3WS.globals)
        if (value->identifier == GFX_identGenStr(name, false))
            return value;
    return nullptr;
}

TEST_F(ScriptReader, ManifestGlobalLines)
{
    // Type words are matched without regard to case and need their count written out: "float
    // noCount" makes no value, although HELP_ParseValueType takes a bare "float" as one number. A
    // count of 0, one too large, an unknown type and a missing name make none either, which leaves
    // three, one, pair and six.
    Write("shaders/master.manifest",
          "global vec3 three 0.5 0.25\n"
          "global float1 one 7.5\n"
          "global INT2 pair -2.7 3.9\n"
          "global Vec6 six 1 2 3 4 5 6\n"
          "global float noCount 1\n"
          "global vec0 zero 1\n"
          "global mat4 other 1\n"
          "global vec4\n"
          "global vec99999999999 huge 1\n"
          "load surface\n"
          "unknownKeyword a b\n"
          "lonely\n");
    gG3WS.LoadManifest("master.manifest", DEF_Master);
    ASSERT_EQ(gG3WS.globals.size(), 4u);
    const namedData* three = Global("three");
    ASSERT_NE(three, nullptr);
    // Sizes are in bytes: three floats of 4 bytes. The line gives two numbers, so the third float
    // is 0.
    EXPECT_EQ(three->size, 12);
    EXPECT_EQ(three->type, DT_Float);
    EXPECT_EQ(three->revision, 1);
    const float expectedThree[3] = {0.5f, 0.25f, 0.0f};
    EXPECT_EQ(std::memcmp(three->data, expectedThree, 12), 0);
    const namedData* pair = Global("pair");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->type, DT_Int);
    const int32_t expectedPair[2] = {-2, 3};  // truncated toward zero
    EXPECT_EQ(std::memcmp(pair->data, expectedPair, 8), 0);
    const namedData* six = Global("six");
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->size, 24);
    const float expectedSix[6] = {1, 2, 3, 4, 0, 0};  // beyond the four a line gives: zero
    EXPECT_EQ(std::memcmp(six->data, expectedSix, 24), 0);
    EXPECT_NE(Global("one"), nullptr);
}

TEST_F(ScriptReader, ManifestLoadAndAliasLines)
{
    // An alias line names the surface, then the alias, then an optional argument of which one word
    // is kept: "argument words" is stored as "argument". "load texture" names a kind the manifest
    // does not load, so it leaves nothing behind.
    Write("shaders/master.manifest",
          "load surface hull_surface\n"
          "LOAD Program ship_program\n"
          "load texture nope\n"
          "pmx_alias hull first_alias argument words\n"
          "pmx_alias other FIRST_ALIAS\n"
          "pmx_alias hull second_alias\n");
    gG3WS.LoadManifest("master.manifest", DEF_Master);
    // Loaded by name, without regard to case; the aliases' surfaces loaded (or found) too.
    const surfRes* hullSurface = static_cast<const surfRes*>(gG3WS.surfaces.Find(GFX_identGenStr("HULL_surface", true)));
    ASSERT_NE(hullSurface, nullptr);
    EXPECT_STREQ(hullSurface->path, "data:shaders\\gl_surf\\hull_surface.surf");
    EXPECT_EQ(hullSurface->flags, SURF_NoTextures) << "its script cannot be read";
    const progRes* shipProgram = static_cast<const progRes*>(gG3WS.programs.Find(GFX_identGenStr("ship_program", true)));
    ASSERT_NE(shipProgram, nullptr);
    EXPECT_STREQ(shipProgram->path, "data:shaders\\gl_prog\\ship_program.prog");
    EXPECT_FALSE(shipProgram->loaded);
    // The counts cover the whole workspace, so the test holds only if it starts with no surfaces
    // or programs loaded.
    EXPECT_EQ(gG3WS.surfaces.Count(), 2u) << "hull_surface, hull (the ignored alias line loads nothing)";
    EXPECT_EQ(gG3WS.programs.Count(), 1u);
    const auto* first = static_cast<const aliasEntry*>(gG3WS.aliases.Find(GFX_identGenStr("first_alias", true)));
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->name, "first_alias") << "the first alias of a name wins";
    EXPECT_STREQ(first->argument, "argument");
    EXPECT_EQ(first->surface, gG3WS.LoadSurface("hull", false));
    char argument[256] = "x";
    EXPECT_EQ(GFX_surfAliasResolve(GFX_identGenStr("first_alias", true), argument), GFX_surfLoad("hull", false));
    EXPECT_STREQ(argument, "argument");
    // The buffer still holds "argument" from the call before, so the empty string shows that a
    // failed lookup clears it.
    EXPECT_EQ(GFX_surfAliasResolve(GFX_identGenStr("unknown_alias", true), argument), kInvalidHandle);
    EXPECT_STREQ(argument, "");
    const auto* second = static_cast<const aliasEntry*>(gG3WS.aliases.Find(GFX_identGenStr("second_alias", true)));
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->argument, "");
    gG3WS.Exit();
    EXPECT_EQ(gG3WS.aliases.Find(GFX_identGenStr("first_alias", true)), nullptr);
}

// A master manifest that declares nothing (empty, or comments only), and the first line of one
// that declares nothing, are told naming the manifest, once however often it is read; what the
// manifest can use still loads.
TEST_F(ScriptReader, ManifestsThatDeclareNothingAreToldOnceByName)
{
    struct Case {
        const char* script;
        const char* told;  // null: nothing
        size_t globals;
    };
    // In the third case both "laod surface hull" and "load program" declare nothing, but one trace
    // is expected, for the first of them, and the global line before them still counts.
    const Case cases[] = {
        {"", "Shader manifest data:shaders\\master.manifest declares nothing", 0},
        {"// the shaders\n-- come later\n", "Shader manifest data:shaders\\master.manifest declares nothing", 0},
        {"global vec4 kept 1 2 3 4\nlaod surface hull\nload program\n",
         "Shader manifest data:shaders\\master.manifest: a line that declares nothing is ignored: 'laod surface hull'", 1},
        {"global vec4 kept 1 2 3 4\n", nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Write("shaders/master.manifest", c.script);
        // A workspace of its own for each case: its scripts' faults start untold.
        gG3WS.ExitSurfaces();
        RenderKit::Traces().clear();
        for (int i = 0; i < 2; ++i) {
            // Freed before each read, so that the count checked after the loop is what a single
            // read makes.
            GFX_namedDataSetFree(&gG3WS.globals, true);
            EXPECT_EQ(gG3WS.LoadManifest("master.manifest", DEF_Master), 1);
        }
        EXPECT_EQ(gG3WS.globals.size(), c.globals);
        if (c.told == nullptr) {
            EXPECT_TRUE(RenderKit::Traces().empty());
            continue;
        }
        EXPECT_EQ(RenderKit::TracesContaining(c.told), 1);
        // Together with the check above this proves that the second read added no trace and that
        // no other message came with it.
        EXPECT_EQ(RenderKit::Traces().size(), 1u);
        // The workspace's scripts going, their faults go with them: read again, told again.
        gG3WS.ExitSurfaces();
        RenderKit::Traces().clear();
        gG3WS.LoadManifest("master.manifest", DEF_Master);
        EXPECT_EQ(RenderKit::TracesContaining(c.told), 1);
    }
    // The development manifest holds definitions only: nothing to tell of it.
    Write("dev_config.manifest", "#def CFG_Bloom_FX 1\n");
    RenderKit::Traces().clear();
    gG3WS.LoadManifest("dev_config.manifest", DEF_Base);
    EXPECT_TRUE(RenderKit::Traces().empty());
}

TEST_F(ScriptReader, AManifestThatCannotBeOpened)
{
    // The result is 1 for a manifest that cannot be opened just as for one that is read, so a
    // caller cannot tell them apart by it; the trace naming the path is what shows the failure.
    EXPECT_EQ(gG3WS.LoadManifest("master.manifest", DEF_Master), 1);
    EXPECT_EQ(gG3WS.LoadManifest("dev_config.manifest", DEF_Base), 1);
    EXPECT_TRUE(gG3WS.globals.empty());
    EXPECT_TRUE(HELP_Defs().empty());
    EXPECT_EQ(RenderKit::TracesContaining("data:shaders\\master.manifest"), 1);
    EXPECT_EQ(RenderKit::TracesContaining("macmanifest:dev_config.manifest"), 1);
}

}  // namespace
