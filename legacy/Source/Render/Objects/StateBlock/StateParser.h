// The state-block language: a file of "#define" lines, then "static" declarations, then simple
// blocks (named lists of renderer commands with parameters) and compound blocks (passes that name
// simple blocks of the same file). parseStateFile reads one file and leaves what the caller asked
// for (g_searchBlockName, g_loadCompound) in g_loadBlock or g_loadCompBlock.
//
// A hand-written longest-match scanner feeds a recursive-descent parser. Both keep their state in
// process-wide variables: one file is parsed at a time, on the thread that loads shaders. The
// symbol table outlives each file and is emptied only by stateParserShutdown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class StateCommandBlock;
class CompoundStateBlock;

struct StateSymbol {
    std::string name;
    uint32_t value = 0;
};

// What the caller looks for, and what the parse found.
extern const char* g_searchBlockName;
extern bool g_loadCompound;
extern std::shared_ptr<StateCommandBlock> g_loadBlock;
extern CompoundStateBlock* g_loadCompBlock;

// Parses one file; a file that cannot be opened parses as empty. Messages go through the
// diagnostics (errors) and standard output (stray bytes); nothing here ends the program.
void parseStateFile(const char* path);
// Parses text as if it were the file `name` (for tools and tests).
void parseStateText(const std::string& text, const char* name);
// The scanner's input: copies up to `max` bytes of the file from the read position on, advances
// it, and returns the count (0 at the end).
int readParseBuffer(char* dst, int max);

StateSymbol* stateSymbolLookup(const char* name);
StateSymbol* stateSymbolLookupCreate(const char* name);
const std::vector<StateSymbol*>& stateSymbols();
void staticVariableCreate(const char* name);
const std::vector<std::string>& staticVariableGet();
void stateParserShutdown();

// ---- The scanner, exposed for its tests -----------------------------------------------------------

enum class StateToken : uint16_t;

struct StateLexeme {
    StateToken token;
    std::string text;
    uint32_t value = 0;   // LONG, STATEVARTYPE, BOOL
    float number = 0.0f;  // FLOAT
    uint32_t line = 0;    // the line counter after the lexeme
};

// The token's name as syntax errors give it ("$end", "FLOAT", "SETCAP" ...).
const char* stateTokenName(StateToken token);
// Scans text into lexemes up to the end ("$end" last) or to a lexeme longer than 8191 bytes (an
// error lexeme "YYLMAX" last); the bytes of stray input are appended to `stray`.
std::vector<StateLexeme> stateScan(const std::string& text, std::string* stray);
