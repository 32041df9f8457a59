// Program and surface scripts without a device: what a program script asks for (sources,
// attributes, matrices, globals, locals, reload timing), surfaces with their parameters, flags,
// protected states, layers, constants and aliases, instances and their values, and the shader
// reset. Fixture scripts are written by the tests; without a device no program links.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxProgram.h"
#include "Source/Render/GL/gfxProgramScript.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxTexture.h"
#include "tests/Source/Render/GL/RenderScriptKit.h"
#include "tests/Support/GL/Workspace.h"

namespace {

using RenderKit::ScriptFixture;

// Makes the identifier that parameters, layer keys, layer values and globals carry. Programs,
// surfaces and definitions are looked up with true as the second argument instead.
uint32_t Id(const char* name) { return GFX_identGenStr(name, false); }

class ProgramScripts : public ScriptFixture {
protected:
    // Reads a script written at shaders/gl_prog/<name>.prog, both phases.
    void Read(const char* name, progSources& sources, progDecls& decls, bool allowReloads = false,
              float timer = 0.0f)
    {
        // The reader writes a script's reload timing through the two pointers into this fixture's
        // fields. They are not reset between calls, so a test can see whether a read changed them
        // or left them alone.
        reload.allowed = allowReloads;
        reload.displayTimer = timer;
        reload.period = &period;
        reload.next = &next;
        progScriptReader reader(("data:shaders\\gl_prog\\" + std::string(name) + ".prog").c_str(), reload);
        // The order matters: the first phase takes the sources and ends at "compile", and the
        // second goes on from there with the declarations. Both use one reader, so the condition
        // count taken last covers the whole script.
        reader.ReadSources(sources);
        reader.ReadDeclarations(decls);
        consulted = reader.conditionsConsulted();
    }
    progReload reload;
    // -1 is the starting value of both times, so a read that must not touch them can be told from
    // one that sets 0.
    float period = -1.0f;
    float next = -1.0f;
    int consulted = 0;
};

TEST_F(ProgramScripts, SourcesComeInTheirOrderUntilCompile)
{
    Write("shaders/gl_prog/a.vert", "void main() {}\n");
    Write("shaders/gl_prog/common.glsl", "float shared;\n");
    // Sources are gathered line by line, with the keywords matched without regard to case. An
    // unknown kind, an "add" without its file name and unknown words add nothing, and the text
    // after "compile" must not end up among the fragment sources.
    Write("shaders/gl_prog/a.prog",
          "add vert_text #version 330 core\n"
          "add vert_script common.glsl\n"
          "add VERT_SCRIPT a.vert\n"
          "add frag_text void main() {}\n"
          "add geo_script missing.geo\n"
          "add colour_text nothing\n"
          "add vert_script\n"
          "unknown words\n"
          "compile\n"
          "add frag_text after compile\n");
    progSources sources;
    progDecls decls;
    Read("a", sources, decls);
    EXPECT_TRUE(sources.compile);
    // The lists are vertex, fragment and geometry sources in that order. Each piece of text gets a
    // line end of its own, which the "#version" line needs, and the pieces stay in script order
    // because GLSL wants that line first.
    EXPECT_EQ(sources.lists[0], (std::vector<std::string>{"#version 330 core\n", "float shared;\n", "void main() {}\n"}));
    EXPECT_EQ(sources.lists[1], (std::vector<std::string>{"void main() {}\n"}));
    EXPECT_TRUE(sources.lists[2].empty()) << "a file that cannot be read adds nothing";
    EXPECT_EQ(RenderKit::TracesContaining("data:shaders\\gl_prog\\missing.geo"), 1) << "named once";
}

TEST_F(ProgramScripts, DeclarationsAfterCompile)
{
    // The lines mix sound declarations with ones to be skipped: an unknown input name, a matrix
    // kind that does not exist, a matrix without its uniform, a count of 0, an unknown type and a
    // local without a name.
    Write("shaders/gl_prog/b.prog",
          "compile\n"
          "input pos uv0 12\n"
          "input RGBA misc1 bogus -3\n"
          "matrix modelview u_mv\n"
          "matrix camera\n"
          "matrix view u_view\n"
          "matrix lastcameraproj u_last\n"
          "global timeTable\n"
          "global mouseInfo u_mouse\n"
          "local float4 tint 1 0.5\n"
          "local int2 counts 3.9 -2.7\n"
          "local tex diffuse 2\n"
          "local vec0 none 1\n"
          "local mat4 wrong 1\n"
          "local float9 wide 1 2 3 4\n"
          "local float\n");
    progSources sources;
    progDecls decls;
    Read("b", sources, decls);
    // The names from both input lines are gathered into one mask: pos, uv0, RGBA and misc1 give
    // the four bits, and "bogus" adds none.
    EXPECT_EQ(decls.attributeMask, 1u | 64u | 16u | 2048u);
    // The first input line gives 12; the -3 on the second is not positive and leaves it.
    EXPECT_EQ(decls.ringSize, 12) << "the last positive number";
    ASSERT_EQ(decls.matrices.size(), 2u) << "an unknown kind or a missing uniform skips the line";
    EXPECT_EQ(decls.matrices[0].kind, MATRIX_ModelView);
    EXPECT_EQ(decls.matrices[0].uniform, "u_mv");
    EXPECT_EQ(decls.matrices[1].kind, MATRIX_LastCameraProj);
    ASSERT_EQ(decls.globals.size(), 2u);
    EXPECT_EQ(decls.globals[0].identifier, Id("timeTable"));
    // A global may leave its uniform out, unlike a matrix: "matrix camera" above was skipped for
    // the same omission.
    EXPECT_EQ(decls.globals[0].uniform, "timeTable") << "the global's own name";
    EXPECT_EQ(decls.globals[1].uniform, "u_mouse");
    // tint, counts, diffuse and wide remain; "vec0", "mat4" and the nameless "local float" make no
    // entry.
    ASSERT_EQ(decls.locals.size(), 4u);
    EXPECT_EQ(decls.locals[0].type, DT_Float);
    EXPECT_EQ(decls.locals[0].count, 4);
    EXPECT_EQ(decls.locals[0].numbers[1], 0.5f);
    EXPECT_EQ(decls.locals[0].numbers[2], 0.0f) << "missing numbers are 0";
    EXPECT_EQ(decls.locals[1].type, DT_Int);
    EXPECT_EQ(decls.locals[1].count, 2);
    EXPECT_EQ(decls.locals[2].type, DT_Texture);
    EXPECT_EQ(decls.locals[2].numbers[0], 2.0f) << "its texture unit";
    EXPECT_EQ(decls.locals[3].count, 4) << "counts above 4 are 4";

    // One size number alone.
    Write("shaders/gl_prog/c.prog", "compile\ninput 100\n");
    // A fresh set of declarations, so that the mask and the ring size come from this script alone.
    progDecls big;
    Read("c", sources, big);
    EXPECT_EQ(big.attributeMask, 0u);
    EXPECT_EQ(big.ringSize, 100) << "limited to 32 when the rings are made";
}

// A program script damaged as a disk or an editor leaves it: every line that binds nothing is kept
// with why, and every input and uniform the shaders ask for that no line gives is named.
TEST_F(ProgramScripts, DamagedScriptsNameTheirFaultyLinesAndTheBindingsTheyMiss)
{
    // What the shaders ask for is read from these sources, so they hold traps: uniforms inside
    // both kinds of comment, which must not count, and an array, which has to be reported as
    // "u_lights" without its brackets.
    Write("shaders/gl_prog/d.vert",
          "#version 330 core\n"
          "// uniform mat4 u_commented;\n"
          "layout(location = 0) in vec4 pos;\n"
          "layout(location = 1) in vec4 norm;\n"
          "uniform mat4 u_projection;\n"
          "uniform mat4 u_camera;\n"
          "uniform vec4 u_lights[4];\n"
          "/* uniform float u_gone; */\n"
          "out vec3 v_normal;\n"
          "void main() { v_normal = norm.xyz; gl_Position = u_projection * u_camera * pos + u_lights[0]; }\n");
    // The member of the uniform block must not be reported as a missing uniform, nor the fragment
    // stage's "in vec3 v_normal" as a missing vertex input, since it is fed by the vertex shader.
    Write("shaders/gl_prog/d.frag",
          "#version 330 core\n"
          "uniform sampler2D u_diffuse;\n"
          "uniform Shared { vec4 u_inBlock; };\n"
          "in vec3 v_normal;\n"
          "out vec4 colour;\n"
          "void main() { colour = texture(u_diffuse, v_normal.xy); }\n");
    const std::string head = "add vert_script d.vert\nadd frag_script d.frag\ncompile\n";
    // Binds each input and uniform the two shaders ask for. The cases below are this text with one
    // line damaged, cut short, added to or left out altogether.
    const std::string whole = "input pos norm\n"
                              "matrix projection u_projection\n"
                              "matrix camera u_camera\n"
                              "global lightTable u_lights\n"
                              "local tex u_diffuse 0\n";
    struct Case {
        const char* what;
        std::string declarations;
        std::vector<std::string> faults;
        std::vector<std::string> unbound;
    };
    // Faults and missing bindings are separate findings. The junk line is a fault but costs no
    // binding, while the empty case has no faulty line and yet misses everything. Missing names
    // come with the vertex inputs first, marked "input", then the uniforms in the order of the
    // sources. In the cut case pos was still bound, so norm is the one input missing.
    const Case cases[] = {
        {"whole", whole, {}, {}},
        {"cut inside its input line", "input pos no", {"'input pos no': 'no' is no vertex input"},
         {"input norm", "u_projection", "u_camera", "u_lights", "u_diffuse"}},
        {"a kind word damaged", "input pos norm\nmatrix projectiom u_projection\nmatrix camera u_camera\n"
                                "global lightTable u_lights\nlocal tex u_diffuse 0\n",
         {"'matrix projectiom u_projection': no matrix kind 'projectiom'"}, {"u_projection"}},
        {"a line without its uniform", "input pos norm\nmatrix projection u_projection\nmatrix camera\n"
                                       "global lightTable u_lights\nlocal tex u_diffuse 0\n",
         {"'matrix camera': no uniform named"}, {"u_camera"}},
        {"a type word damaged", "input pos norm\nmatrix projection u_projection\nmatrix camera u_camera\n"
                                "global lightTable u_lights\nlocal tez u_diffuse 0\n",
         {"'local tez u_diffuse 0': no value type 'tez'"}, {"u_diffuse"}},
        {"junk", whole + "\x7f\x01garbage here\n", {"'\x7f\x01garbage here': no declaration"}, {}},
        {"empty after compile", "", {}, {"input pos", "input norm", "u_projection", "u_camera", "u_lights", "u_diffuse"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("shaders/gl_prog/d.prog", head + c.declarations);
        progSources sources;
        progDecls decls;
        Read("d", sources, decls);
        // Without a "compile" line the reader would have no declarations to judge, so the checks
        // below would mean nothing.
        ASSERT_TRUE(sources.compile);
        EXPECT_EQ(decls.faults, c.faults);
        // Needs both phases' results: the sources tell what the shaders ask for, the declarations
        // what the script gives them.
        EXPECT_EQ(HELP_ProgUnboundBindings(sources, decls), c.unbound);
    }
}

TEST_F(ProgramScripts, ValueTypes)
{
    struct Case {
        const char* word;
        bool ok;
        dataType type;
        int count;
    };
    // A bare word counts 1, and a count above 4 is cut to 4, so "vec7" gives 4; the "Vec6" of a
    // manifest's global line keeps its six. A count below 1 and an unknown word are refused. The
    // type and count in the refused rows are fillers that are not compared.
    const Case cases[] = {
        {"int", true, DT_Int, 1},     {"int3", true, DT_Int, 3},         {"INT2", true, DT_Int, 2},
        {"float", true, DT_Float, 1}, {"float4", true, DT_Float, 4},     {"vec2", true, DT_Float, 2},
        {"vec7", true, DT_Float, 4},  {"tex", true, DT_Texture, 1},      {"texture", true, DT_Texture, 1},
        {"float0", false, DT_Int, 0}, {"int-1", false, DT_Int, 0},       {"mat4", false, DT_Int, 0},
    };
    for (const Case& c : cases) {
        dataType type = DT_Int;
        int count = 0;
        EXPECT_EQ(HELP_ParseValueType(c.word, type, count), c.ok) << c.word;
        if (c.ok) {
            EXPECT_EQ(type, c.type) << c.word;
            EXPECT_EQ(count, c.count) << c.word;
        }
    }
}

TEST_F(ProgramScripts, DebugReloadOnlyWhereReloadsAreAllowed)
{
    Write("shaders/gl_prog/r.prog", "debugReload 2\ncompile\n");
    progSources sources;
    progDecls decls;
    Read("r", sources, decls, false, 10.0f);
    EXPECT_EQ(period, -1.0f);
    EXPECT_EQ(next, -1.0f);
    Read("r", sources, decls, true, 10.0f);
    // The next reload is the display time plus the period: 10 + 2 = 12.
    EXPECT_EQ(period, 2.0f);
    EXPECT_EQ(next, 12.0f);
    // The line now stands after "compile" and is written in capitals: the second phase accepts it
    // too, without regard to case.
    Write("shaders/gl_prog/r.prog", "compile\nDEBUGRELOAD\n");
    Read("r", sources, decls, true, 10.0f);
    EXPECT_EQ(period, -1.0f) << "without an argument: off";
    EXPECT_EQ(next, 0.0f);
    // Two lines in a row: the first sets the period to 3 and the time to 20 + 3 = 23, then the
    // second changes the period to 0 and leaves the time at 23.
    Write("shaders/gl_prog/r.prog", "debugReload 3\ndebugReload 0\n");
    // Emptied first, because the earlier reads already set compile to true and the last check
    // wants this script's own answer.
    sources = progSources{};
    Read("r", sources, decls, true, 20.0f);
    EXPECT_EQ(period, 0.0f);
    EXPECT_EQ(next, 23.0f) << "a period of 0 leaves the time as the line before set it";
    EXPECT_FALSE(sources.compile);
}

TEST_F(ProgramScripts, AProgramWithAReloadPeriodLoadsAgainWhenSelectedAfterIt)
{
    // The workspace is shared by the tests and the fixture does not restore this switch or the
    // display time, so the test puts both back at its end.
    const bool allowed = gG3WS.allowProgramReloads;
    gG3WS.allowProgramReloads = true;
    gG3WS.displayTimer = 10.0f;
    Write("shaders/gl_prog/timed.prog", "debugReload 2\ncompile\n");
    progRes* program = GFX_progGet(GFX_progLoad("timed", false));
    EXPECT_EQ(program->reloadPeriod, 2.0f);
    EXPECT_EQ(program->nextReload, 12.0f);
    // The new period of 5 marks whether the script was read again. At 11 the time of 12 has not
    // come, so selecting the program leaves 2 in place; at 12.5 it has passed.
    Write("shaders/gl_prog/timed.prog", "debugReload 5\ncompile\n");
    gG3WS.displayTimer = 11.0f;
    gG3WS.SelectProgram(program);
    EXPECT_EQ(program->reloadPeriod, 2.0f) << "not due yet";
    gG3WS.displayTimer = 12.5f;
    gG3WS.SelectProgram(program);
    EXPECT_EQ(program->reloadPeriod, 5.0f) << "a program that did not load is tried again when selected";
    // The next time is counted from the moment of the reload, 12.5 + 5 = 17.5, not from the 12 at
    // which it was due.
    EXPECT_EQ(program->nextReload, 17.5f);
    gG3WS.allowProgramReloads = allowed;
    gG3WS.displayTimer = 0.0f;
}

TEST_F(ProgramScripts, ProgramsAreMadeByNameAndKeepTheirHandle)
{
    // The condition names a setting that is not defined here, yet testing it still counts as
    // consulting it, so the program will be read again by a shader reset.
    Write("shaders/gl_prog/solid.prog", "#if eq CFG_Light_Quality 2\n#fi\ncompile\n");
    const dynHandle handle = GFX_progLoad("Solid", false);
    progRes* program = GFX_progGet(handle);
    ASSERT_NE(program, nullptr);
    // The path keeps the spelling of the first load, although later lookups ignore case.
    EXPECT_STREQ(program->path, "data:shaders\\gl_prog\\Solid.prog");
    EXPECT_FALSE(program->loaded) << "no device";
    EXPECT_EQ(program->consulted, 1);
    // Passing true reads the script again but keeps the entry. The handle has to stay the same,
    // since callers hold on to it across reloads.
    EXPECT_EQ(GFX_progLoad("SOLID", true), handle) << "found without regard to case, loaded again";
    EXPECT_EQ(gG3WS.programs.Count(), 1u);
    // A script that cannot be read: a program that is not loaded, under its own handle.
    const dynHandle missing = GFX_progLoad("missing", false);
    // A valid handle does not mean a usable program: callers must look at loaded, or at the result
    // of SelectProgram, which refuses this one and leaves no current program.
    EXPECT_TRUE(missing.isValid());
    EXPECT_FALSE(GFX_progGet(missing)->loaded);
    EXPECT_EQ(RenderKit::TracesContaining("data:shaders\\gl_prog\\missing.prog"), 1);
    EXPECT_FALSE(gG3WS.SelectProgram(GFX_progGet(missing)));
    EXPECT_EQ(gG3WS.currentProgram, nullptr);
    EXPECT_FALSE(gG3WS.SelectProgram(nullptr));
}

// A program script that builds nothing is told, naming the script, once however often it is read
// again; one that asks for a compile is a matter for the device (none here: nothing is told).
TEST_F(ProgramScripts, ScriptsThatBuildNothingAreToldOnceByName)
{
    struct Case {
        const char* name;
        const char* script;
        const char* told;  // null: nothing
    };
    // A script of comments alone counts as empty. "comp" is not taken for "compile", so a file cut
    // off inside that word is told like one without the line.
    const Case cases[] = {
        {"empty", "", "Render program data:shaders\\gl_prog\\empty.prog builds nothing: the script is empty"},
        {"comments", "// to be written\n-- soon\n", "Render program data:shaders\\gl_prog\\comments.prog builds nothing: the script is empty"},
        {"nocompile", "add vert_text void main() {}\nadd frag_text void main() {}\ninput pos\n",
         "Render program data:shaders\\gl_prog\\nocompile.prog builds nothing: it has no 'compile' line"},
        {"cut", "add vert_text void main() {}\ncomp", "Render program data:shaders\\gl_prog\\cut.prog builds nothing: it has no 'compile' line"},
        {"compiles", "add vert_text void main() {}\nadd frag_text void main() {}\ncompile\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(std::string("shaders/gl_prog/") + c.name + ".prog", c.script);
        RenderKit::Traces().clear();
        // The first pass loads the program; the two after it pass true, so the script is read
        // three times in all while one trace is expected.
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(GFX_progGet(GFX_progLoad(c.name, i != 0))->loaded);
        if (c.told == nullptr) {
            EXPECT_TRUE(RenderKit::Traces().empty());
            continue;
        }
        EXPECT_EQ(RenderKit::TracesContaining(c.told), 1);
        EXPECT_EQ(RenderKit::Traces().size(), 1u);
    }
}

// ---- Surfaces -----------------------------------------------------------------------------------

class Surfaces : public ScriptFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first: it empties the records and sets up the aliases before the
        // textures are made.
        ScriptFixture::SetUp();
        // Named textures the scripts refer to (made without a device).
        white = texInst::fromDetails("tex_white", 0, TEX_2D, TF_None, 1, 1, nullptr)->handle();
        grey = texInst::fromDetails("tex_grey", 0, TEX_2D, TF_None, 1, 1, nullptr)->handle();
    }
    // The named textures go after the surfaces, which keep only their handles.
    void TearDown() override
    {
        ScriptFixture::TearDown();
        for (dynHandle texture : {white, grey})
            QvTest::DestroyNamedTexture(texture);
    }
    // Passing true makes sure the script just written is read even when a surface of that name is
    // already in the workspace, where false would merely return the loaded one.
    surfRes* Load(const char* name, const std::string& script)
    {
        Write(std::string("shaders/gl_surf/") + name + ".surf", script);
        return gG3WS.LoadSurface(name, true);
    }
    dynHandle white, grey;
};

// Copies the bytes out as 4-byte floats. The value must not be null, and its size is in bytes, so
// a size of 16 gives four numbers.
std::vector<float> Floats(const namedData* value)
{
    std::vector<float> out(static_cast<size_t>(value->size) / 4);
    std::memcpy(out.data(), value->data, static_cast<size_t>(value->size));
    return out;
}

// Serves a surface's parameters and a layer's values alike. The result is null when the name is
// absent, and it points into the set, so it must not be used after the surface is read again.
const namedData* Find(const std::vector<namedData*>& values, const char* name)
{
    for (const namedData* value : values)
        if (value->identifier == Id(name))
            return value;
    return nullptr;
}

TEST_F(Surfaces, ParametersFlagsLayersConstantsAndAliases)
{
    // Everything before the first "layer" belongs to the surface, and what follows belongs to the
    // layer opened last. That is why "sort scissor", written inside a layer, must not add to the
    // flags.
    surfRes* s = Load("hull",
                      "sort alpha\n"
                      "deathscissor\n"
                      "local float4 tint 1 0.5 0.25\n"
                      "local tex diffuse tex_white\n"
                      "local int2 counts 3.9 -2.7\n"
                      "local tex nothing no_such_texture\n"
                      "local float0 skipped 1\n"
                      "ignored header line\n"
                      "layer\n"
                      "local float before 1\n"
                      "program hull_prog\n"
                      "blendOps srcAlpha invSrcAlpha\n"
                      "depthWrite 0\n"
                      "local float2 offset 2 3\n"
                      "alias diffuse u_diffuse\n"
                      "alias tint u_tint\n"
                      "alias unknown u_unknown\n"
                      "alias counts\n"
                      "sort scissor\n"
                      "layer glow\n"
                      "program glow_prog\n"
                      "layer glow\n"
                      "program glow_prog\n"
                      "cull front\n");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->flags, SURF_AlphaSort | SURF_DeathScissor) << "header keywords only before the first layer";
    EXPECT_TRUE(s->hasProgram);
    // tint, diffuse, counts and nothing. The "float0" line makes no parameter, but a texture
    // parameter whose texture does not exist is still made.
    ASSERT_EQ(s->params.size(), 4u);
    for (size_t i = 1; i < s->params.size(); ++i)
        EXPECT_LT(s->params[i - 1]->identifier, s->params[i]->identifier) << "sorted by identifier";
    EXPECT_EQ(Floats(Find(s->params, "tint")), (std::vector<float>{1.0f, 0.5f, 0.25f, 0.0f}));
    const namedData* counts = Find(s->params, "counts");
    ASSERT_NE(counts, nullptr);
    EXPECT_EQ(counts->type, DT_Int);
    const int32_t truncated[2] = {3, -2};
    EXPECT_EQ(std::memcmp(counts->data, truncated, 8), 0);
    const namedData* diffuse = Find(s->params, "diffuse");
    ASSERT_NE(diffuse, nullptr);
    // A texture parameter holds two handles, the texture in use and its fallback. The script's
    // texture fills both, and an unknown texture name leaves both invalid.
    ASSERT_EQ(diffuse->size, kSurfTextureBytes);
    dynHandle handles[2];
    std::memcpy(handles, diffuse->data, sizeof(handles));
    EXPECT_EQ(handles[0], white);
    EXPECT_EQ(handles[1], white) << "the fallback is the default too";
    std::memcpy(handles, Find(s->params, "nothing")->data, sizeof(handles));
    EXPECT_EQ(handles[0], kInvalidHandle);
    EXPECT_EQ(handles[1], kInvalidHandle);

    ASSERT_EQ(s->layers.size(), 3u);
    const surfLayer* base = s->layers[0];
    EXPECT_EQ(base->key, 0u);
    // Loading with false finds the program that reading the layer already made, so the pointers
    // must be equal.
    EXPECT_EQ(base->program, GFX_progGet(GFX_progLoad("hull_prog", false)));
    // The mask tells which states the layer writes, the fields what it writes: "depthWrite 0" sets
    // the mask bit and stores false. A state without its bit is left alone when the layer is
    // applied.
    EXPECT_EQ(base->state.mask, STATE_BlendOps | STATE_DepthWrite);
    EXPECT_FALSE(base->state.depthWrite);
    // The constants and aliases, sorted: before, offset; diffuse and tint by their uniforms.
    ASSERT_EQ(base->values.size(), 4u);
    for (size_t i = 1; i < base->values.size(); ++i)
        EXPECT_LT(base->values[i - 1]->identifier, base->values[i]->identifier);
    const namedData* offset = Find(base->values, "offset");
    ASSERT_NE(offset, nullptr);
    // The index tells the two kinds apart: -1 for a constant with its own bytes, otherwise the
    // position in the surface's parameters where the alias finds its data. That is why an alias
    // has a size of 0.
    EXPECT_EQ(offset->index, -1) << "a constant";
    const namedData* alias = Find(base->values, "u_diffuse");
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->type, DT_Texture);
    EXPECT_EQ(alias->size, 0);
    // The position is the one in the sorted parameters, so aliases have to be resolved after the
    // sorting; the order of the script lines would lead to a different parameter.
    EXPECT_EQ(s->params[static_cast<size_t>(alias->index)]->identifier, Id("diffuse")) << "the parameter's position";
    EXPECT_EQ(s->params[static_cast<size_t>(Find(base->values, "u_tint")->index)]->identifier, Id("tint"));
    EXPECT_EQ(s->layers[1]->key, Id("glow"));
    EXPECT_EQ(s->layers[2]->state.mask, STATE_Cull);
    EXPECT_EQ(gG3WS.programs.Count(), 2u) << "one program made for both glow layers";
}

TEST_F(Surfaces, WithoutAProgramASurfaceHasFlags256AndCannotBeBound)
{
    struct Case {
        const char* name;
        const char* script;
    };
    // Two of the scripts ask for alpha sorting. The flags are compared as a whole, so this also
    // shows that "sort alpha" leaves no trace on a surface without a program.
    const Case cases[] = {
        {"empty_layer", "sort alpha\nlayer\n"},
        {"no_layer", "sort alpha\nlocal float x 1\n"},
        {"program_word_alone", "layer\nprogram\n"},
    };
    for (const Case& c : cases) {
        surfRes* s = Load(c.name, c.script);
        EXPECT_EQ(s->flags, SURF_NoTextures) << c.name;
        EXPECT_FALSE(s->hasProgram) << c.name;
        EXPECT_FALSE(GFX_surfBind(GFX_surfLoad(c.name, false))) << c.name;
        const dynHandle instance = GFX_surfInstanceCreate(GFX_surfLoad(c.name, false));
        EXPECT_TRUE(instance.isValid()) << "an instance can still be made: " << c.name;
        EXPECT_FALSE(GFX_surfInstanceBind(instance)) << c.name;
        EXPECT_FALSE(GFX_surfInstanceBind(instance)) << "bound again, still nothing: " << c.name;
        // No bind succeeded, so there is no surface whose layers could be walked.
        EXPECT_EQ(GFX_surfInstanceNextLayer(0, 0), -1) << c.name;
    }
    // A script that cannot be read: flags 256 and one trace with its path.
    const dynHandle missing = GFX_surfLoad("not_there", false);
    EXPECT_TRUE(missing.isValid());
    EXPECT_EQ(GFX_surfGet(missing)->flags, SURF_NoTextures);
    EXPECT_EQ(RenderKit::TracesContaining("data:shaders\\gl_surf\\not_there.surf"), 1);
}

// What keeps a surface script from drawing is told, naming the script, once per script and kind
// however often it is read: no layer naming a program (the script empty, its program line
// misspelt or cut off), and the first line it has no place for (which is ignored, as before).
TEST_F(Surfaces, ScriptsThatCannotDrawAreToldOnceByName)
{
    struct Case {
        const char* name;
        const char* script;
        std::vector<const char*> told;
    };
    // A script can be told of twice, once for drawing nothing and once for a line it cannot use,
    // as "misspelt" shows. In "stray" a layer does name a program, so the first message is absent,
    // and 'sort sideways' is the one line told.
    const Case cases[] = {
        {"empty", "", {"Render surface data:shaders\\gl_surf\\empty.surf draws nothing: the script is empty"}},
        {"comments", "// nothing yet\n-- nor here\n", {"Render surface data:shaders\\gl_surf\\comments.surf draws nothing: the script is empty"}},
        {"misspelt", "layer\nprogramme hull_prog\ncull none\n",
         {"Render surface data:shaders\\gl_surf\\misspelt.surf draws nothing: no layer names a program",
          "Render surface data:shaders\\gl_surf\\misspelt.surf: a line it cannot use is ignored: 'programme hull_prog'"}},
        {"cut", "local float4 tint 1 1 1 1\nlayer\nprog",
         {"Render surface data:shaders\\gl_surf\\cut.surf draws nothing: no layer names a program",
          "Render surface data:shaders\\gl_surf\\cut.surf: a line it cannot use is ignored: 'prog'"}},
        {"stray", "local float4 tint 1 1 1 1\nsort sideways\nlayer\nprogram hull_prog\nblendOps sideways\nalias nothing u_x\n",
         {"Render surface data:shaders\\gl_surf\\stray.surf: a line it cannot use is ignored: 'sort sideways'"}},
        {"sound", "local float4 tint 1 1 1 1\nlayer\nprogram hull_prog\ncull none\nalias tint u_tint\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderKit::Traces().clear();
        Load(c.name, c.script);
        GFX_surfLoad(c.name, true);
        GFX_surfLoad(c.name, true);
        for (const char* told : c.told)
            EXPECT_EQ(RenderKit::TracesContaining(told), 1) << told;
        // Counts the traces that carry this script's path, so that no further message about it
        // slips through. The total would not do: the scripts of the programs named here are not
        // written, and loading them can leave traces of their own.
        EXPECT_EQ(RenderKit::TracesContaining(std::string("data:shaders\\gl_surf\\") + c.name + ".surf"),
                  static_cast<int>(c.told.size()));
    }
}

TEST_F(Surfaces, ProtectedStatesAreNamedNotSet)
{
    // After "protect" in the header a state line gives the name of a state to guard. Its mask bit
    // is set while the field keeps its default, so "depthWrite 0" leaves true, and a word that
    // names no state is passed over.
    surfRes* s = Load("guarded", "protect\ndepthWrite 0\ncull front\nbogus word\nlayer\nprogram p\n");
    EXPECT_EQ(s->protectedState.mask, STATE_DepthWrite | STATE_Cull);
    EXPECT_TRUE(s->protectedState.depthWrite) << "the value written is not taken";
    EXPECT_EQ(s->protectedState.cull, 0u);
    surfRes* open = Load("open", "depthWrite 0\nlayer\nprogram p\n");
    EXPECT_EQ(open->protectedState.mask, 0) << "state lines before \"protect\" are ignored";
}

TEST_F(Surfaces, LayersAreWalkedByKey)
{
    // By position the layers are glow, unnamed and glow, each with its own cull mode, so the
    // recorded modes tell which layers were applied and in what order.
    Load("keyed", "layer glow\nprogram p\ncull front\nlayer\nprogram p\ncull back\nlayer glow\nprogram p\n"
                  "cull both\n");
    const dynHandle instance = GFX_surfInstanceCreate(GFX_surfLoad("keyed", false));
    EXPECT_EQ(GFX_surfInstanceNextLayer(0, 0), -1) << "nothing bound";
    ASSERT_TRUE(GFX_surfInstanceBind(instance));
    const uint32_t glow = Id("glow");
    std::vector<uint32_t> culls;
    // The call searches from the given position, requests the states of the first layer with that
    // key and returns the position after it. For glow, 0 gives 1, 1 gives 3 and 3 gives -1, so a
    // result equal to the number of layers is still a layer applied.
    for (int next = GFX_surfInstanceNextLayer(0, glow); next != -1; next = GFX_surfInstanceNextLayer(next, glow))
        culls.push_back(gG3WS.requested.cull);
    EXPECT_EQ(culls, (std::vector<uint32_t>{gfxEnum::Front, gfxEnum::FrontAndBack})) << "the glow layers in order";
    culls.clear();
    // For key 0 the search from 0 passes over the first glow layer, applies the second layer and
    // returns 2; from 2 on no unnamed layer is left.
    for (int next = GFX_surfInstanceNextLayer(0, 0); next != -1; next = GFX_surfInstanceNextLayer(next, 0))
        culls.push_back(gG3WS.requested.cull);
    EXPECT_EQ(culls, (std::vector<uint32_t>{gfxEnum::Back})) << "the unnamed one";
    EXPECT_EQ(GFX_surfInstanceNextLayer(3, 0), -1) << "past the end";
    EXPECT_EQ(GFX_surfInstanceNextLayer(-1, 0), -1);
    EXPECT_EQ(gG3WS.layerIndex, -1);
    // Unbinds the instance, so that the shared workspace does not keep it bound once the test is
    // over.
    GFX_surfInstanceBind(kInvalidHandle);
}

TEST_F(Surfaces, UnprotectedBlendFactorsAreNoLongerTheBoundSurfaces)
{
    Load("blended", "layer\nprogram p\nblendOps srcAlpha invSrcAlpha\ndepthWrite 0\n");
    const dynHandle instance = GFX_surfInstanceCreate(GFX_surfLoad("blended", false));
    ASSERT_TRUE(GFX_surfInstanceBind(instance));
    // 1 is the position after the single layer, not the layer's own.
    EXPECT_EQ(GFX_surfInstanceNextLayer(0, 0), 1);
    EXPECT_EQ(gG3WS.requested.blendOps[0], gfxEnum::SrcAlpha);
    // The last argument decides how long the factors hold. With false they last until the next
    // layer sets its own; with true the bound surface gives up its blend factors, and its layers
    // no longer request them.
    GFX_globalQuickStateBlendOps(BLEND_One, BLEND_One, BLEND_Zero, BLEND_Zero, false);
    GFX_surfInstanceNextLayer(0, 0);
    EXPECT_EQ(gG3WS.requested.blendOps[0], gfxEnum::SrcAlpha) << "the layer sets its factors again";
    GFX_globalQuickStateBlendOps(BLEND_One, BLEND_One, BLEND_Zero, BLEND_Zero, true);
    GFX_surfInstanceNextLayer(0, 0);
    EXPECT_EQ(gG3WS.requested.blendOps[0], gfxEnum::One) << "no longer";
    EXPECT_FALSE(gG3WS.requested.depthWrite) << "its other states still apply";
    GFX_surfInstanceBind(kInvalidHandle);
}

TEST_F(Surfaces, InstancesCopyCloneAndChangeTheirSurface)
{
    Load("first", "local float4 tint 1 1 1 1\nlocal float glow 2\nlocal tex diffuse tex_white\nlayer\nprogram p\n");
    Load("second", "local float4 tint 0 0 0 0\nlocal tex diffuse tex_grey\nlocal float extra 7\nlayer\nprogram p\n");
    const dynHandle first = GFX_surfLoad("first", false);
    const dynHandle second = GFX_surfLoad("second", false);
    dynHandle instance = GFX_surfInstanceCreate(first);
    ASSERT_TRUE(instance.isValid());
    // The handle of an instance carries the index of its surface in spare, so it has to be updated
    // whenever the instance moves to another surface, as checked again after the change below.
    EXPECT_EQ(instance.spare, static_cast<uint16_t>(first.index));
    EXPECT_EQ(GFX_surfInstanceGetRes(instance), first);
    EXPECT_EQ(GFX_surfInstanceCreate(kInvalidHandle), kInvalidHandle);

    // Its own tint, then a move to the second surface that also brings a tint: its own stays.
    RenderKit::Value red("tint", {1.0f, 0.0f, 0.0f, 1.0f});
    std::vector<namedData*>& values = red.set;
    GFX_surfInstanceSetData(instance, &values);
    EXPECT_EQ(Floats(GFX_surfInstanceFindValue(instance, Id("tint"))), (std::vector<float>{1, 0, 0, 1}));
    RenderKit::Value blue("tint", {0.0f, 0.0f, 1.0f, 1.0f}), extra("extra", {9.0f});
    // The set is put together by hand in arbitrary order, so it is sorted by identifier before it
    // is handed over.
    std::vector<namedData*> moving{&blue.data, &extra.data};
    GFX_namedDataSetSort(&moving);
    // For a parameter of the new surface the instance's own value comes first, then the given one,
    // then the surface's default. So tint stays red over the given blue, extra takes the given 9
    // over the default 7, and diffuse keeps white, copied from the first surface, over the second
    // one's grey.
    const dynHandle moved = GFX_surfInstanceChangeRes(instance, second, &moving);
    EXPECT_EQ(moved, instance);
    EXPECT_EQ(moved.spare, static_cast<uint16_t>(second.index));
    EXPECT_EQ(GFX_surfInstanceGetRes(instance), second);
    EXPECT_EQ(Floats(GFX_surfInstanceFindValue(instance, Id("tint"))), (std::vector<float>{1, 0, 0, 1}))
        << "the instance's own value wins";
    EXPECT_EQ(Floats(GFX_surfInstanceFindValue(instance, Id("extra"))), (std::vector<float>{9})) << "given";
    EXPECT_EQ(GFX_surfInstanceFindValue(instance, Id("glow")), nullptr) << "the second surface has none";
    dynHandle handles[2];
    std::memcpy(handles, GFX_surfInstanceFindValue(instance, Id("diffuse"))->data, sizeof(handles));
    EXPECT_EQ(handles[0], white) << "its own texture value came along";
    EXPECT_EQ(GFX_surfInstanceChangeRes(instance, kInvalidHandle, &moving), instance) << "unchanged";

    // Starts at 99 so that the 0 expected below shows the clone writes it.
    uint32_t flags = 99;
    dynHandle copy = GFX_surfInstanceClone(instance, &flags);
    EXPECT_TRUE(copy.isValid());
    EXPECT_NE(copy, instance);
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(Floats(GFX_surfInstanceFindValue(copy, Id("tint"))), (std::vector<float>{1, 0, 0, 1}));
    EXPECT_NE(GFX_surfInstanceFindValue(copy, Id("tint"))->data, GFX_surfInstanceFindValue(instance, Id("tint"))->data)
        << "its own bytes";
    EXPECT_EQ(GFX_surfInstanceClone(kInvalidHandle, &flags), kInvalidHandle);
    EXPECT_EQ(flags, 0u);

    // The n-th texture parameter of the surface.
    const namedData* texture = GFX_surfInstanceIndexTexture(instance, 0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->identifier, Id("diffuse"));
    EXPECT_EQ(GFX_surfInstanceIndexTexture(instance, 1), nullptr);

    // Destroying clears the caller's handle, which makes a second call with the same variable
    // harmless; a null pointer is accepted too.
    GFX_surfInstanceDestroy(&copy);
    EXPECT_FALSE(copy.isValid());
    GFX_surfInstanceDestroy(&copy);
    GFX_surfInstanceDestroy(nullptr);
    // Destroying clears the variable it is given but not other copies of the handle. Such a copy
    // must lead to nothing: the lookup gives null and setting values through it has no effect.
    const dynHandle stale = instance;
    GFX_surfInstanceDestroy(&instance);
    EXPECT_EQ(GFX_surfInstanceGet(stale), nullptr);
    GFX_surfInstanceSetData(stale, &values);
    // The original and its clone are both gone, and the refused clone and create calls left
    // nothing behind.
    EXPECT_EQ(gG3WS.surfaceInstances.Count(), 0u);
}

TEST_F(Surfaces, TheShaderResetReadsAgainOnlyScriptsThatTestedASetting)
{
    HELP_Defs().setSpoolVal("CFG_Light_Quality", 1, DEF_Base);
    // At level 1 the condition "gte CFG_Light_Quality 2" fails, so the surface starts without
    // alpha sorting; the change to 2 further down makes the condition hold.
    Load("tests_setting", "#if gte CFG_Light_Quality 2\nsort alpha\n#fi\nlayer\nprogram p\n");
    Load("tests_nothing", "layer\nprogram p\n");
    Write("shaders/gl_prog/p.prog", "#if def CFG_Light_Quality\n#fi\ncompile\n");
    // Loading the surfaces above already made program p, before its script was written, so true is
    // needed to have the new script read.
    progRes* program = GFX_progGet(GFX_progLoad("p", true));
    Write("shaders/gl_prog/q.prog", "compile\n");
    progRes* plain = GFX_progGet(GFX_progLoad("q", false));
    EXPECT_EQ(program->consulted, 1);
    EXPECT_EQ(plain->consulted, 0);
    // Each file is changed so that reading it again would show: tests_nothing would become
    // alpha-sorted, p would drop to no conditions and q would rise to one. tests_setting stays as
    // written, since the new value alone changes its result.
    Write("shaders/gl_surf/tests_nothing.surf", "sort alpha\nlayer\nprogram p\n");
    Write("shaders/gl_prog/p.prog", "compile\n");
    Write("shaders/gl_prog/q.prog", "#if def CFG_Light_Quality\n#fi\ncompile\n");
    HELP_Defs().setSpoolVal("CFG_Light_Quality", 2, DEF_Base);
    // What counts is whether the script tested a setting when it was last read, not what the file
    // holds now: p is read again although its new script has no condition, and q is not although
    // its new script has one.
    gG3WS.ResetShaders();
    EXPECT_EQ(gG3WS.LoadSurface("tests_setting", false)->flags, SURF_AlphaSort) << "read again";
    EXPECT_EQ(gG3WS.LoadSurface("tests_nothing", false)->flags, 0u) << "not read again";
    EXPECT_EQ(program->consulted, 0) << "read again: its new script tests nothing";
    EXPECT_EQ(plain->consulted, 0) << "not read again";
}

}  // namespace
