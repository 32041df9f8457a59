/*
 * Turns state block text into command blocks and compound blocks. parseStateText runs a Parser,
 * which pulls lexemes one at a time from a Scanner and looks each command word up in kCommands to
 * learn its operands, form, function and thunk. Results leave through the g_load globals, steered
 * by g_searchBlockName and g_loadCompound, which have to be set before the parse. Defined symbols
 * stay for later files until stateParserShutdown, while static variable names are dropped after
 * each parse. A syntax error ends the file, but what was already handed over stays.
 */
#include "legacy/Source/Render/Objects/StateBlock/StateParser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>

#include "Source/FileIO/FileStream.h"
#include "Source/Render/GL/rglProgramManagers.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "legacy/Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "legacy/Source/Render/Objects/StateBlock/StateCallThunks.h"
#include "legacy/Source/Render/Objects/StateBlock/StateCommandBlock.h"
#include "src/Shared/Cross/Debug/Debug.h"

// ---- Tokens --------------------------------------------------------------------------------------

#define STATE_COMMAND_KEYWORDS(X)                                                                      \
    X(setVertexColour, SETVERTEXCOLOUR) X(setCap, SETCAP) X(depthWrite, DEPTHWRITE)                      \
    X(colourWrite, COLOURWRITE) X(depthFunc, DEPTHFUNC) X(srcBlend, SRCBLEND) X(destBlend, DESTBLEND)    \
    X(alphaFunc, ALPHAFUNC) X(alphaRef, ALPHAREF) X(fillMode, FILLMODE) X(cullMode, CULLMODE)            \
    X(lineWidth, LINEWIDTH) X(pointSize, POINTSIZE) X(polygonOffset, POLYGONOFFSET)                      \
    X(stencilMask, STENCILMASK) X(stencilFunc, STENCILFUNC) X(stencilOp, STENCILOP)                      \
    X(material, MATERIAL) X(texture, TEXTURE) X(textureBind, TEXTUREBIND)                                \
    X(activeTexture, ACTIVETEXTURE) X(textureMode, TEXTUREMODE) X(textureFilter, TEXTUREFILTER)          \
    X(textureWrap, TEXTUREWRAP) X(texgenMode, TEXGENMODE) X(texgenPlane, TEXGENPLANE)                    \
    X(combinerInput, COMBINERINPUT) X(combinerOutput, COMBINEROUTPUT)                                    \
    X(finalCombinerInput, FINALCOMBINERINPUT) X(combinerParam, COMBINERPARAM)                            \
    X(combinerStageParam, COMBINERSTAGEPARAM) X(combineSource, COMBINESOURCE)                            \
    X(combineFunction, COMBINEFUNCTION) X(combineColour, COMBINECOLOUR)                                  \
    X(combineColourStage, COMBINECOLOURSTAGE) X(disableArrayElement, DISABLEARRAYELEMENT)                \
    X(enableArrayElement, ENABLEARRAYELEMENT) X(setVertexProgram, SETVERTEXPROGRAM)                      \
    X(setFragmentProgram, SETFRAGMENTPROGRAM) X(setProgramVarLocal, SETPROGRAMVARLOCAL)                  \
    X(setProgramVarEnv, SETPROGRAMVARENV) X(textureMatrix, TEXTUREMATRIX) X(numCombiners, NUMCOMBINERS)  \
    X(constColour0, CONSTCOLOUR0) X(constColour1, CONSTCOLOUR1) X(colourSumClamp, COLOURSUMCLAMP)

// The same keyword list expands into enumerators here, names in kTokenNames and rows in kKeywords,
// so a command word added to it reaches all three.
#define STATE_TOKEN_ENUM(word, NAME) NAME,
// The values index kTokenNames, so both must keep the same order. COUNT is the number of tokens,
// not a token.
enum class StateToken : uint16_t {
    END,
    LONG,
    FLOAT,
    DEFINE,
    OPENBRACKET,
    CLOSEBRACKET,
    OPENBRACE,
    CLOSEBRACE,
    COMMA,
    GE,
    LE,
    EQ,
    NE,
    WHILE,
    IF,
    ELSE,
    PRINT,
    BOOL,
    STATICVAR,
    STATICOPTVAR,
    SIMPLE,
    COMPOUND,
    ADDPASS,
    STATEVARTYPE,
    STATE_COMMAND_KEYWORDS(STATE_TOKEN_ENUM) VARIABLE,
    STRING,
    TOOLARGE,
    COUNT
};
#undef STATE_TOKEN_ENUM

namespace {

using T = StateToken;

#define STATE_TOKEN_NAME(word, NAME) #NAME,
const char* const kTokenNames[] = {"$end",  "LONG",     "FLOAT",        "DEFINE", "OPENBRACKET", "CLOSEBRACKET",
                                   "OPENBRACE", "CLOSEBRACE", "COMMA",  "GE",     "LE",          "EQ",
                                   "NE",    "WHILE",    "IF",           "ELSE",   "PRINT",       "BOOL",
                                   "STATICVAR", "STATICOPTVAR", "SIMPLE", "COMPOUND", "ADDPASS", "STATEVARTYPE",
                                   STATE_COMMAND_KEYWORDS(STATE_TOKEN_NAME) "VARIABLE", "STRING", "YYLMAX"};
#undef STATE_TOKEN_NAME
// This catches a missing or extra name but not two swapped ones; the order of the hand-written
// entries has to be kept by eye.
static_assert(sizeof kTokenNames / sizeof kTokenNames[0] == size_t(T::COUNT), "one name per token");

struct Keyword {
    // Matching is case-sensitive: "Bool" is a type, while "bool" is an ordinary STRING.
    const char* text;
    T token;
    // Read only for BOOL and STATEVARTYPE. For a type word it is cast to StateVarType in
    // parameters(), so the numbers in the table must match that enum.
    uint32_t value;
};
#define STATE_KEYWORD_ROW(word, NAME) {#word, T::NAME, 0},
const Keyword kKeywords[] = {
    {"while", T::WHILE, 0},       {"if", T::IF, 0},          {"else", T::ELSE, 0},
    {"print", T::PRINT, 0},       {"true", T::BOOL, 1},      {"false", T::BOOL, 0},
    {"static", T::STATICVAR, 0},  {"static_opt", T::STATICOPTVAR, 0}, {"simple", T::SIMPLE, 0},
    {"compound", T::COMPOUND, 0}, {"addPass", T::ADDPASS, 0}, {"Bool", T::STATEVARTYPE, 0},
    {"Float", T::STATEVARTYPE, 1}, {"Int", T::STATEVARTYPE, 2}, {"Vector", T::STATEVARTYPE, 3},
    {"Colour", T::STATEVARTYPE, 4}, {"Texture", T::STATEVARTYPE, 5},
    STATE_COMMAND_KEYWORDS(STATE_KEYWORD_ROW)};
#undef STATE_KEYWORD_ROW

// A lexeme of 8191 bytes is accepted; one of 8192 ends the scan as TOOLARGE.
constexpr size_t kMaxLexeme = 8191;

// Plain ASCII ranges keep the result independent of the locale, and bytes from 0x80 up are not
// letters. The underscore is not one either.
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsHex(unsigned char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// The longest-match scanner. Rows that match the same longest lexeme resolve to the earlier row,
// so a whole word that is a keyword is that keyword and a longer word is an identifier.
class Scanner {
public:
    // The text is held by reference and must outlive the scanner. With a null stray, unmatched
    // bytes go to standard output.
    Scanner(const std::string& text, std::string* stray) : m_text(text), m_stray(stray) {}

    uint32_t line() const { return m_line; }

    StateLexeme next()
    {
        for (;;) {
            const size_t at = m_pos;
            // At the end the position stays put, so further calls keep giving END.
            if (at >= m_text.size())
                return Make(T::END, at, at);
            const size_t length = Longest(at);
            // The limit is tested before the kind, so it covers comments and runs of whitespace
            // too. The position does not move, and another call would give TOOLARGE again; callers
            // must stop here.
            if (length > kMaxLexeme)
                return Make(T::TOOLARGE, at, at);
            const unsigned char c = Byte(at);
            // Comments and whitespace are consumed with the line feeds they hold.
            if (m_kind == Kind::Skip) {
                // Lines count from 0. Tokens and stray bytes contain no line feed, so counting in
                // skipped text alone is enough.
                for (size_t i = at; i < at + length; ++i)
                    m_line += m_text[i] == '\n' ? 1 : 0;
                m_pos = at + length;
                continue;
            }
            // A byte that no row matches, such as ';' or a carriage return, ends the word before
            // it but does not reach the parser as a token.
            if (m_kind == Kind::Stray) {
                if (m_stray != nullptr)
                    m_stray->push_back(static_cast<char>(c));
                else
                    std::fputc(c, stdout);
                m_pos = at + 1;
                continue;
            }
            // Moving on before Make is fine because Make works from the saved start and end, not
            // from m_pos.
            m_pos = at + length;
            return Make(m_token, at, at + length);
        }
    }

private:
    enum class Kind { Skip, Stray, Token };

    // Past the end this gives 0, which no row accepts, so lookahead such as at + 1 needs no bounds
    // check of its own.
    unsigned char Byte(size_t at) const { return at < m_text.size() ? static_cast<unsigned char>(m_text[at]) : 0; }

    size_t Run(size_t at, bool (*accept)(unsigned char)) const
    {
        size_t end = at;
        while (end < m_text.size() && accept(Byte(end)))
            ++end;
        return end - at;
    }

    // The length of the number (row 4) at `at`, 0 for none.
    size_t NumberLength(size_t at) const
    {
        // A point counts only with digits after it, and an exponent only after a fraction. So "12"
        // has length 2, ".5" has 2 and "1.5e3" has 5, but "1." stops at 1, "1.5e" at 3 and "1e5"
        // at 1, leaving "e5" to be read as a word.
        const size_t digits = Run(at, IsDigit);
        size_t best = digits;
        if (Byte(at + digits) == '.') {
            const size_t fraction = Run(at + digits + 1, IsDigit);
            if (fraction > 0) {
                best = digits + 1 + fraction;
                size_t e = at + best;
                if (Byte(e) == 'e' || Byte(e) == 'E') {
                    ++e;
                    if (Byte(e) == '+' || Byte(e) == '-')
                        ++e;
                    const size_t exponent = Run(e, IsDigit);
                    if (exponent > 0)
                        best = e + exponent - at;
                }
            }
        }
        return best;
    }

    // Decides the row of the longest lexeme at `at` and returns its length.
    size_t Longest(size_t at)
    {
        // The result is passed on in m_kind and, for tokens, m_token. The start must lie inside
        // the text; the length is then at least 1, which is what lets next() move forward.
        const unsigned char c = Byte(at);
        const unsigned char d = Byte(at + 1);
        // Rows 1, 2: a comment runs to and includes a line feed; without one it is no comment.
        if ((c == '/' && d == '/') || (c == '-' && d == '-')) {
            const size_t feed = m_text.find('\n', at + 2);
            if (feed != std::string::npos) {
                m_kind = Kind::Skip;
                return feed + 1 - at;
            }
        }
        // Row 3 against row 4: "0x" and hex digits, else the number.
        if (c == '0' && d == 'x') {
            // "0x1F" is one LONG of four bytes. A bare "0x" falls through and becomes the FLOAT
            // "0" followed by the word "x".
            const size_t hex = Run(at + 2, IsHex);
            if (hex > 0) {
                m_kind = Kind::Token;
                m_token = T::LONG;
                return 2 + hex;
            }
        }
        // A decimal number is a FLOAT even without a point, so "3" is a FLOAT. LONG comes from hex
        // notation alone, which matters wherever the parser demands one or the other.
        if (const size_t number = NumberLength(at); number > 0) {
            m_kind = Kind::Token;
            m_token = T::FLOAT;
            return number;
        }
        if (c == ' ' || c == '\t' || c == '\n') {
            m_kind = Kind::Skip;
            return Run(at, [](unsigned char b) { return b == ' ' || b == '\t' || b == '\n'; });
        }
        m_kind = Kind::Token;
        // compare() shortens its range at the end of the text, so a tail of fewer than seven bytes
        // is simply unequal.
        if (m_text.compare(at, 7, "#define") == 0) {
            m_token = T::DEFINE;
            return 7;
        }
        static const struct {
            const char* text;
            T token;
        } kMarks[] = {{">=", T::GE}, {"<=", T::LE}, {"==", T::EQ}, {"!=", T::NE}, {"(", T::OPENBRACKET},
                      {")", T::CLOSEBRACKET}, {"{", T::OPENBRACE}, {"}", T::CLOSEBRACE}, {",", T::COMMA}};
        // No mark is the beginning of another, so their order has no effect. A lone '>', '<', '='
        // or '!' matches none of them and ends as a stray byte.
        for (const auto& mark : kMarks) {
            const size_t length = std::strlen(mark.text);
            if (m_text.compare(at, length, mark.text) == 0) {
                m_token = mark.token;
                return length;
            }
        }
        // The '$' belongs to the lexeme, so variable names are stored as "$a". A '$' without a
        // letter after it is a stray byte.
        const bool variable = c == '$' && IsLetter(d);
        if (variable || IsLetter(c)) {
            const size_t start = variable ? at + 1 : at;
            const size_t word = (start - at) + 1 + Run(start + 1, [](unsigned char b) { return IsLetter(b) || IsDigit(b); });
            m_token = variable ? T::VARIABLE : T::STRING;
            if (variable)
                return word;
            // A keyword as long as the word or longer ("static_opt" over "static") wins.
            size_t best = word;
            m_keyword = nullptr;
            for (const Keyword& keyword : kKeywords) {
                const size_t length = std::strlen(keyword.text);
                // For "static_opt" the word ends at the underscore with length 6. "static" ties
                // and is taken, then "static_opt" with 10 beats it. For "staticFoo" the word has
                // length 9, both keywords fail, and it stays a STRING. The null test lets the
                // first tie in and keeps later ties out.
                if (length >= best && m_text.compare(at, length, keyword.text) == 0 &&
                    (length > best || m_keyword == nullptr)) {
                    best = length;
                    m_keyword = &keyword;
                }
            }
            if (m_keyword != nullptr)
                m_token = m_keyword->token;
            return best;
        }
        m_kind = Kind::Stray;
        return 1;
    }

    StateLexeme Make(T token, size_t from, size_t to)
    {
        // m_keyword may be left over from an earlier word, but it is read only for BOOL and
        // STATEVARTYPE, tokens that come from the keyword search just made.
        StateLexeme lexeme;
        lexeme.token = token;
        lexeme.text = m_text.substr(from, to - from);
        lexeme.line = m_line;
        if (token == T::LONG) {
            uint64_t value = 0;
            // Starts after "0x". OR with 0x20 folds a letter to lower case, so 'B' gives 11.
            // Clamping after each digit makes "0x1FFFFFFFF" end as 0xFFFFFFFF and keeps the 64-bit
            // value from overflowing however many digits follow.
            for (size_t i = 2; i < lexeme.text.size(); ++i) {
                const char h = lexeme.text[i];
                const uint32_t digit = IsDigit(h) ? uint32_t(h - '0') : uint32_t((h | 0x20) - 'a' + 10);
                value = value * 16 + digit;
                if (value > 0xFFFFFFFFull)
                    value = 0xFFFFFFFFull;
            }
            lexeme.value = static_cast<uint32_t>(value);
        } else if (token == T::FLOAT) {
            // Converting the cut-out text and not the source keeps strtof to the scanner's idea of
            // a number: "1e5" arrives here as "1" and gives 1.
            lexeme.number = std::strtof(lexeme.text.c_str(), nullptr);
        } else if ((token == T::BOOL || token == T::STATEVARTYPE) && m_keyword != nullptr) {
            lexeme.value = m_keyword->value;
        }
        return lexeme;
    }

    const std::string& m_text;
    std::string* m_stray;
    size_t m_pos = 0;
    uint32_t m_line = 0;
    Kind m_kind = Kind::Skip;
    T m_token = T::END;
    const Keyword* m_keyword = nullptr;
};

// ---- Commands ------------------------------------------------------------------------------------

using SlotOf = StateFunc (*)(const rndTable* table);

// Operand kinds of a command row: b bool, f float, i int, s symbol, c colour, v vector, t texture,
// u a float truncated to an int (texture units, the combiner count), k a bool stored as 0 or 1;
// digits 0 to 3 insert the combiner constants 0x854E, 0x854F, 0x852A, 0x852B.
struct CommandRow {
    T token;
    T sub;  // the second keyword of the combiner parameter forms, else END
    // One character per operand, in the order of the slots that the layout table gives for id.
    const char* operands;
    // Neither id nor thunk can be derived from the other: ids 0 to 3 all hold a single int and
    // share Form0, and ids 9, 10 and 11 share Form9.
    uint32_t id;
    SlotOf slot;
    StateCallThunk thunk;
};

// A lambda without captures converts to the plain SlotOf pointer. The cast to StateFunc loses the
// signature, and the thunk gets it back from the type of the same table member, so a row must name
// one member for both; ROW and SUBROW see to that.
#define SLOT(name) [](const rndTable* t) -> StateFunc { return t != nullptr ? reinterpret_cast<StateFunc>(t->name) : nullptr; }
#define THUNK(form, name) &StateThunks::form<decltype(rndTable::name)>
#define ROW(token, operands, id, form, name) {T::token, T::END, operands, id, SLOT(name), THUNK(form, name)},
#define SUBROW(token, sub, operands, id, form, name) {T::token, T::sub, operands, id, SLOT(name), THUNK(form, name)},

// These two functions come from the program managers and not from the table, so they are found
// even when the table is null.
StateFunc VertexProgramSlot(const rndTable*) { return reinterpret_cast<StateFunc>(&VertexProgramManager::setVertexProgram); }
StateFunc FragmentProgramSlot(const rndTable*)
{
    return reinterpret_cast<StateFunc>(&FragmentProgramManager::setFragmentProgram);
}

// Changing a row means keeping three things in step: operand string, form id and thunk. "sbv" with
// id 26, for example, must fit a layout of int, bool and vector. In "0u" the inserted constant
// counts as the first int, although the source holds only the number. The two rows with a texture
// operand have a null thunk.
const CommandRow kCommands[] = {
    ROW(SETVERTEXCOLOUR, "c", 20, Form20, setVertexColour)
    ROW(SETCAP, "sb", 15, Form15, setCap)
    ROW(DEPTHWRITE, "b", 21, Form21, setDepthWrite)
    ROW(COLOURWRITE, "bbbb", 22, Form22, setColourWrite)
    ROW(DEPTHFUNC, "s", 3, Form0, setDepthFunc)
    ROW(SRCBLEND, "s", 0, Form0, setSrcBlend)
    ROW(DESTBLEND, "s", 0, Form0, setDestBlend)
    ROW(ALPHAFUNC, "s", 3, Form0, setAlphaFunc)
    ROW(ALPHAREF, "f", 23, Form23, setAlphaRef)
    ROW(FILLMODE, "s", 0, Form0, setPolyFill)
    ROW(CULLMODE, "s", 0, Form0, setCullMode)
    ROW(LINEWIDTH, "f", 23, Form23, setLineWidth)
    ROW(POINTSIZE, "f", 23, Form23, setPointSize)
    ROW(POLYGONOFFSET, "ff", 24, Form24, setPolygonOffset)
    ROW(STENCILMASK, "s", 0, Form0, setStencilMask)
    ROW(STENCILFUNC, "sii", 9, Form9, setStencilFunc)
    ROW(STENCILOP, "sss", 10, Form9, setStencilOp)
    ROW(MATERIAL, "sc", 16, Form16, setMaterialProperty)
    {T::TEXTURE, T::END, "t", 25, SLOT(bindTexture), nullptr},
    {T::TEXTUREBIND, T::END, "ut", 28, SLOT(bindTextureToTextureUnit), nullptr},
    ROW(ACTIVETEXTURE, "u", 0, Form0, setTextureUnit)
    ROW(TEXTUREMODE, "s", 0, Form0, setTextureUnitMode)
    ROW(TEXTUREFILTER, "ss", 6, Form4, setTextureFilter)
    ROW(TEXTUREWRAP, "sss", 11, Form9, setTextureWrap)
    ROW(TEXGENMODE, "ss", 5, Form4, setTexgenMode)
    ROW(TEXGENPLANE, "sbv", 26, Form26, setTexgenPlane)
    ROW(COMBINERINPUT, "ssssss", 13, Form13, combinerInput)
    ROW(COMBINEROUTPUT, "sssssssbbb", 14, Form14, combinerOutput)
    ROW(FINALCOMBINERINPUT, "ssss", 12, Form12, finalCombinerInput)
    SUBROW(COMBINERPARAM, NUMCOMBINERS, "0u", 4, Form4, combinerParameteri)
    SUBROW(COMBINERPARAM, COLOURSUMCLAMP, "1k", 4, Form4, combinerParameteri)
    SUBROW(COMBINERPARAM, CONSTCOLOUR0, "2c", 18, Form16, combinerParameterfv)
    SUBROW(COMBINERPARAM, CONSTCOLOUR1, "3c", 18, Form16, combinerParameterfv)
    SUBROW(COMBINERSTAGEPARAM, CONSTCOLOUR0, "s2c", 19, Form19, combinerStageParameterfv)
    SUBROW(COMBINERSTAGEPARAM, CONSTCOLOUR1, "s3c", 19, Form19, combinerStageParameterfv)
    ROW(COMBINESOURCE, "ssss", 12, Form12, setCombineSource)
    ROW(COMBINEFUNCTION, "ssf", 17, Form17, setCombineFunction)
    ROW(COMBINECOLOUR, "c", 20, Form20, setCombineColour)
    ROW(COMBINECOLOURSTAGE, "uc", 16, Form16, setCombineColourForTextureUnit)
    ROW(DISABLEARRAYELEMENT, "s", 0, Form0, disableArrayElement)
    ROW(ENABLEARRAYELEMENT, "s", 0, Form0, enableArrayElement)
    {T::SETVERTEXPROGRAM, T::END, "s", 1, &VertexProgramSlot,
     &StateThunks::Form0<decltype(&VertexProgramManager::setVertexProgram)>},
    {T::SETFRAGMENTPROGRAM, T::END, "s", 2, &FragmentProgramSlot,
     &StateThunks::Form0<decltype(&FragmentProgramManager::setFragmentProgram)>},
    ROW(SETPROGRAMVARLOCAL, "siv", 8, Form8, setProgramLocalVar)
    ROW(SETPROGRAMVARENV, "siv", 8, Form8, setProgramEnvironmentVar)
};

#undef SLOT
#undef THUNK
#undef ROW
#undef SUBROW

const uint32_t kCombinerConstants[4] = {0x854E, 0x854F, 0x852A, 0x852B};

} // namespace

const char* stateTokenName(StateToken token)
{
    // A value outside the enum gives "?", so messages can be built from whatever token is at hand.
    return size_t(token) < size_t(T::COUNT) ? kTokenNames[size_t(token)] : "?";
}

std::vector<StateLexeme> stateScan(const std::string& text, std::string* stray)
{
    Scanner scanner(text, stray);
    std::vector<StateLexeme> lexemes;
    for (;;) {
        // The final END or TOOLARGE is part of the result, so the list is never empty.
        lexemes.push_back(scanner.next());
        if (lexemes.back().token == T::END || lexemes.back().token == T::TOOLARGE)
            return lexemes;
    }
}

// ---- Process-wide state --------------------------------------------------------------------------

const char* g_searchBlockName = nullptr;
// When true, simple blocks are gathered as candidates for passes; when false, only one whose name
// equals g_searchBlockName is kept, in g_loadBlock.
bool g_loadCompound = false;
std::shared_ptr<StateCommandBlock> g_loadBlock;
// An owning pointer: the next matching compound block deletes what is stored here, so whoever
// takes the block over has to null this first.
CompoundStateBlock* g_loadCompBlock = nullptr;

namespace {

// Owns its symbols. They are allocated one by one, so pointers handed out stay valid while the
// vector grows.
std::vector<StateSymbol*> g_symbolTable;
// A set, so a repeated declaration counts once and the names come out sorted.
std::set<std::string> s_staticVariables;
std::vector<std::string> s_staticVariableList;

// A declared parameter waiting for its block, which is created only when the whole list has been
// read.
struct PendingVariable {
    std::string name;
    StateVarType type;
};

// The parse of one file: its scanner, lookahead and the lists that die with the file.
class Parser {
public:
    // Both arguments are kept without a copy, the text by the scanner and the name for messages,
    // so they must outlive the parser.
    Parser(const std::string& text, const char* name) : m_scanner(text, nullptr), m_name(name) {}
    ~Parser()
    {
        // Holds operands only when the parse stopped in the middle of a command; a finished
        // command leaves the list empty.
        for (StateParserVariable* operand : m_operands)
            delete operand;
    }

    void run()
    {
        // Loads the first token. From here on, look() is the next token not yet consumed.
        advance();
        if (!file())
            return;
    }

private:
    void advance() { m_look = m_scanner.next(); }
    T look() const { return m_look.token; }
    int line() const { return static_cast<int>(m_look.line); }

    // Reports a syntax error naming what was expected (up to four tokens) and stops the file.
    bool fail(std::initializer_list<T> expected)
    {
        // The scanner cannot go past an oversized lexeme, so it gets its own message in place of a
        // syntax error.
        if (look() == T::TOOLARGE) {
            dbFatalfAux("%s: token too large, exceeds YYLMAX (%zu bytes) at line %d; the rest of the file is ignored",
                        m_name, kMaxLexeme, line());
            return false;
        }
        std::string text = "syntax error, unexpected ";
        text += stateTokenName(look());
        // With no expected token or more than four, the message names only the unexpected one;
        // file() passes six in its early phases. The return value is always false, so callers can
        // return the call itself.
        if (expected.size() >= 1 && expected.size() <= 4) {
            const char* joiner = ", expecting ";
            for (T token : expected) {
                text += joiner;
                text += stateTokenName(token);
                joiner = " or ";
            }
        }
        dbFatalfAux("Error(line:%d) : %s at '%s'\n", line(), text.c_str(), m_look.text.c_str());
        return false;
    }

    bool accept(T token, std::initializer_list<T> expected)
    {
        if (look() != token)
            return fail(expected);
        advance();
        return true;
    }

    bool file()
    {
        // The phase only rises: 0 allows #define, static declarations and blocks, 1 no longer
        // allows #define, and 2 allows blocks only. The loop does not advance by itself; each
        // handler consumes what it read.
        int phase = 0;
        for (;;) {
            const T t = look();
            if (t == T::DEFINE && phase == 0) {
                if (!definition())
                    return false;
            } else if ((t == T::STATICVAR || t == T::STATICOPTVAR) && phase <= 1) {
                phase = 1;
                if (!staticDeclaration())
                    return false;
            } else if (t == T::SIMPLE || t == T::COMPOUND) {
                phase = 2;
                if (!(t == T::SIMPLE ? simpleBlock() : compoundBlock()))
                    return false;
            } else if (t == T::END) {
                return true;
            } else if (phase == 2) {
                return fail({T::END, T::SIMPLE, T::COMPOUND});
            } else {
                return fail({T::END, T::DEFINE, T::STATICVAR, T::STATICOPTVAR, T::SIMPLE, T::COMPOUND});
            }
        }
    }

    bool definition()
    {
        advance();
        if (look() != T::STRING)
            return fail({T::STRING});
        // Copied because advance() overwrites m_look.
        const std::string name = m_look.text;
        advance();
        if (look() != T::LONG)
            return fail({T::LONG});
        // Defining a name again replaces its value, also across files. Commands already built keep
        // the old number, since operands copy it when they are read.
        stateSymbolLookupCreate(name.c_str())->value = m_look.value;
        advance();
        return true;
    }

    bool staticDeclaration()
    {
        // Taken before advance() replaces the token. Both forms are checked alike, but only a
        // "static" name is recorded, and the type word is not kept.
        const bool recorded = look() == T::STATICVAR;
        advance();
        if (look() != T::STATEVARTYPE)
            return fail({T::STATEVARTYPE});
        advance();
        if (look() != T::VARIABLE)
            return fail({T::VARIABLE});
        if (recorded)
            staticVariableCreate(m_look.text.c_str());
        advance();
        return true;
    }

    // "(" declarations ")", the declarations left pending.
    bool parameters()
    {
        if (!accept(T::OPENBRACKET, {T::OPENBRACKET}))
            return false;
        if (look() == T::CLOSEBRACKET)
            return true;
        bool first = true;
        for (;;) {
            // A ")" is acceptable only directly after "(", so "()" passes and "($a)" or "(Int
            // $a,)" does not; first also makes the message list the right tokens.
            if (look() != T::STATEVARTYPE)
                return first ? fail({T::CLOSEBRACKET, T::STATEVARTYPE}) : fail({T::STATEVARTYPE});
            first = false;
            const auto type = static_cast<StateVarType>(m_look.value);
            advance();
            if (look() != T::VARIABLE)
                return fail({T::VARIABLE});
            m_pending.push_back(PendingVariable{m_look.text, type});
            advance();
            if (look() == T::CLOSEBRACKET)
                return true;
            if (look() != T::COMMA)
                return fail({T::CLOSEBRACKET, T::COMMA});
            advance();
        }
    }

    // A block's keyword, name and parameter list, up to its ")" (not consumed).
    bool header(std::string& name)
    {
        advance();
        if (look() != T::STRING)
            return fail({T::STRING});
        name = m_look.text;
        advance();
        return parameters();
    }

    bool simpleBlock()
    {
        std::string name;
        if (!header(name))
            return false;
        // The header is complete at its ")".
        StateBlockManager* manager = StateBlockManager::i();
        m_current = std::make_shared<StateCommandBlock>();
        m_current->setName(name.c_str());
        m_current->setTable(manager != nullptr ? manager->getGL() : nullptr);
        // Declared parameters are added before any command is read, so uses in the body find them
        // with their declared types and do not declare them anew.
        for (const PendingVariable& pending : m_pending)
            m_current->addVariable(pending.name.c_str(), pending.type);
        // The list is a member used by each header in turn, so leftovers would turn up as
        // parameters of the next block.
        m_pending.clear();
        // The block is handed over before its body is read; after a syntax error in the body it
        // remains, with the commands read so far. When several simple blocks carry the searched
        // name, the last one ends up in g_loadBlock.
        if (g_loadCompound)
            m_fileBlocks.push_back(m_current);
        else if (g_searchBlockName != nullptr && name == g_searchBlockName)
            g_loadBlock = m_current;
        advance();
        if (!accept(T::OPENBRACE, {T::OPENBRACE}))
            return false;
        // The end of the text needs no test here: END is not a command, so command() reports it
        // and the loop ends.
        while (look() != T::CLOSEBRACE) {
            if (!command())
                return false;
        }
        advance();
        return true;
    }

    bool compoundBlock()
    {
        std::string name;
        if (!header(name))
            return false;
        advance();
        if (!accept(T::OPENBRACE, {T::OPENBRACE}))
            return false;
        // A compound block declares nothing of its own, and its passes are its own alone.
        m_pending.clear();
        m_passes.clear();
        while (look() == T::ADDPASS) {
            advance();
            if (look() != T::STRING)
                return fail({T::STRING});
            const std::string pass = m_look.text;
            const int passLine = line();
            advance();
            bool active = true;
            // The number is optional. Without it the pass is active; "addPass p 0" adds p as
            // inactive.
            if (look() == T::FLOAT) {
                active = m_look.number != 0.0f;
                advance();
            }
            std::shared_ptr<StateCommandBlock> block;
            // Names must match exactly, case included, and the first candidate wins. Candidates
            // exist only while g_loadCompound is set.
            for (const auto& candidate : m_fileBlocks)
                if (candidate->getName() == pass) {
                    block = candidate;
                    break;
                }
            // An undefined pass is reported and left out, and the later ones move up: if the
            // second of three is unknown, the third becomes pass 1.
            if (block == nullptr)
                dbFatalfAux("Error at line %d: undefined state block '%s'", passLine, pass.c_str());
            else
                m_passes.push_back({block, active});
        }
        if (look() != T::CLOSEBRACE)
            return fail({T::CLOSEBRACE, T::ADDPASS});
        // Without a search name each compound block is built and replaces the one before, so the
        // last in the file remains. A block with another name is checked for syntax but not built.
        if (g_searchBlockName == nullptr || name == g_searchBlockName) {
            StateBlockManager* manager = StateBlockManager::i();
            auto* compound = new CompoundStateBlock();
            compound->setTable(manager != nullptr ? manager->getGL() : nullptr);
            compound->setName(name.c_str());
            for (const auto& pass : m_passes)
                compound->appendStateBlock(pass.first, pass.second);
            // The compound block holds its own references to its passes, so they survive this. A
            // later compound block can name only simple blocks that come after this point.
            m_fileBlocks.clear();
            // Static declarations must precede the first block, so the list is complete by now.
            compound->setStaticVariables(staticVariableGet());
            delete g_loadCompBlock;
            g_loadCompBlock = compound;
        }
        m_passes.clear();
        advance();
        return true;
    }

    const CommandRow* rowOf(T token, T sub) const
    {
        for (const CommandRow& row : kCommands)
            if (row.token == token && row.sub == sub)
                return &row;
        return nullptr;
    }

    // The two combiner words have rows only together with a second keyword, so a search with END
    // would miss them.
    bool isCommand(T token) const { return rowOf(token, T::END) != nullptr || token == T::COMBINERPARAM || token == T::COMBINERSTAGEPARAM; }

    bool command()
    {
        const T token = look();
        if (!isCommand(token) || token == T::TEXTUREMATRIX)
            return fail({});
        advance();
        T sub = T::END;
        if (token == T::COMBINERPARAM) {
            // The second keyword selects the row; for other commands sub stays END, as in the
            // table.
            sub = look();
            if (sub != T::NUMCOMBINERS && sub != T::CONSTCOLOUR0 && sub != T::CONSTCOLOUR1 && sub != T::COLOURSUMCLAMP)
                return fail({T::NUMCOMBINERS, T::CONSTCOLOUR0, T::CONSTCOLOUR1, T::COLOURSUMCLAMP});
            advance();
        } else if (token == T::COMBINERSTAGEPARAM) {
            sub = look();
            if (sub != T::CONSTCOLOUR0 && sub != T::CONSTCOLOUR1)
                return fail({T::CONSTCOLOUR0, T::CONSTCOLOUR1});
            advance();
        }
        // Not null here: isCommand found the plain row, or the tests above let through only second
        // keywords that have one. A keyword added to those tests needs its SUBROW too.
        const CommandRow* row = rowOf(token, sub);
        bool undefined = false;
        for (const char* kind = row->operands; *kind != 0; ++kind) {
            if (!operand(*kind, undefined))
                return false;
        }
        // An undefined symbol costs only its own command. The other operands were still read, so
        // the lookahead is at the next command, but addCommand is not reached and the records have
        // to be freed here.
        if (undefined) {
            for (StateParserVariable* op : m_operands)
                delete op;
            m_operands.clear();
            return true;
        }
        const StateBlockManager* manager = StateBlockManager::i();
        // The block's own table comes first, then the manager's. With neither, rows that take
        // their function from the table record a null one.
        const rndTable* table = m_current->getTable() != nullptr ? m_current->getTable()
                                                                 : (manager != nullptr ? manager->getGL() : nullptr);
        // addCommand deletes the operand records and empties m_operands, ready for the next
        // command.
        m_current->addCommand(static_cast<StateFuncID>(row->id), row->slot(table), row->thunk, m_operands);
        return true;
    }

    // Four FLOAT literals into `out`.
    bool fourFloats(float (&out)[4])
    {
        // The reference to an array of four fixes the count at compile time.
        for (float& f : out) {
            if (look() != T::FLOAT)
                return fail({T::FLOAT});
            f = m_look.number;
            advance();
        }
        return true;
    }

    static int32_t Truncated(float f)
    {
        // A float outside the int range may not be cast in C++, so both ends are clamped first.
        // The negated test also catches NaN, which becomes 0. Otherwise the fraction is dropped:
        // 2.9 gives 2 and -2.9 gives -2.
        if (!(f > -2147483648.0f))
            return f != f ? 0 : INT32_MIN;
        if (f >= 2147483648.0f)
            return INT32_MAX;
        return static_cast<int32_t>(f);
    }

    bool operand(char kind, bool& undefined)
    {
        auto* op = new StateParserVariable();
        // Stored before anything can fail, so that the parser's destructor frees it after a syntax
        // error.
        m_operands.push_back(op);
        // Digits consume no token; the constant is put in as if the source had named it.
        if (kind >= '0' && kind <= '3') {
            op->value = static_cast<int32_t>(kCombinerConstants[kind - '0']);
            return true;
        }
        // A variable can stand for any operand that is read from the source. For a colour or
        // vector one name replaces all four numbers.
        if (look() == T::VARIABLE) {
            op->name = new char[m_look.text.size() + 1];
            std::memcpy(op->name, m_look.text.c_str(), m_look.text.size() + 1);
            // The type the position expects; converted positions bind as an Int.
            static const struct {
                char kind;
                StateVarType type;
            } kTypes[] = {{'b', StateVarBool},   {'f', StateVarFloat},  {'i', StateVarInt},   {'s', StateVarInt},
                          {'c', StateVarColour}, {'v', StateVarVector}, {'t', StateVarTexture}, {'u', StateVarInt},
                          {'k', StateVarInt}};
            // Here value carries the type instead of a number; addCommand uses it to declare a
            // name it does not know yet.
            for (const auto& entry : kTypes)
                if (entry.kind == kind)
                    op->value = static_cast<int32_t>(entry.type);
            advance();
            return true;
        }
        switch (kind) {
        case 'b':
            if (look() != T::BOOL)
                return fail({T::BOOL, T::VARIABLE});
            op->flag = m_look.value != 0;
            break;
        case 'k':
            if (look() != T::BOOL)
                return fail({T::BOOL, T::VARIABLE});
            op->value = m_look.value != 0 ? 1 : 0;
            break;
        case 'f':
            if (look() != T::FLOAT)
                return fail({T::FLOAT, T::VARIABLE});
            op->number = m_look.number;
            break;
        case 'u':
            if (look() != T::FLOAT)
                return fail({T::FLOAT, T::VARIABLE});
            // Unit numbers are written in decimal and therefore scanned as FLOAT: "3" arrives as
            // 3.0 and is stored as the int 3.
            op->value = Truncated(m_look.number);
            break;
        case 'i':
            // Only hex notation gives a LONG, so this operand is written like 0x10. 0xFFFFFFFF is
            // stored as -1.
            if (look() != T::LONG)
                return fail({T::LONG, T::VARIABLE});
            op->value = static_cast<int32_t>(m_look.value);
            break;
        case 's': {
            if (look() != T::STRING)
                return fail({T::VARIABLE, T::STRING});
            const StateSymbol* symbol = stateSymbolLookup(m_look.text.c_str());
            if (symbol == nullptr) {
                dbFatalfAux("Error at line %d: undefined symbol '%s'", line(), m_look.text.c_str());
                // Returning true below this lets the remaining operands be read; command() then
                // drops the whole command.
                undefined = true;
            } else {
                op->value = static_cast<int32_t>(symbol->value);
            }
            break;
        }
        case 't': {
            if (look() != T::STRING)
                return fail({T::VARIABLE, T::STRING});
            TextureRegistry* registry = TextureRegistry::instance();
            // The name is resolved while parsing, and the operand keeps only the resulting
            // reference. Without a registry the texture is null.
            const Texture* texture = registry != nullptr ? registry->find(m_look.text.c_str(), true, true, false, "def")
                                                         : nullptr;
            op->texture = stateTextureRef(texture);
            break;
        }
        case 'c':
        case 'v':
            if (look() != T::FLOAT)
                return fail({T::FLOAT, T::VARIABLE});
            // Returns at once because fourFloats has already moved past its last number; the
            // advance() below would swallow the token after it.
            return fourFloats(kind == 'c' ? op->colour : op->vector);
        default:
            break;
        }
        // Shared by the kinds that consist of one token, which is still the lookahead here.
        advance();
        return true;
    }

    Scanner m_scanner;
    const char* m_name;
    StateLexeme m_look;
    std::vector<PendingVariable> m_pending;
    std::vector<StateParserVariable*> m_operands;
    std::shared_ptr<StateCommandBlock> m_current;
    // Simple blocks that a following compound block can name as passes.
    std::vector<std::shared_ptr<StateCommandBlock>> m_fileBlocks;
    std::vector<std::pair<std::shared_ptr<StateCommandBlock>, bool>> m_passes;
};

} // namespace

namespace {

// The file being parsed and the scanner's read position in it.
std::string g_fileBuffer;
uint32_t g_curPos = 0;

} // namespace

int readParseBuffer(char* dst, int max)
{
    // A 0 means the end of the text and also covers a null or empty destination, so a reading loop
    // stops on either.
    if (dst == nullptr || max <= 0 || g_curPos >= g_fileBuffer.size())
        return 0;
    const size_t count = std::min(size_t(max), g_fileBuffer.size() - g_curPos);
    std::memcpy(dst, g_fileBuffer.data() + g_curPos, count);
    g_curPos += static_cast<uint32_t>(count);
    return static_cast<int>(count);
}

void parseStateText(const std::string& text, const char* name)
{
    g_fileBuffer = text;
    g_curPos = 0;
    // The scanner takes its input in pieces of at most 8192 bytes.
    std::string input;
    input.reserve(text.size());
    char piece[8192];
    // A text of 10000 bytes arrives as pieces of 8192 and 1808, and the following 0 ends the loop.
    for (int count; (count = readParseBuffer(piece, int(sizeof piece))) > 0;)
        input.append(piece, size_t(count));
    try {
        // The parser lives inside the try, so its destructor has freed pending operands before the
        // handler runs.
        Parser parser(input, name != nullptr ? name : "");
        parser.run();
    } catch (const std::bad_alloc&) {
        // What was built before stays; the rest of this file is ignored.
        dbFatalfAux("%s: out of memory while reading state blocks; the rest of the file is ignored",
                    name != nullptr ? name : "");
    }
    // Done on both paths, after success and after running out of memory, so static names do not
    // carry over into the next file. Compound blocks were given their own copy.
    s_staticVariables.clear();
    g_fileBuffer.clear();
    g_fileBuffer.shrink_to_fit();
    g_curPos = 0;
}

void parseStateFile(const char* path)
{
    std::string text;
    FileStream stream;
    // A null path or a file that does not open leaves the text empty; the parse then meets END at
    // once and builds nothing.
    if (path != nullptr && stream.Open(path, SM_Read)) {
        text.resize(stream.GetLen());
        // Cuts the text down to the count that Read returned, so a short read leaves no zero bytes
        // at the end.
        text.resize(text.empty() ? 0 : stream.Read(text.data(), static_cast<uint32_t>(text.size())));
        stream.Close();
    }
    parseStateText(text, path);
}

StateSymbol* stateSymbolLookup(const char* name)
{
    for (StateSymbol* symbol : g_symbolTable)
        if (symbol->name == name)
            return symbol;
    return nullptr;
}

StateSymbol* stateSymbolLookupCreate(const char* name)
{
    if (StateSymbol* symbol = stateSymbolLookup(name))
        return symbol;
    // A new symbol starts with value 0; definition() sets the real one straight afterwards.
    g_symbolTable.push_back(new StateSymbol{name, 0});
    return g_symbolTable.back();
}

const std::vector<StateSymbol*>& stateSymbols() { return g_symbolTable; }

void staticVariableCreate(const char* name) { s_staticVariables.insert(name); }

const std::vector<std::string>& staticVariableGet()
{
    // The list is rebuilt on each call, so a reference from an earlier call sees the new content.
    // Names come out in sorted order, not source order, and that order gives the indexes
    // findStaticVariable returns.
    s_staticVariableList.assign(s_staticVariables.begin(), s_staticVariables.end());
    return s_staticVariableList;
}

void stateParserShutdown()
{
    // Pointers obtained from the lookup functions are invalid after this. The emptied table can be
    // filled again by a later parse.
    for (StateSymbol* symbol : g_symbolTable)
        delete symbol;
    g_symbolTable.clear();
}

#undef STATE_COMMAND_KEYWORDS
