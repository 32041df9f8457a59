// The state-block language: the scanner's rules as a table of texts and the tokens, values, lines
// and stray bytes they give; files as a table of texts and what they build and report; and every
// command keyword's argument bytes and call through a table whose slots record their calls.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/Render/GL/rglProgramManagers.h"
#include "legacy/Source/Render/Objects/StateBlock/StateCommandBlock.h"
#include "tests/Support/TestProgram.h"
#include "tests/legacy/Source/Render/Objects/StateBlock/StateBlockTestKit.h"

namespace {

using namespace StateBlockKit;

// ---- The scanner -------------------------------------------------------------------------------------

std::string Describe(const std::vector<StateLexeme>& lexemes)
{
    // Renders a scan as one string so that a whole token list can be compared in a single check:
    // token names joined by single spaces, with a value or text behind the tokens that carry one.
    // An empty list gives an empty string.
    std::string out;
    for (const StateLexeme& lexeme : lexemes) {
        if (!out.empty())
            out += " ";
        out += stateTokenName(lexeme.token);
        // The token is told apart by its printed name, so renaming a token in stateTokenName would
        // silently drop its value from the output as well as change the expected strings.
        const std::string name = stateTokenName(lexeme.token);
        // std::to_string writes six decimals, and the cut keeps the point and two digits:
        // 1500.000000 has its point at index 4, so seven characters stay, giving 1500.00. Digits
        // past the second are dropped, not rounded, so table values should be exact in two
        // decimals.
        if (name == "FLOAT")
            out += "=" + std::to_string(lexeme.number).substr(0, std::to_string(lexeme.number).find('.') + 3);
        else if (name == "LONG" || name == "BOOL" || name == "STATEVARTYPE")
            out += "=" + std::to_string(lexeme.value);
        else if (name == "STRING" || name == "VARIABLE")
            out += ":" + lexeme.text;
    }
    return out;
}

// Each row is scanned on its own and checked three ways: the tokens, the bytes that no rule
// matched, and the line of the last token. A row passes only if all three agree, so a byte that
// moves from a token to the stray list shows up twice.
TEST(StateScanner, TokensValuesAndStrayBytes)
{
    struct Case {
        const char* what;
        // A std::string rather than a literal, because the length rows build their text at run
        // time.
        std::string text;
        // Null where the full listing would be too long to write out; such a row is checked by its
        // number of tokens instead.
        const char* tokens;
        // The skipped bytes in the order they were met. For "a\r\nb\r\n" both carriage returns
        // land here while the line feeds are only counted.
        const char* stray;
        uint32_t lastLine;
    };
    // One byte more than the longest lexeme accepted. Used whole it must give YYLMAX, and with its
    // first byte cut off it is exactly 8191 bytes and must scan as an ordinary identifier.
    const std::string huge(8192, 'a');
    // Several rows fix where one token ends and the next begins: "1e5" is the number 1 followed by
    // the identifier e5, since the exponent is taken only after a fraction. In the control-byte
    // row the literal is split before "b" because b is a hex digit and would otherwise become part
    // of the \x01 escape.
    const Case cases[] = {
        {"a keyword followed by a letter is an identifier", "textures texture", "STRING:textures TEXTURE $end", "", 0},
        {"static_opt is one keyword", "static_opt static_", "STATICOPTVAR STATICVAR $end", "_", 0},
        {"numbers have no sign", "-2.5", "FLOAT=2.50 $end", "-", 0},
        {"an exponent needs a fraction", "1e5", "FLOAT=1.00 STRING:e5 $end", "", 0},
        {"an exponent after a fraction", "1.5e+3 2.5E-1", "FLOAT=1500.00 FLOAT=0.25 $end", "", 0},
        {"a trailing point is a stray byte", "2.", "FLOAT=2.00 $end", ".", 0},
        {"a fraction without an integer part", ".5", "FLOAT=0.50 $end", "", 0},
        {"hex needs a lower-case x", "0x1F 0X1F", "LONG=31 FLOAT=0.00 STRING:X1F $end", "", 0},
        {"0x without digits is a number and an identifier", "0x", "FLOAT=0.00 STRING:x $end", "", 0},
        {"hex digits of both cases", "0xfFfFfFfF", "LONG=4294967295 $end", "", 0},
        {"carriage returns are stray bytes", "a\r\nb\r\n", "STRING:a STRING:b $end", "\r\r", 2},
        {"line comments of both kinds count their line feed", "// x\n-- y\nz", "STRING:z $end", "", 2},
        {"a final comment without a line feed is scanned", "-- c", "STRING:c $end", "--", 0},
        {"reserved operators", ">= <= == != < >", "GE LE EQ NE $end", "<>", 0},
        {"reserved words", "while if else print textureMatrix", "WHILE IF ELSE PRINT TEXTUREMATRIX $end", "", 0},
        {"punctuation", "(){},", "OPENBRACKET CLOSEBRACKET OPENBRACE CLOSEBRACE COMMA $end", "", 0},
        {"variables need a letter after the dollar", "$ab1 $1", "VARIABLE:$ab1 FLOAT=1.00 $end", "$", 0},
        {"#define and a lone hash", "#define #x", "DEFINE STRING:x $end", "#", 0},
        {"bools", "true false", "BOOL=1 BOOL=0 $end", "", 0},
        {"parameter types", "Bool Float Int Vector Colour Texture",
         "STATEVARTYPE=0 STATEVARTYPE=1 STATEVARTYPE=2 STATEVARTYPE=3 STATEVARTYPE=4 STATEVARTYPE=5 $end", "", 0},
        {"keywords are case-sensitive", "Simple simple", "STRING:Simple SIMPLE $end", "", 0},
        {"the combiner words", "numCombiners constColour0 constColour1 colourSumClamp",
         "NUMCOMBINERS CONSTCOLOUR0 CONSTCOLOUR1 COLOURSUMCLAMP $end", "", 0},
        {"bytes from 127 up and other control bytes are stray", "a\x7f\xff\x01" "b", "STRING:a STRING:b $end",
         "\x7f\xff\x01", 0},
        {"underscore splits identifiers", "a_b", "STRING:a STRING:b $end", "_", 0},
        {"a lexeme over 8191 bytes", "x " + huge, "STRING:x YYLMAX", "", 0},
        {"a lexeme of 8191 bytes", huge.substr(1), nullptr, "", 0},
    };
    for (const Case& c : cases) {
        std::string stray;
        // A scan that runs through ends with $end, while one stopped by an overlong lexeme ends
        // with YYLMAX and has no $end after it.
        const std::vector<StateLexeme> lexemes = stateScan(c.text, &stray);
        // The row without a listing expects two tokens, the 8191-byte identifier and $end; had the
        // limit been one lower, the scan would have stopped with YYLMAX instead.
        if (c.tokens != nullptr)
            EXPECT_EQ(Describe(lexemes), c.tokens) << c.what;
        else
            EXPECT_EQ(lexemes.size(), 2u) << c.what;
        EXPECT_EQ(stray, c.stray) << c.what;
        // Taking the last element relies on the list having at least its closing token, even for
        // input that yields nothing else.
        EXPECT_EQ(lexemes.back().line, c.lastLine) << c.what;
    }
}

// ---- Files --------------------------------------------------------------------------------------------

class StateLanguage : public StateBlockTest {};

// Loads each text through the manager and reduces the outcome to a short string, so that what was
// built and what was reported are checked together. Both matter, because an error does not mean
// nothing is found: a simple block keeps the commands read before a syntax error, while a compound
// block broken by one is not returned.
TEST_F(StateLanguage, FilesBuildAndReport)
{
    // Declared before the loop so that it lives through every case, many of which provoke error
    // reports.
    QvTest::FatalReportsExpected expected;
    struct Case {
        const char* what;
        const char* text;
        // The name asked for, which may differ from the names in the text; several rows ask for a
        // block that the file does not define.
        const char* search;
        // Chooses the loader, and with it the meaning of the part after the colon in the expected
        // string: pass names for a compound block, a command count for a simple one.
        bool compound;
        // What is found: "" for nothing, else the block's name and its command count or passes.
        const char* found;
        // A part of a report, or "" for none at all.
        const char* report;
    };
    const Case cases[] = {
        {"an empty file", "", "b", false, "", ""},
        {"comments only", "// one\n-- two\n   \n", "c", true, "", ""},
        {"a syntax error on the first line", "oops", "b", false, "", "Error(line:0) : syntax error, unexpected STRING at 'oops'"},
        {"the line counter", "\n\nsimple b ( ) { lineWidth 2.0 lineWidth }", "b", false, "b:1",
         "Error(line:2) : syntax error, unexpected CLOSEBRACE, expecting FLOAT or VARIABLE at '}'"},
        {"#define after a block", "simple b () {}\n#define X 0x1", "b", false, "b:0",
         "Error(line:1) : syntax error, unexpected DEFINE, expecting $end or SIMPLE or COMPOUND at '#define'"},
        {"static after a block", "simple b () {}\nstatic Texture $t", "b", false, "b:0",
         "syntax error, unexpected STATICVAR, expecting $end or SIMPLE or COMPOUND"},
        {"a block name is needed", "simple {", "b", false, "", "syntax error, unexpected OPENBRACE, expecting STRING at '{'"},
        {"an empty parameter list or a type", "simple b ( , )", "b", false, "",
         "syntax error, unexpected COMMA, expecting CLOSEBRACKET or STATEVARTYPE at ','"},
        {"a comma or a bracket after a parameter", "simple b (Int $a Int $b)", "b", false, "",
         "syntax error, unexpected STATEVARTYPE, expecting CLOSEBRACKET or COMMA at 'Int'"},
        {"no trailing comma", "simple b (Int $a, )", "b", false, "",
         "syntax error, unexpected CLOSEBRACKET, expecting STATEVARTYPE at ')'"},
        {"the combiner parameter words", "simple b () { combinerParam 1.0 }", "b", false, "b:0",
         "syntax error, unexpected FLOAT, expecting NUMCOMBINERS or CONSTCOLOUR0 or CONSTCOLOUR1 or COLOURSUMCLAMP"},
        {"more than four expected tokens name only the unexpected one", "simple b () { 1.0 }", "b", false, "b:0",
         "Error(line:0) : syntax error, unexpected FLOAT at '1.0'"},
        {"a reserved word", "simple b () { textureMatrix }", "b", false, "b:0", "syntax error, unexpected TEXTUREMATRIX at"},
        {"a simple block read before an error stays found", "simple b () { depthWrite true cullMode 2.0 }", "b", false,
         "b:1", "syntax error, unexpected FLOAT, expecting VARIABLE or STRING at '2.0'"},
        {"an empty simple block", "simple b () { }", "b", false, "b:0", ""},
        {"another simple block is not found", "simple a () { depthWrite true }", "b", false, "", ""},
        {"a pass naming a later block", "compound c () { addPass b }\nsimple b () {}", "c", true, "c:",
         "Error at line 0: undefined state block 'b'"},
        {"a pass left out goes on", "simple a () {}\ncompound c () { addPass b addPass a }", "c", true, "c:a",
         "Error at line 1: undefined state block 'b'"},
        {"a compound load failing inside the block finds nothing", "simple a () {}\ncompound c () { addPass a 1.0 1.0 }",
         "c", true, "", "syntax error, unexpected FLOAT, expecting CLOSEBRACE or ADDPASS"},
        {"an undefined symbol drops the command", "simple b () { depthFunc NOTHERE depthWrite true }", "b", false, "b:1",
         "Error at line 0: undefined symbol 'NOTHERE'"},
        {"pass names are case-sensitive", "simple a () {}\ncompound c () { addPass A }", "c", true, "c:",
         "undefined state block 'A'"},
        {"another compound block is not built", "simple a () {}\ncompound d () { addPass a }", "c", true, "", ""},
        {"each compound block has its own passes",
         "simple a () {}\nsimple b () {}\ncompound d () { addPass a }\ncompound c () { addPass b }", "c", true, "c:b", ""},
    };
    for (const Case& c : cases) {
        // The caught lines pile up across loads. Without this, a report from an earlier row could
        // satisfy this one, or fail a row that expects silence.
        Lines().clear();
        // Stays empty when the loader returns null, which is how a row says that nothing was
        // found.
        std::string found;
        if (c.compound) {
            // Every row overwrites the same t.st and loads it again, so the rows depend on the
            // file being read afresh each time. The block belongs to this pointer and is freed
            // before the next row.
            std::unique_ptr<CompoundStateBlock> block = Compound(c.text, c.search);
            if (block != nullptr) {
                // The colon is written even when there are no passes, so "c:" means a block was
                // built with none, as opposed to "" for no block. Two passes would read "c:a,b".
                found = block->getName() + ":";
                for (int i = 0; i < block->getNumBlocks(); ++i)
                    found += (i ? "," : "") + block->getBlock(i)->getName();
            }
        } else if (std::shared_ptr<StateCommandBlock> block = Simple(c.text, c.search)) {
            // Only commands that were really stored are counted: with the undefined symbol
            // NOTHERE, depthFunc is dropped and depthWrite stays, giving b:1.
            found = block->getName() + ":" + std::to_string(block->commands().size());
        }
        EXPECT_EQ(found, c.found) << c.what;
        // The pointer is turned into a string because comparing it with "" would compare
        // addresses. An empty report is the strict case, where any caught line at all fails the
        // row; otherwise one line containing the given part is enough.
        if (std::string(c.report).empty())
            EXPECT_TRUE(Lines().empty()) << c.what << ": " << (Lines().empty() ? "" : Lines().front());
        else
            EXPECT_TRUE(Reported(c.report)) << c.what << ": " << (Lines().empty() ? "(nothing)" : Lines().front());
    }
}

// Symbols outlive the file that defines them, unlike static variables and blocks. The steps depend
// on their order: define K, load a file that does not mention it, then use it from a third.
TEST_F(StateLanguage, DefinitionsLastForLaterFilesAndTheLaterValueWins)
{
    EXPECT_NE(stateSymbolLookup("LEQUAL"), nullptr) << "the symbol file is read at start-up";
    // The second definition replaces the first without being an error, so K ends as 0x20 rather
    // than 0x10.
    Simple("#define K 0x10\n#define K 0x20\nsimple b () { depthFunc K }");
    // A file with no definitions in between shows that starting a new file does not clear the
    // table.
    Simple("simple b () { }");
    // The lookup gives a pointer that is null for an unknown name, so the test must stop here
    // before the value is read.
    ASSERT_NE(stateSymbolLookup("K"), nullptr);
    EXPECT_EQ(stateSymbolLookup("K")->value, 0x20u);
    EXPECT_EQ(stateSymbolLookup("k"), nullptr) << "symbol names keep their case";
    std::shared_ptr<StateCommandBlock> block = Simple("simple b () { depthFunc K }");
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->commands().size(), 1u);
    // The symbol was replaced by its number while parsing, and the command stores that number as
    // its first word.
    EXPECT_EQ(block->commands()[0]->word(0), 0x20u);
}

// The number after addPass only switches the pass on or off. Zero, written 0 or 0.0, switches it
// off; any other value tried here, or no number, leaves it on.
TEST_F(StateLanguage, PassActivityFollowsItsNumber)
{
    std::unique_ptr<CompoundStateBlock> block =
        Compound("simple x () {}\ncompound c () { addPass x 0 addPass x 0.5 addPass x addPass x 0.0 }");
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->getNumBlocks(), 4);
    // Bit i stands for pass i. The numbers 0, 0.5, none and 0.0 give off, on, on, off, so bits 1
    // and 2 are set: 2 + 4 = 6. The 0.5 pass would be lost if the number were cut to an integer
    // before the test.
    EXPECT_EQ(block->getActivePasses(), 0x6u);
}

// Checks which static declarations reach the compound block, how they are ordered and looked up,
// and that the next file starts without them.
TEST_F(StateLanguage, StaticDeclarationsNameStaticVariables)
{
    std::unique_ptr<CompoundStateBlock> block =
        Compound("static Texture $tex\nstatic_opt Texture $opt\nstatic Float $Alpha\nsimple a (Texture $tex) { texture $tex }\n"
                 "compound c () { addPass a }");
    ASSERT_NE(block, nullptr);
    // The list is in name order, not the order of declaration: $tex is declared first but comes
    // second. $Alpha is listed though no block uses it, and the static_opt variable is left out.
    EXPECT_EQ(block->staticVariables(), (std::vector<std::string>{"$Alpha", "$tex"}));
    // A value no lookup here could return, so the checks below prove that the index was written.
    unsigned long index = 99;
    // The lookup ignores case, unlike symbols and pass names: $TEX finds $tex at position 1.
    EXPECT_TRUE(block->findStaticVariable("$TEX", index));
    EXPECT_EQ(index, 1u);
    EXPECT_FALSE(block->findStaticVariable("$opt", index));
    // A failed lookup still writes the index, setting it to the number of entries, here 2. Callers
    // must therefore go by the returned bool and not by the index being unchanged.
    EXPECT_EQ(index, 2u);
    // The static set is the file's own.
    std::unique_ptr<CompoundStateBlock> next = Compound("simple a () {}\ncompound c () { addPass a }");
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->staticVariables().empty());
}

// A parameter in a compound header is accepted by the grammar but leaves no variable behind.
TEST_F(StateLanguage, CompoundHeaderDeclarationsDeclareNothing)
{
    // The compound block has to come first: if its $lost were kept in the parser, it would turn up
    // among the variables of the simple block read next.
    Write("t.st", "compound d (Float $lost) { }\nsimple b () { depthWrite true }");
    std::shared_ptr<StateCommandBlock> block = StateBlockManager::i()->loadStateBlock("b", "data:shaders\\t.st");
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->variables().empty());
}

// Goes through three loads in order: a file that is not there, one that fails partway through, and
// a sound one that must be unaffected by both.
TEST_F(StateLanguage, BadFilesStopThemselvesOnly)
{
    QvTest::FatalReportsExpected expected;
    // A file that cannot be opened is empty.
    EXPECT_EQ(StateBlockManager::i()->loadStateBlock("b", "data:shaders\\missing.st"), nullptr);
    // This has to be checked before the next load, whose reports would fill the list.
    EXPECT_TRUE(Lines().empty());
    // A lexeme too long stops that file with a report naming it; the next file parses.
    Write("long.st", "simple b () { depthWrite true }\n" + std::string(9000, 'q'));
    // The run of 9000 letters is over the 8191-byte limit, but b is complete by then and is still
    // returned.
    EXPECT_NE(StateBlockManager::i()->loadStateBlock("b", "data:shaders\\long.st"), nullptr);
    EXPECT_TRUE(Reported("long.st")) << (Lines().empty() ? "" : Lines().front());
    EXPECT_TRUE(Reported("YYLMAX"));
    EXPECT_NE(Simple("simple b () { }"), nullptr);
}

// ---- Commands: argument bytes and calls -----------------------------------------------------------------

std::string Hex(const unsigned char* bytes, size_t count)
{
    // Two digits per byte, high half first, in memory order. The bytes are unsigned, so the shift
    // gives 0 to 15: 0xe2 becomes "e2". The caller must make sure that count bytes can be read, as
    // nothing here checks it.
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

class StateCommands : public StateBlockTest {};

// Takes each keyword through the whole path: text to one command, the command's packed arguments,
// and the single renderer call it makes. The stored bytes and the call are checked separately, so
// a failure shows whether the parser or the execution is wrong.
TEST_F(StateCommands, EveryKeywordStoresItsBytesAndMakesItsCall)
{
    struct Case {
        const char* source;
        // Several keywords share an id, such as srcBlend, fillMode and cullMode with 0, so the id
        // alone does not identify the keyword; the recorded call tells them apart.
        uint32_t id;
        // Integers and floats take four bytes, low byte first, and a bool takes one, with no
        // padding: "setCap BLEND true" is e20b0000 and then 01. In texgenPlane the floats
        // therefore start at offset 9 - 4 = 5, which is not a multiple of four.
        const char* bytes;  // the first argument bytes, in hex
        // Where text and call differ, this shows the conversion. A number in an integer position
        // loses its fraction, so activeTexture 2.9 selects unit 2, and combinerStageParam names
        // the parameter before the stage but passes the stage first.
        Call call;
    };
    // 1.0f = 0000803f, 0.5f = 0000003f, 2.0f = 00000040, 0.25f = 0000803e.
    const Case cases[] = {
        {"setVertexColour 1.0 0.5 0.25 1.0", 20, "0000803f0000003f0000803e0000803f", {"setVertexColour", {1, 0.5, 0.25, 1}}},
        {"setCap BLEND true", 15, "e20b000001", {"setCap", {0xBE2, 1}}},
        {"depthWrite false", 21, "00", {"setDepthWrite", {0}}},
        {"colourWrite true false true false", 22, "01000100", {"setColourWrite", {1, 0, 1, 0}}},
        {"depthFunc LESS", 3, "01020000", {"setDepthFunc", {0x201}}},
        {"srcBlend SRCALPHA", 0, "04030000", {"setSrcBlend", {0x304}}},
        {"destBlend INVSRCALPHA", 0, "05030000", {"setDestBlend", {0x305}}},
        {"alphaFunc ALWAYS", 3, "07020000", {"setAlphaFunc", {0x207}}},
        {"alphaRef 0.5", 23, "0000003f", {"setAlphaRef", {0.5}}},
        {"fillMode LINE", 0, "00090000", {"setPolyFill", {0x900}}},
        {"cullMode FRONT", 0, "000a0000", {"setCullMode", {0xA00}}},
        {"lineWidth 2.0", 23, "00000040", {"setLineWidth", {2}}},
        {"pointSize 0.5", 23, "0000003f", {"setPointSize", {0.5}}},
        {"polygonOffset 1.0 2.0", 24, "0000803f00000040", {"setPolygonOffset", {1, 2}}},
        {"stencilMask MASK", 0, "ff000000", {"setStencilMask", {0xFF}}},
        {"stencilFunc ALWAYS 0x1 0xFF", 9, "0702000001000000ff000000", {"setStencilFunc", {0x207, 1, 0xFF}}},
        {"stencilOp KEEP REPLACE INCR", 10, "000d0000020d0000030d0000", {"setStencilOp", {0xD00, 0xD02, 0xD03}}},
        {"material DIFFUSE 1.0 0.5 0.5 1.0", 16, "020000000000803f0000003f0000003f0000803f",
         {"setMaterialProperty", {2, 1, 0.5, 0.5, 1}}},
        {"activeTexture 2.9", 0, "02000000", {"setTextureUnit", {2}}},
        {"textureMode ADDMODE", 0, "04050000", {"setTextureUnitMode", {0x504}}},
        {"textureFilter NEAREST LINEAR", 6, "0006000001060000", {"setTextureFilter", {0x600, 0x601}}},
        {"textureWrap REPEAT CLAMP REPEAT", 11, "000700000107000000070000", {"setTextureWrap", {0x700, 0x701, 0x700}}},
        {"texgenMode S OBJECTLINEAR", 5, "00000000020c0000", {"setTexgenMode", {0, 0xC02}}},
        {"texgenPlane T true 1.0 0.5 0.25 2.0", 26, "01000000010000803f0000003f0000803e00000040",
         {"setTexgenPlane", {1, 1, 1, 0.5, 0.25, 2}}},
        {"combinerInput STAGE0 RGB SPAREA RGB SPAREA RGB", 13, "50850000071900002e850000071900002e85000007190000",
         {"combinerInput", {0x8550, 0x1907, 0x852E, 0x1907, 0x852E, 0x1907}}},
        {"combinerOutput STAGE0 RGB SPAREA SPAREA SPAREA RGB RGB true false true", 14,
         "50850000071900002e8500002e8500002e8500000719000007190000010001",
         {"combinerOutput", {0x8550, 0x1907, 0x852E, 0x852E, 0x852E, 0x1907, 0x1907, 1, 0, 1}}},
        {"finalCombinerInput SPAREA RGB SPAREA RGB", 12, "2e850000071900002e85000007190000",
         {"finalCombinerInput", {0x852E, 0x1907, 0x852E, 0x1907}}},
        {"combinerParam numCombiners 2.5", 4, "4e85000002000000", {"combinerParameteri", {0x854E, 2}}},
        {"combinerParam colourSumClamp true", 4, "4f85000001000000", {"combinerParameteri", {0x854F, 1}}},
        {"combinerParam constColour0 1.0 0.5 0.25 1.0", 18, "2a8500000000803f0000003f0000803e0000803f",
         {"combinerParameterfv", {0x852A, 1, 0.5, 0.25, 1}}},
        {"combinerParam constColour1 1.0 0.5 0.25 1.0", 18, "2b8500000000803f0000003f0000803e0000803f",
         {"combinerParameterfv", {0x852B, 1, 0.5, 0.25, 1}}},
        {"combinerStageParam constColour0 STAGE0 1.0 0.5 0.25 1.0", 19,
         "508500002a8500000000803f0000003f0000803e0000803f", {"combinerStageParameterfv", {0x8550, 0x852A, 1, 0.5, 0.25, 1}}},
        {"combinerStageParam constColour1 STAGE0 1.0 0.5 0.25 1.0", 19,
         "508500002b8500000000803f0000003f0000803e0000803f", {"combinerStageParameterfv", {0x8550, 0x852B, 1, 0.5, 0.25, 1}}},
        {"combineSource RGB SPAREA RGB SPAREA", 12, "071900002e850000071900002e850000",
         {"setCombineSource", {0x1907, 0x852E, 0x1907, 0x852E}}},
        {"combineFunction RGB SPAREA 2.0", 17, "071900002e85000000000040", {"setCombineFunction", {0x1907, 0x852E, 2}}},
        {"combineColour 1.0 0.5 0.25 1.0", 20, "0000803f0000003f0000803e0000803f", {"setCombineColour", {1, 0.5, 0.25, 1}}},
        {"combineColourStage 1.0 1.0 0.5 0.25 1.0", 16, "010000000000803f0000003f0000803e0000803f",
         {"setCombineColourForTextureUnit", {1, 1, 0.5, 0.25, 1}}},
        {"disableArrayElement ATTR6", 0, "06000000", {"disableArrayElement", {6}}},
        {"enableArrayElement ATTR6", 0, "06000000", {"enableArrayElement", {6}}},
        {"setProgramVarLocal FP2 0x3 1.0 0.5 0.25 1.0", 8, "02000000030000000000803f0000003f0000803e0000803f",
         {"setProgramLocalVar", {2, 3, 1, 0.5, 0.25, 1}}},
        {"setProgramVarEnv VP1 0x4 1.0 0.5 0.25 1.0", 8, "01000000040000000000803f0000003f0000803e0000803f",
         {"setProgramEnvironmentVar", {1, 4, 1, 0.5, 0.25, 1}}},
    };
    for (const Case& c : cases) {
        std::shared_ptr<StateCommandBlock> block = Simple(std::string("simple b () { ") + c.source + " }");
        // The block and its size are asserted, not just expected, because the lines below
        // dereference the block and take its first command.
        ASSERT_NE(block, nullptr) << c.source;
        ASSERT_EQ(block->commands().size(), 1u) << c.source;
        // The reference points into the block, which the shared pointer keeps alive until the end
        // of this turn of the loop.
        const StateCommand& command = *block->commands()[0];
        EXPECT_EQ(command.id(), c.id) << c.source;
        // The row's own text decides how much is compared, two digits to a byte: ten digits check
        // five bytes. Anything stored beyond that is not looked at.
        EXPECT_EQ(Hex(command.args(), std::strlen(c.bytes) / 2), c.bytes) << c.source;
        // Drops whatever was recorded before this point, so that the count below covers execution
        // alone.
        Calls().clear();
        block->execute();
        ASSERT_EQ(Calls().size(), 1u) << c.source;
        EXPECT_EQ(Calls()[0], c.call) << c.source;
    }
    // The message after the check is evaluated only when the check fails, and then there is at
    // least one line, so front() is not reached on an empty list.
    EXPECT_TRUE(Lines().empty()) << Lines().front();
}

// These two keywords call the program managers and not a slot of the recording table, so the test
// compares the stored function addresses and arguments and does not execute the block.
TEST_F(StateCommands, ProgramSelectionsKeepTheManagersFunctions)
{
    std::shared_ptr<StateCommandBlock> block = Simple("simple b () { setVertexProgram VP1 setFragmentProgram FP2 }");
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->commands().size(), 2u);
    EXPECT_EQ(block->commands()[0]->id(), 1u);
    // The cast brings the manager's function to the common pointer type that commands store, so
    // that the two addresses can be compared.
    EXPECT_EQ(block->commands()[0]->func(), reinterpret_cast<StateFunc>(&VertexProgramManager::setVertexProgram));
    EXPECT_EQ(block->commands()[0]->word(0), 1u);
    EXPECT_EQ(block->commands()[1]->id(), 2u);
    EXPECT_EQ(block->commands()[1]->func(), reinterpret_cast<StateFunc>(&FragmentProgramManager::setFragmentProgram));
    EXPECT_EQ(block->commands()[1]->word(0), 2u);
}

// Follows texture names from parsing, where they become references, to execution, where a known
// texture is bound and an unknown one makes no call.
TEST_F(StateCommands, TexturesBindTheirObjectsAndUnknownOnesDoNothing)
{
    // The texture must be registered before the text is parsed, since the references checked below
    // are already in the commands before anything is executed.
    Texture& stone = *Stone();
    std::shared_ptr<StateCommandBlock> block =
        Simple("simple b () { texture stone textureBind 2.0 stone texture nowhere textureBind 1.0 nowhere }");
    ASSERT_NE(block, nullptr);
    // An unknown texture name does not drop its command, unlike an undefined symbol; it is stored
    // with a zero reference.
    ASSERT_EQ(block->commands().size(), 4u);
    EXPECT_EQ(block->commands()[0]->id(), 25u);
    // The command holds a 32-bit word, not a pointer, and it has to be turned back through
    // stateTextureFromRef.
    EXPECT_EQ(stateTextureFromRef(block->commands()[0]->word(0)), &stone);
    EXPECT_EQ(block->commands()[1]->id(), 28u);
    EXPECT_EQ(block->commands()[1]->word(0), 2u);
    // For textureBind the unit is the first word and the texture reference the second.
    EXPECT_EQ(stateTextureFromRef(block->commands()[1]->word(1)), &stone);
    EXPECT_EQ(block->commands()[2]->word(0), 0u);
    Calls().clear();
    // A unit other than 0 and 2, so that the last expected call can only come from putting back
    // the unit that was current before textureBind.
    CurrentUnit() = 1;
    block->execute();
    // The first four calls are "texture stone", which stays on the current unit. The remaining six
    // are "textureBind 2.0 stone": switch to unit 2, the same four calls, then back to unit 1. The
    // two commands naming nowhere add nothing, not even a change of unit.
    const std::vector<Call> expected = {
        {"getTextureTarget", {}}, {"setTextureTarget", {3585}}, {"bindTexture", {7}}, {"setTextureTarget", {0}},
        {"setTextureUnit", {2}},   {"getTextureTarget", {}},        {"setTextureTarget", {3585}},
        {"bindTexture", {7}},      {"setTextureTarget", {0}},       {"setTextureUnit", {1}}};
    EXPECT_EQ(Calls(), expected);
}

// A variable used without being declared gets its type from the position it stands in, and the
// command keeps placeholder bytes there. The test fixes both the placeholders, which differ by
// type, and the list of variables collected by the block.
TEST_F(StateCommands, ReferencesLeaveWhatTheirRecordsHeld)
{
    std::shared_ptr<StateCommandBlock> block =
        Simple("simple b () { depthFunc $f alphaRef $r depthWrite $w setVertexColour $c texture $t activeTexture $u }");
    ASSERT_NE(block, nullptr);
    const auto& commands = block->commands();
    ASSERT_EQ(commands.size(), 6u);
    // The 2 is the number of the Int type, the same value the scanner gives for the word Int.
    EXPECT_EQ(commands[0]->word(0), 2u) << "an int position holds the recorded type";
    EXPECT_EQ(commands[1]->floatAt(0), -1.0f);
    EXPECT_EQ(commands[2]->args()[0], 0);
    // A colour is four floats, so sixteen bytes and thirty-two hex digits, all zero.
    EXPECT_EQ(Hex(commands[3]->args(), 16), std::string(32, '0'));
    EXPECT_EQ(commands[4]->word(0), 0u);
    // The order is that of use in the text. $u is an Int although a literal for activeTexture is
    // written as a plain number, because the position takes an integer.
    const std::vector<std::pair<std::string, StateVarType>> expected = {
        {"$f", StateVarInt}, {"$r", StateVarFloat}, {"$w", StateVarBool}, {"$c", StateVarColour},
        {"$t", StateVarTexture}, {"$u", StateVarInt}};
    // Equal sizes are asserted first so that the loop cannot index past the end of the block's
    // list.
    ASSERT_EQ(block->variables().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(block->variables()[i]->name, expected[i].first);
        EXPECT_EQ(block->variables()[i]->type, expected[i].second) << expected[i].first;
    }
}

} // namespace
