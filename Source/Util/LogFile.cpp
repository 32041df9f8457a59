/*
 * Writes diagnostics as text in two independent ways. The console writer keeps no file open: it
 * appends one line per call and relies on a flag to know whether the run's header has been
 * written. LogFile instead owns one stream from Create until the next Create or its destruction,
 * and its formatted output passes through a member buffer into WriteString.
 */
#include "Source/Util/LogFile.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>

#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/File.h"
#include "Source/FileIO/FilePath.h"

#include "VRK3/Public/Emu/Win/windows.h"
#include "VRK3/Private/Android/FileSys/VRK.FileSysOverride.Android.h"

namespace {

// False until the console log has been opened and given its time header; selects truncating or
// appending.
bool firstOpen = false;

}  // namespace

void consoleWriteFile(const char** pieces, uint32_t count, uint32_t)
{
    char path[350];
    consoleLogPath(path, sizeof(path));

    FILE* file = VRK::FsApi::fopen(path, firstOpen ? "a+" : "w");
    if (GetLastError() == 183)
        SetLastError(0);
    if (file == nullptr)
        return;
    if (!firstOpen) {
        const time_t now = time(nullptr);
        std::fputs(asctime(localtime(&now)), file);
        // Set only after a successful open, so a run whose first attempts fail still starts with a
        // fresh file and a header.
        firstOpen = true;
    }
    for (uint32_t i = 0; i < count; ++i)
        std::fputs(pieces[i] != nullptr ? pieces[i] : "", file);
    std::fputc('\n', file);
    std::fclose(file);
}

LogFile::~LogFile() { delete m_stream; }

void LogFile::MakeFilename(char* out, const char* name, const char* extension)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    char stamped[kPathMax + 1];
    std::snprintf(stamped, sizeof(stamped), "%s.%04d-%02d-%02d.%02d-%02d-%02d", name, now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond);
    for (char* c = stamped; *c != '\0'; ++c)
        *c = char(std::tolower(static_cast<unsigned char>(*c)));
    const std::string fileName = Plat::File::ConvertToFilename(stamped);
    FilePath::MakePath(out, "log", "", fileName.c_str(), extension);
}

bool LogFile::Create(const char* name, const char* extension)
{
    // Rejected arguments return before the old stream is deleted, so a log that is already open
    // stays in use.
    if (name == nullptr || extension == nullptr || name[0] == '\0')
        return false;
    delete m_stream;
    m_stream = nullptr;

    char path[kPathMax + 1];
    MakeFilename(path, name, extension);
    char alias[kPathMax + 1];
    char folder[kPathMax + 1];
    char base[kPathMax + 1];
    char ext[kPathMax + 1];
    FilePath::SplitPath(path, alias, folder, base, ext);
    for (int i = 0; i < 10; ++i) {
        std::string candidate = path;
        if (i > 0) {
            // The number goes between base name and extension: the second attempt for base "a"
            // inserts ".1" after it.
            candidate = std::string(alias) + folder + base + "." + std::to_string(i) + ext;
            // A numbered name too long for a path would be cut into another file's name.
            if (candidate.size() > kPathMax)
                continue;
        }
        // Names already present are passed over, so an earlier log of the same second is not
        // overwritten.
        if (FilePath::GetFileType(candidate.c_str(), SM_Write) != 0)
            continue;
        m_stream = FilePath::OpenStream(candidate.c_str(), SM_Write);
        if (m_stream != nullptr)
            return true;
    }
    return m_stream != nullptr;
}

void LogFile::printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(m_buffer, sizeof(m_buffer), format, args);
    va_end(args);
    WriteString(m_buffer);
}

void LogFile::WriteString(const char* text)
{
    if (m_stream == nullptr)
        return;
    BSWriteText(*m_stream, text != nullptr ? text : "", true);
    m_stream->Flush();
}
