// Helpers shared by the test suites: temporary folders, files, child processes.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace QvTest {

// A folder made with mkdtemp and deleted (with its contents) when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return mPath; }
    std::string operator/(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

// Writes `content` to `path`, creating parent folders.
void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);
bool IsFolder(const std::string& path);
void MakeFolders(const std::string& path);
// Copies a file keeping its permission bits.
void CopyFile(const std::string& from, const std::string& to);

struct ProcessResult {
    int exitCode = -1;     // the exit status, or 128 + signal number
    std::string output;    // standard output
    std::string errors;    // standard error
    bool stopped = false;  // RunAndStop: the ready state was seen and the signal sent
};
// Runs `program` with `args` (entry 0 included) and `env` added to (or replacing in) this
// process's environment; waits at most `timeoutSeconds`.
ProcessResult Run(const std::string& program, const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& env = {}, int timeoutSeconds = 30);

// Like Run, and while the program runs `ready` is asked every 20 ms; once it answers true the
// program gets `stopSignal` (once). Output is collected until the program ends or the time is up.
ProcessResult RunAndStop(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env, const std::function<bool()>& ready,
                         int stopSignal, int timeoutSeconds = 30);

// In a child just forked: adds the "NAME=value" variables to the environment and replaces the
// process by `command` (entry 0 the program); ends the child with status 127 when it cannot.
[[noreturn]] void ExecInChild(const std::vector<std::string>& command, const std::vector<std::string>& environment);

// A program of the application bundle that the test fixture "qv_bundle" installs into the build
// tree (test-bundle/Quorvane.app/Contents/MacOS/<name>).
std::string InstalledProgram(const std::string& name);

// A built binary of the project, by file name (looked up under the build tree).
std::string BuiltBinary(const std::string& name);

}  // namespace QvTest
