// Log files. The console log receives every diagnostics line of a run (its writer is an output
// handler); LogFile writes time-stamped text files under the "log:" alias for other writers.
#pragma once

#include <cstddef>
#include <cstdint>

class ByteStream;

// The console-log output handler: one line per message in "QvNX.log" in the documents folder,
// or in the file the option "logfilename" names. The first message of a run truncates the file
// and writes the local time first. The file is opened and closed for every message.
void consoleWriteFile(const char** pieces, uint32_t count, uint32_t key);
// The console log's path (a virtual path), into `path` of `size` characters: the option
// "logfilename", else "{kDocumentsFolderType}\\QvNX.log".
void consoleLogPath(char* path, size_t size);

// A new text file under "log:" named after the given name and the local date and time, written
// with Windows line ends and flushed after every write.
class LogFile {
public:
    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens "log:<name>.<yyyy-mm-dd.hh-mm-ss><extension>", or the first of the numbered names
    // ".1" to ".9" that does not exist yet; false when none can be opened.
    bool Create(const char* name, const char* extension);
    // Formats at most 2047 characters (longer text is cut) and writes them as one line.
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Writes the text and a line end; nothing when no file is open.
    void WriteString(const char* text);
    bool IsOpened() const { return m_stream != nullptr; }

    // The time-stamped path of `name` and `extension`; `out` holds 350 characters.
    static void MakeFilename(char* out, const char* name, const char* extension);

private:
    ByteStream* m_stream = nullptr;
    char m_buffer[2048];
};
