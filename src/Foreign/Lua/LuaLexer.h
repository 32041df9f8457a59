// The lexical analyser (private to the library).
#pragma once

#include "src/Foreign/Lua/LuaState.h"

namespace lua4 {

// Tokens: single characters stand for themselves; the others start above 256.
enum Token {
    TK_AND = 257,
    TK_BREAK,
    TK_DO,
    TK_ELSE,
    TK_ELSEIF,
    TK_END,
    TK_FOR,
    TK_FUNCTION,
    TK_IF,
    TK_IN,
    TK_LOCAL,
    TK_NIL,
    TK_NOT,
    TK_OR,
    TK_REPEAT,
    TK_RETURN,
    TK_THEN,
    TK_UNTIL,
    TK_WHILE,
    // Other multi-character tokens.
    TK_NAME,
    TK_CONCAT,
    TK_DOTS,
    TK_EQ,
    TK_GE,
    TK_LE,
    TK_NE,
    TK_NUMBER,
    TK_STRING,
    TK_EOS
};

constexpr int NUM_RESERVED = TK_WHILE - TK_AND + 1;

struct TokenInfo {
    int token;
    Number number;
    TString* string;
};

struct FuncState;

struct LexState {
    lua_State* L;
    const char* p;    // next character to read
    const char* end;
    int current;      // current character (-1 at the end)
    TokenInfo t;      // current token
    TokenInfo ahead;  // look-ahead token (TK_EOS when none)
    bool hasAhead;
    int linenumber;
    int lastline;     // line of the last token consumed
    TString* source;
    FuncState* fs;
    char* buffer;     // text of the token being read
    size_t buffsize;
    size_t bufflen;

    LexState(lua_State* L, const char* buff, size_t size, TString* source);
    ~LexState();
    LexState(const LexState&) = delete;
    LexState& operator=(const LexState&) = delete;

    void Next();
    int Lookahead();
    // Syntax errors, in the form "msg;\n  last token read: `x' at line N in chunk". The last
    // token is the current one (SyntaxError, ErrorExpected), the one being read (ErrorNear) or
    // the text given (ErrorWithText).
    [[noreturn]] void SyntaxError(const char* msg);
    [[noreturn]] void ErrorNear(const char* msg, int token);
    [[noreturn]] void ErrorWithText(const char* msg, const char* text);
    [[noreturn]] void ErrorExpected(int token);
    const char* TokenText(int token, char* out, size_t size);

private:
    int Lex(TokenInfo* info);
    void NextChar() { current = p < end ? static_cast<unsigned char>(*p++) : -1; }
    void Save(int c);
    void SaveAndNext()
    {
        Save(current);
        NextChar();
    }
    void IncLine();
    void ReadNumber(bool startsWithDot, TokenInfo* info);
    void ReadString(int delimiter, TokenInfo* info);
    void ReadLongString(TokenInfo* info);
};

void InitReservedWords(lua_State* L);
const char* TokenName(int token);

}  // namespace lua4
