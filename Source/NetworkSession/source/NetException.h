// Failures of the network sessions. Each carries the message shown to the player, a localised
// string loaded when the exception is made. Callers catch Net::Exception and show its message.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace Net {

class Exception : public std::exception {
public:
    const std::wstring& GetMessage() const { return m_message; }
    const char* what() const noexcept override { return "Net::Exception"; }

protected:
    // The message of the string table entry.
    explicit Exception(int32_t stringId);

private:
    std::wstring m_message;
};

// 1200: the host cannot be found or entered.
class EHostNotFound : public Exception {
public:
    EHostNotFound() : Exception(1200) {}
};

// 1201: a host address is not valid.
class EInvalidAddress : public Exception {
public:
    EInvalidAddress() : Exception(1201) {}
};

// 1202: the password was refused.
class EInvalidPassword : public Exception {
public:
    EInvalidPassword() : Exception(1202) {}
};

// 1203: the transport cannot be created.
class ENoNetwork : public Exception {
public:
    ENoNetwork() : Exception(1203) {}
};

// 1204: the session has no free place.
class ESessionFull : public Exception {
public:
    ESessionFull() : Exception(1204) {}
};

// 1205: the data files differ from the host's; carries their names.
class EAuthenticationFailed : public Exception {
public:
    EAuthenticationFailed() : Exception(1205) {}
    explicit EAuthenticationFailed(const std::vector<std::wstring>& fileNames) : Exception(1205), m_fileNames(fileNames) {}
    // From a packed buffer of consecutive zero-terminated names, `byteLength` bytes long (as a
    // peer sends it): see SplitPackedNames.
    EAuthenticationFailed(const wchar_t* packed, uint32_t byteLength);

    const std::vector<std::wstring>& GetFileNames() const { return m_fileNames; }

private:
    std::vector<std::wstring> m_fileNames;
};

// 1213: the session no longer accepts players.
class ESessionClosed : public Exception {
public:
    ESessionClosed() : Exception(1213) {}
};

// The names of a packed buffer: each runs to its terminating zero character; a last name without
// one runs to the end; bytes after the last whole character are ignored; the buffer need not be
// aligned. Nothing is read beyond `byteLength` bytes.
std::vector<std::wstring> SplitPackedNames(const void* packed, uint32_t byteLength);
// Appends the name and its terminating zero character.
void AppendPackedName(std::vector<wchar_t>& packed, const std::wstring& name);

}  // namespace Net
