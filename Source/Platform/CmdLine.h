// The process-wide option store: the options of the command file "commandLine.txt" in the
// documents folder, then the program's own "-name[=value]" / "+name value" arguments. Options
// are looked up by name, without regard to case, where they are used; a leading '-' or '+' of
// the name asked for is ignored. The first option stored under a name wins.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// CRC-32 (reflected 0xEDB88320, preset all ones, no final inversion) of the lower-cased bytes;
// 0xFFFFFFFF for a length of 0 or less.
uint32_t CRC_CalcLower(const void* bytes, int32_t length);

struct CmdArg {
    std::string name;
    std::string value;
    uint32_t crc = 0;
};

class CmdWorkspace {
public:
    CmdWorkspace() = default;
    ~CmdWorkspace();
    CmdWorkspace(const CmdWorkspace&) = delete;
    CmdWorkspace& operator=(const CmdWorkspace&) = delete;

    // Takes ownership of `arg`: -1 for null, -2 when it was consumed ("params", "wait") or
    // refused (a name beginning with '-' or '+') and freed, else the index it is stored at.
    int32_t AddCmd(CmdArg* arg);
    // Reads a command file into the store; a missing file changes nothing.
    void ParseCmdFile(const char* path);

    CmdArg* LocateArg(const char* name) const;
    void RemoveArg(CmdArg* arg);

    CmdArg** args = nullptr;
    int32_t count = 0;

private:
    // Command files being read, innermost last, so that a file naming itself (directly or
    // through others) with "params" is not read again.
    struct OpenFile {
        uint64_t device;
        uint64_t inode;
    };
    std::vector<OpenFile> m_reading;
};

extern CmdWorkspace* g_CmdWS;
extern bool g_DebugCmdLine;

namespace CmdLine {

int Setup(int count, char** vector);
int Shutdown();
bool Exist(const char* name);
bool Get(const char* name, std::string& out);
bool Get(const char* name, char* out, uint32_t size);
bool Get(const char* name, int& out);
bool Get(const char* name, unsigned long long& out);
bool Get(const char* name, float& out);
bool Get(const char* name, bool& out);
bool IsDebugSet();
void Add(const char* name, const char* value);
void Remove(const char* name);
// A new argument vector {first, "-name", value, ..., null}; *count receives the number of
// elements after the first. The caller owns the array and its strings (delete[] each, then the
// array).
char** GetArgList(const char* first, int* count);
void GetEntireString(char* out, uint32_t size);
void AddModName(const char* name);
std::vector<std::string>& GetModList();

}  // namespace CmdLine
