// The lexical analyser.
#include "src/Foreign/Lua/LuaLexer.h"

#include <cstdio>
#include <cstring>

namespace lua4 {

namespace {

// The order must follow the token values from TK_AND up, since TokenName indexes by the
// difference; the first NUM_RESERVED entries must be the reserved words.
const char* const kTokenNames[] = {"and", "break", "do", "else", "elseif", "end", "for", "function", "if", "in",
                                   "local", "nil", "not", "or", "repeat", "return", "then", "until", "while",
                                   "<name>", "..", "...", "==", ">=", "<=", "~=", "<number>", "<string>", "<eof>"};

// Character classes of the C locale, so that no process locale changes what a script means.
bool IsAlpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsAlnum(int c) { return IsAlpha(c) || IsDigit(c); }

}  // namespace

// Valid only for tokens from TK_AND on; callers print tokens below 256 as characters themselves.
const char* TokenName(int token) { return kTokenNames[token - TK_AND]; }

void InitReservedWords(lua_State* L)
{
    for (int i = 0; i < NUM_RESERVED; i++) {
        // Fixed strings survive every sweep, so the reserved mark lasts as long as the state.
        TString* ts = NewFixedString(L, kTokenNames[i]);
        // Stored one higher so that 0 can mean an ordinary name. "break" has index 1 and stores 2,
        // which Lex turns back into TK_AND + 1.
        ts->reserved = static_cast<uint8_t>(i + 1);
    }
}

LexState::LexState(lua_State* L_, const char* buff, size_t size, TString* src)
    : L(L_), p(buff), end(buff + size), current(0), hasAhead(false), linenumber(1), lastline(1), source(src),
      fs(nullptr), buffer(nullptr), buffsize(0), bufflen(0)
{
    t.token = 0;
    ahead.token = TK_EOS;
    // Loads the first character, as Lex expects current to be filled already; no token is read
    // until Next is called.
    NextChar();
    // A first line that starts with '#' is skipped in every chunk (scripts run as programs),
    // keeping its line end so that line numbers stay right.
    if (current == '#') {
        do NextChar();
        while (current != '\n' && current != -1);
    }
}

LexState::~LexState() { MemFree(L, buffer, buffsize); }

void LexState::Save(int c)
{
    // Keeps at least one byte free after each character: a 64-byte buffer takes 63 characters,
    // then doubles to 128. The first call allocates, since both sizes start at 0.
    if (bufflen + 1 >= buffsize) {
        size_t newsize = buffsize < 64 ? 64 : buffsize * 2;
        buffer = static_cast<char*>(MemRealloc(L, buffer, buffsize, newsize));
        buffsize = newsize;
    }
    buffer[bufflen++] = static_cast<char>(c);
}

void LexState::IncLine()
{
    NextChar();  // skip the '\n'
    ++linenumber;
}

const char* LexState::TokenText(int token, char* out, size_t size)
{
    if (token < 256) {
        std::snprintf(out, size, "%c", token);
    } else if (token == TK_NAME || token == TK_STRING || token == TK_NUMBER) {
        // The text of the token just read (or being read), a string with its quotes.
        const size_t n = bufflen < size - 1 ? bufflen : size - 1;
        // The precision bounds the copy, because the text of a name has no terminating zero in the
        // buffer.
        std::snprintf(out, size, "%.*s", static_cast<int>(n), buffer ? buffer : "");
    } else {
        std::snprintf(out, size, "%s", TokenName(token));
    }
    return out;
}

void LexState::ErrorWithText(const char* msg, const char* text)
{
    char chunk[LUA_IDSIZE];
    ChunkId(chunk, source->data, sizeof(chunk));
    VError(L, "%.99s;\n  last token read: `%.30s' at line %d in %.80s", msg, text, linenumber, chunk);
}

void LexState::ErrorNear(const char* msg, int token)
{
    char text[64];
    ErrorWithText(msg, TokenText(token, text, sizeof(text)));
}

// Blames the current token t. Errors found while a token is still being scanned call ErrorNear
// with its kind instead, since t is not set yet.
void LexState::SyntaxError(const char* msg) { ErrorNear(msg, t.token); }

void LexState::ErrorExpected(int token)
{
    char msg[64];
    char tok[32];
    // For a one-character token the comma expression first fills tok, then yields it as the
    // argument.
    std::snprintf(msg, sizeof(msg), "`%s' expected", token < 256 ? (std::snprintf(tok, sizeof(tok), "%c", token), tok)
                                                                  : TokenName(token));
    SyntaxError(msg);
}

void LexState::Next()
{
    // Taken before scanning, so it holds the line reached before this token rather than the
    // token's own line.
    lastline = linenumber;
    if (hasAhead) {
        t = ahead;
        hasAhead = false;
    } else {
        t.token = Lex(&t);
    }
}

// Reads one token ahead without touching t. Repeated calls return the same token until Next
// consumes it.
int LexState::Lookahead()
{
    if (!hasAhead) {
        ahead.token = Lex(&ahead);
        hasAhead = true;
    }
    return ahead.token;
}

// When startsWithDot is true, Lex has already consumed the point and current is the digit after
// it.
void LexState::ReadNumber(bool startsWithDot, TokenInfo* info)
{
    bufflen = 0;
    if (startsWithDot) Save('.');
    while (IsDigit(current)) SaveAndNext();
    if (current == '.') {
        SaveAndNext();
        // Two points straight after the digits, as in 1..2, could be a decimal point or a
        // concatenation, so this is an error; a space before the points ends the number first.
        if (current == '.') {
            SaveAndNext();
            Save('\0');
            ErrorNear("ambiguous syntax (decimal point x string concatenation)", TK_NUMBER);
        }
    }
    while (IsDigit(current)) SaveAndNext();
    if (current == 'e' || current == 'E') {
        SaveAndNext();
        if (current == '+' || current == '-') SaveAndNext();
        while (IsDigit(current)) SaveAndNext();
    }
    Save('\0');
    // The scan is loose, and text such as 1e with no exponent digits gets this far; StringToNumber
    // decides. The length leaves out the zero just saved.
    if (!StringToNumber(buffer, bufflen - 1, &info->number)) ErrorNear("malformed number", TK_NUMBER);
}

void LexState::ReadString(int delimiter, TokenInfo* info)
{
    bufflen = 0;
    SaveAndNext();  // the opening quote: the token's text (in error messages) has its quotes
    while (current != delimiter) {
        switch (current) {
            case -1:
                // Terminates the text for the message, then takes the zero out of the count again.
                Save('\0');
                --bufflen;
                // ErrorNear must not return, or control would run on into the next case.
                ErrorNear("unfinished string", TK_STRING);
            case '\n':
                Save('\0');
                --bufflen;
                ErrorNear("unfinished string", TK_STRING);
            case '\\': {
                // In this inner switch, break leads to saving c and skipping the escape letter,
                // while continue goes back to the loop test for cases that have already consumed
                // their input.
                NextChar();
                int c;
                switch (current) {
                    case 'a': c = '\a'; break;
                    case 'b': c = '\b'; break;
                    case 'f': c = '\f'; break;
                    case 'n': c = '\n'; break;
                    case 'r': c = '\r'; break;
                    case 't': c = '\t'; break;
                    case 'v': c = '\v'; break;
                    case '\n':
                        // A backslash before a line end keeps the line end in the string, and
                        // IncLine keeps the line count right.
                        Save('\n');
                        IncLine();
                        continue;
                    case -1: continue;  // reported as an unfinished string
                    default:
                        if (!IsDigit(current)) {
                            // Consuming the character here also keeps an escaped quote from being
                            // seen by the loop test as the closing one.
                            SaveAndNext();  // \\, \", \' and any other character stand for themselves
                            continue;
                        }
                        c = 0;
                        // At most three decimal digits are taken: \0651 gives character 65
                        // followed by the digit 1, while \300 is rejected below.
                        for (int i = 0; i < 3 && IsDigit(current); i++) {
                            c = 10 * c + (current - '0');
                            NextChar();
                        }
                        if (c > 255) {
                            Save('\0');
                            --bufflen;
                            ErrorNear("escape sequence too large", TK_STRING);
                        }
                        // The digits are already consumed, so another NextChar would lose the
                        // character after them.
                        Save(c);
                        continue;
                }
                Save(c);
                NextChar();
                break;
            }
            default: SaveAndNext();
        }
    }
    SaveAndNext();  // the closing quote
    // Drops both quotes: "abc" fills 5 characters, of which 3 are kept. Passing the length lets
    // the string hold zero bytes.
    info->string = NewLString(L, buffer + 1, bufflen - 2);
}

void LexState::ReadLongString(TokenInfo* info)
{
    bufflen = 0;
    // Counts open bracket pairs, so nested pairs must balance before the string ends. Backslashes
    // have no special meaning here.
    int level = 1;
    Save('[');  // the token's text has its brackets
    SaveAndNext();  // the second '['; everything after it belongs to the string, a first line end too
    for (;;) {
        switch (current) {
            case -1:
                Save('\0');
                --bufflen;
                ErrorNear("unfinished long string", TK_STRING);
            case '[':
                SaveAndNext();
                if (current == '[') {
                    ++level;
                    SaveAndNext();
                }
                break;
            case ']':
                SaveAndNext();
                if (current == ']') {
                    SaveAndNext();
                    if (--level == 0) {
                        // Only the outer brackets are cut off: [[a[[b]]c]] fills 11 characters and
                        // yields the 7 of a[[b]]c.
                        info->string = NewLString(L, buffer + 2, bufflen - 4);
                        return;
                    }
                }
                break;
            case '\n':
                Save('\n');
                IncLine();
                break;
            default: SaveAndNext();
        }
    }
}

// Returns the token kind and leaves storing it to the caller; info receives only the value of a
// name, string or number. On return, current is the first character after the token.
int LexState::Lex(TokenInfo* info)
{
    for (;;) {
        switch (current) {
            case ' ':
            case '\t':
            case '\r':
            case '\f':
            case '\v': NextChar(); continue;
            case '\n': IncLine(); continue;
            case '-':
                NextChar();
                if (current != '-') return '-';
                // Stops at the line end without consuming it, so the next round counts the line. A
                // comment that opens with --[[ ends there too.
                do NextChar();
                while (current != '\n' && current != -1);
                continue;
            case '[':
                NextChar();
                if (current != '[') return '[';
                ReadLongString(info);
                return TK_STRING;
            case '=':
                NextChar();
                if (current != '=') return '=';
                NextChar();
                return TK_EQ;
            case '<':
                NextChar();
                if (current != '=') return '<';
                NextChar();
                return TK_LE;
            case '>':
                NextChar();
                if (current != '=') return '>';
                NextChar();
                return TK_GE;
            case '~':
                NextChar();
                if (current != '=') return '~';
                NextChar();
                return TK_NE;
            case '"':
            case '\'': ReadString(current, info); return TK_STRING;
            case '.':
                NextChar();
                if (current == '.') {
                    NextChar();
                    if (current == '.') {
                        NextChar();
                        return TK_DOTS;
                    }
                    return TK_CONCAT;
                }
                // A point before a digit starts a number, so .5 is one token.
                if (!IsDigit(current)) return '.';
                ReadNumber(true, info);
                return TK_NUMBER;
            // Nothing is consumed, so further calls keep returning TK_EOS.
            case -1: return TK_EOS;
            default:
                if (IsDigit(current)) {
                    ReadNumber(false, info);
                    return TK_NUMBER;
                }
                if (IsAlpha(current)) {
                    bufflen = 0;
                    do SaveAndNext();
                    while (IsAlnum(current));
                    TString* ts = NewLString(L, buffer, bufflen);
                    // Works because equal text yields the same string object, the one
                    // InitReservedWords marked.
                    if (ts->reserved) return ts->reserved - 1 + TK_AND;
                    info->string = ts;
                    return TK_NAME;
                }
                {
                    const int c = current;
                    NextChar();
                    return c;  // any other character is a token of its own
                }
        }
    }
}

}  // namespace lua4
