// WinHttp over libcurl. A request is performed once, on the calling thread, when the response is
// asked for or when the announced body has been written; the whole response body is kept in
// memory. TLS certificates are checked (libcurl's default, left on).
//
// Handles: session, connection and request objects, each made from the one before by copying its
// fields. Live handles are kept in a registry, so a stale or foreign value is refused without
// being dereferenced. A request is used by one thread at a time; each thread reads its own last
// error.
#include "VRK3/Private/Emu/Win/VRK.WinHttp.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include <strings.h>

#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "VRK3/Private/VRK.Util.h"

namespace {

// ---- Handles -----------------------------------------------------------------------------------

struct HINTERNET_Mac {
    // The virtual destructor lets WinHttpCloseHandle delete a connection or request through this
    // base type, and makes the type polymorphic, which the dynamic_cast checks on handles depend
    // on.
    virtual ~HINTERNET_Mac() = default;
    std::wstring agent;
    DWORD accessType = 0;
    std::wstring proxyName;
    std::wstring proxyBypass;
    DWORD flags = 0;
    // Belongs to this one handle: CopySessionFields leaves the callback and its flags out, so a
    // new connection or request starts with none.
    WINHTTP_STATUS_CALLBACK statusCallback = nullptr;
    DWORD notificationFlags = 0;

    // What a handle made from this one copies.
    void CopySessionFields(const HINTERNET_Mac& from)
    {
        // The strings are copied by value, so a connection or request stays usable after the
        // handle it was made from has been closed.
        agent = from.agent;
        accessType = from.accessType;
        proxyName = from.proxyName;
        proxyBypass = from.proxyBypass;
        flags = from.flags;
    }
};

// Adds the target to the session fields. Port 0 means that no port is written into the URL, so the
// scheme's default applies.
struct HINTERNETConnect_Mac : HINTERNET_Mac {
    std::wstring serverName;
    DWORD port = 0;
};

// An HTTP message: request line or status, header fields in order (names compared without
// regard to case), body.
struct HttpMessage {
    // A request fills method and url, a response fills status; both use headers.
    std::string method;
    std::string url;
    long status = 0;
    // A vector rather than a map, so that fields go out in the order they were first set. Names
    // are unique because Set and Add search before they append.
    std::vector<std::pair<std::string, std::string>> headers;

    // Replaces the value in place: the field keeps its position and the spelling of its first
    // name. With "accept" already present, setting "Accept" changes only the value.
    void Set(const std::string& name, const std::string& value)
    {
        for (auto& field : headers) {
            if (strcasecmp(field.first.c_str(), name.c_str()) == 0) {
                field.second = value;
                return;
            }
        }
        headers.emplace_back(name, value);
    }
    // A field received twice is kept once, its values joined as HTTP allows.
    void Add(const std::string& name, const std::string& value)
    {
        // For example, "Vary: A" followed by "vary: B" leaves one field, Vary, with the value "A,
        // B".
        for (auto& field : headers) {
            if (strcasecmp(field.first.c_str(), name.c_str()) == 0) {
                field.second += ", " + value;
                return;
            }
        }
        headers.emplace_back(name, value);
    }
    // The pointer leads into the headers vector, so it is good only until the next Set, Add or
    // clear on this message.
    const std::string* Find(const char* name) const
    {
        for (const auto& field : headers) {
            if (strcasecmp(field.first.c_str(), name) == 0)
                return &field.second;
        }
        return nullptr;
    }
};

// A request moves through stages: WinHttpOpenRequest fills the target fields, WinHttpSendRequest
// builds requestMessage, WinHttpWriteData extends requestBody, and Exchange records the outcome.
// The query and read functions then work only from the stored response.
struct HINTERNETOpen_Mac : HINTERNETConnect_Mac {
    std::wstring verb;
    std::wstring objectName;
    std::wstring version;
    std::wstring referrer;
    std::vector<std::wstring> acceptTypes;
    DWORD requestFlags = 0;
    // Resolve, connect, send, receive, in milliseconds; the Windows defaults until set. 0 and
    // values above 0x7FFFFFFF mean no limit.
    DWORD timeouts[4] = {0, 60000, 30000, 30000};
    // Empty until WinHttpSendRequest has run; Exchange refuses to start without it.
    std::optional<HttpMessage> requestMessage;
    // Raw bytes: first the optional data given to WinHttpSendRequest, then each block from
    // WinHttpWriteData.
    std::string requestBody;
    // The body length announced to WinHttpSendRequest, in bytes. 0 means none was announced, so
    // WinHttpWriteData does not start the exchange by size.
    DWORD totalLength = 0;
    // After the exchange: its result, and what came back.
    std::optional<bool> exchanged;
    // Filled only when the transfer succeeded; it stays empty after a failure.
    std::optional<HttpMessage> responseMessage;
    std::optional<std::string> responseBody;
    // Index in responseBody of the next byte WinHttpReadData will hand out.
    DWORD readOffset = 0;
};

// Guards the set, not the objects in it. Lookup returns its pointer after the lock is released, so
// a handle must not be closed while another call is still using it.
std::mutex sHandlesMutex;
// The registered objects are owned through these raw pointers: created with new by the three
// opening functions, deleted by WinHttpCloseHandle.
std::set<HINTERNET_Mac*> sHandles;

// The parameter type turns a derived pointer into a base pointer before it becomes a handle value,
// and Lookup casts back to that same base type. Callers register an object last, once its fields
// are filled, so no other thread can find it half built.
HINTERNET RegisterHttpHandle(HINTERNET_Mac* handle)
{
    std::lock_guard<std::mutex> lock(sHandlesMutex);
    sHandles.insert(handle);
    return handle;
}

// The live handle behind `value`, or null (last error 6) for anything else.
HINTERNET_Mac* Lookup(HINTERNET value)
{
    std::lock_guard<std::mutex> lock(sHandlesMutex);
    // The search compares addresses only. Null is never registered, so it is refused like any
    // other unknown value.
    auto it = sHandles.find(static_cast<HINTERNET_Mac*>(value));
    if (it == sHandles.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return *it;
}

// A live request handle, or null with last error 12018 (another kind) or 6 (no handle).
HINTERNETOpen_Mac* LookupRequest(HINTERNET value)
{
    HINTERNET_Mac* handle = Lookup(value);
    if (handle == nullptr)
        return nullptr;
    // The cast reads the object's type information, so it may only follow a successful Lookup,
    // which shows that the object is still live.
    auto* request = dynamic_cast<HINTERNETOpen_Mac*>(handle);
    if (request == nullptr)
        SetLastError(ERROR_WINHTTP_INCORRECT_HANDLE_TYPE);
    return request;
}

// Constructing a std::wstring from a null pointer is undefined, so null becomes an empty string
// here.
std::wstring Wide(LPCWSTR text) { return text != nullptr ? std::wstring(text) : std::wstring(); }

std::string Utf8(const std::wstring& text)
{
    std::string out;
    VRK::StrCopy(out, text.c_str(), text.size(), VRK::kWideToUTF8);
    return out;
}

std::wstring FromUtf8(const std::string& text)
{
    std::wstring out;
    VRK::StrCopy(out, text, VRK::kUTF8ToWide);
    return out;
}

// ---- The exchange ------------------------------------------------------------------------------

void StartCurl()
{
    // curl_global_init must come before other libcurl use and is not thread-safe in every build.
    // call_once makes concurrent first callers wait until it has finished.
    static std::once_flag started;
    std::call_once(started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Negative arguments to WinHttpSetTimeouts land here too: -1 becomes 0xFFFFFFFF as a DWORD and
// counts as unlimited. Values that pass as limited also fit a 32-bit long.
bool Unlimited(DWORD milliseconds) { return milliseconds == 0 || milliseconds > 0x7FFFFFFFu; }

// State of one running exchange. It lives on the stack of Exchange and reaches the three callbacks
// as their user pointer. The response is gathered here and moved into the request only on success.
struct Transfer {
    HINTERNETOpen_Mac* request;
    HttpMessage response;
    bool inHeaders = false;
    // Idle time-outs: no byte moved for this long ends the exchange.
    std::chrono::steady_clock::time_point lastProgress;
    // The byte counts seen by the previous OnProgress call; a difference from them is what counts
    // as progress.
    curl_off_t lastDown = 0;
    curl_off_t lastUp = 0;
    bool timedOut = false;
};

// libcurl may deliver the body in many pieces, none of them null-terminated, so the length always
// comes from size * count. Returning a different number would make libcurl abort the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    transfer->request->responseBody->append(data, size * count);
    return size * count;
}

// libcurl calls this once for each complete header line, including the status line and the blank
// line that ends the block. The blank line is empty after trimming, has no colon and is passed
// over.
size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        // A new status line (after an interim response) starts the fields again.
        transfer->response.headers.clear();
        transfer->response.status = 0;
        // The code is the number after the first blank: in "HTTP/1.1 200 OK" the blank is at index
        // 8 and strtol reads 200, stopping at the next blank. Without a blank the status stays 0.
        const size_t space = line.find(' ');
        if (space != std::string::npos)
            transfer->response.status = std::strtol(line.c_str() + space + 1, nullptr, 10);
        return size * count;
    }
    const size_t colon = line.find(':');
    if (colon != std::string::npos && colon > 0) {
        std::string value = line.substr(colon + 1);
        // Blanks around the value are not part of it. A value made only of blanks becomes empty,
        // where calling substr with npos would throw.
        const size_t first = value.find_first_not_of(" \t");
        value = first == std::string::npos ? std::string() : value.substr(first);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        transfer->response.Add(line.substr(0, colon), value);
    }
    return size * count;
}

// libcurl calls this often while data moves and about once a second when idle, so a time-out may
// be noticed somewhat after its limit. A non-zero return aborts the transfer.
int OnProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t uploadTotal, curl_off_t uploaded)
{
    auto* transfer = static_cast<Transfer*>(user);
    const auto now = std::chrono::steady_clock::now();
    if (downloaded != transfer->lastDown || uploaded != transfer->lastUp) {
        transfer->lastDown = downloaded;
        transfer->lastUp = uploaded;
        transfer->lastProgress = now;
        return 0;
    }
    // The send limit applies while upload bytes are outstanding, the receive limit otherwise. With
    // 400 of 1000 bytes sent it is timeouts[2]; with 1000 of 1000, or with no body (0 of 0), it is
    // timeouts[3].
    const DWORD limit = uploaded < uploadTotal ? transfer->request->timeouts[2] : transfer->request->timeouts[3];
    if (Unlimited(limit))
        return 0;
    if (now - transfer->lastProgress > std::chrono::milliseconds(limit)) {
        // libcurl will report only that a callback aborted the transfer, so the real cause is kept
        // here for ErrorFor and the log line.
        transfer->timedOut = true;
        return 1;
    }
    return 0;
}

DWORD ErrorFor(CURLcode code, bool timedOut)
{
    // Tested before the code, because an abort by OnProgress would otherwise fall to the default
    // case and be reported as a connection error.
    if (timedOut)
        return ERROR_WINHTTP_TIMEOUT;
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return ERROR_WINHTTP_TIMEOUT;
    case CURLE_COULDNT_RESOLVE_HOST: return ERROR_WINHTTP_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT: return ERROR_WINHTTP_CANNOT_CONNECT;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE: return ERROR_WINHTTP_SECURE_FAILURE;
    default: return ERROR_WINHTTP_CONNECTION_ERROR;
    }
}

// Performs the request once; later calls give the first call's result.
BOOL Exchange(HINTERNETOpen_Mac& request)
{
    if (request.exchanged.has_value())
        return *request.exchanged ? TRUE : FALSE;
    if (!request.requestMessage.has_value()) {
        // Nothing was built: WinHttpSendRequest has not been called.
        SetLastError(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
        return FALSE;
    }
    StartCurl();
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        std::puts("Couldn't open stream");
        return FALSE;
    }
    const HttpMessage& message = *request.requestMessage;
    Transfer transfer;
    transfer.request = &request;
    // The idle clock starts just before the transfer, so the first OnProgress call without any
    // bytes has a real moment to measure from.
    transfer.lastProgress = std::chrono::steady_clock::now();
    // Must exist before the transfer starts: OnBody appends through the optional without testing
    // it. A response without a body then reads as an empty string.
    request.responseBody.emplace();
    // libcurl writes its detailed message here during the transfer. It may leave the text empty,
    // in which case the log falls back on curl_easy_strerror.
    char errorText[CURL_ERROR_SIZE] = "";

    curl_easy_setopt(curl, CURLOPT_URL, message.url.c_str());
    // Keeps libcurl from using signals for its time-outs, which would be unsafe in a process with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    // Progress reporting is off by default in libcurl; without this line OnProgress would not be
    // called and the idle limits would have no effect.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // libcurl has one limit for resolving and connecting together, so the two values are added:
    // 5000 and 10000 give 15000. An unlimited resolve time adds nothing, so the defaults 0 and
    // 60000 give 60000.
    if (!Unlimited(request.timeouts[1])) {
        const long connect = static_cast<long>(request.timeouts[1]) +
                             (Unlimited(request.timeouts[0]) ? 0L : static_cast<long>(request.timeouts[0]));
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connect);
    }

    const std::string& body = request.requestBody;
    // NOBODY makes libcurl send HEAD and finish after the headers. Setting only the method word
    // would leave it waiting for a body that a HEAD response does not carry.
    if (message.method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else if (!body.empty() || message.method == "POST") {
        // libcurl keeps this pointer and does not copy the bytes, so requestBody must stay
        // unchanged until curl_easy_perform returns. The option also selects POST; for another
        // method, such as PUT with a body, CUSTOMREQUEST below replaces just the word. A POST with
        // an empty body comes this way too.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        // The size is given explicitly because the body may contain zero bytes, at which libcurl
        // would otherwise stop counting.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        if (message.method != "POST")
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, message.method.c_str());
    } else if (message.method != "GET") {
        // Without a body libcurl sends GET by itself, so only other methods, such as DELETE, have
        // to be named.
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, message.method.c_str());
    }

    curl_slist* fields = nullptr;
    for (const auto& [name, value] : message.headers)
        fields = curl_slist_append(fields, (name + ": " + value).c_str());
    // The message carries only the fields set above: no waiting for "100 Continue", and no
    // form content type of libcurl's own.
    fields = curl_slist_append(fields, "Expect:");
    // A name followed by a bare colon tells libcurl to leave out its own field of that name. This
    // is done only when the caller gave no Content-Type, so that a given one is still sent.
    if (message.Find("Content-Type") == nullptr)
        fields = curl_slist_append(fields, "Content-Type:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, fields);

    // Blocks until the transfer ends; the callbacks run inside this call. An HTTP error such as
    // 404 still counts as CURLE_OK and reaches the caller as a status, and redirects are not
    // followed, so a 302 is handed over as it came.
    const CURLcode result = curl_easy_perform(curl);
    // libcurl uses the list without copying it, so it can be freed only after the transfer.
    curl_slist_free_all(fields);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK) {
        // The server only: a path may carry a caller's secret (an id, a token).
        const size_t scheme = message.url.find("://");
        const size_t path = scheme == std::string::npos ? std::string::npos : message.url.find('/', scheme + 3);
        const std::string server = message.url.substr(0, path);
        std::fprintf(stderr, "WinHttp: %s: %s\n", server.c_str(),
                     transfer.timedOut ? "no answer within the time-out"
                                       : (errorText[0] != '\0' ? errorText : curl_easy_strerror(result)));
        request.exchanged = false;
        SetLastError(ErrorFor(result, transfer.timedOut));
        return FALSE;
    }
    request.responseMessage = std::move(transfer.response);
    request.exchanged = true;
    return TRUE;
}

// ---- Dates -------------------------------------------------------------------------------------

// Reads "E, dd MMM yyyy HH:mm:ss zzz" (English names) into seconds since 1970 in GMT.
bool ParseHttpDate(const std::string& text, time_t& out)
{
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The weekday before the comma is skipped without being checked. Text without a comma is
    // refused.
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
        return false;
    int day = 0;
    char month[4] = {};
    int year = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    char zone[16] = {};
    int consumed = 0;
    // Seven conversions must succeed; %n is not counted in the result. The widths match the
    // arrays: 3 characters and a terminator in month, 15 and a terminator in zone.
    if (std::sscanf(text.c_str() + comma + 1, " %2d %3s %4d %2d:%2d:%2d %15s%n", &day, month, &year, &hour, &minute,
                    &second, zone, &consumed) != 7)
        return false;
    int monthIndex = -1;
    for (int i = 0; i < 12; ++i) {
        if (strcasecmp(month, kMonths[i]) == 0)
            monthIndex = i;
    }
    // Second 60 is let through for leap seconds; timegm carries it into the next minute.
    if (monthIndex < 0 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return false;
    // The zone: GMT and its kin, an offset, or a North American abbreviation.
    long offset = 0;
    const std::string z = zone;
    static const struct {
        const char* name;
        int hours;
    } kZones[] = {{"GMT", 0}, {"UTC", 0}, {"UT", 0},  {"Z", 0},   {"EST", -5}, {"EDT", -4},
                  {"CST", -6}, {"CDT", -5}, {"MST", -7}, {"MDT", -6}, {"PST", -8}, {"PDT", -7}};
    bool known = false;
    for (const auto& entry : kZones) {
        if (strcasecmp(z.c_str(), entry.name) == 0) {
            // Offsets are seconds ahead of GMT, so zones west of it are negative: EST gives
            // -18000.
            offset = entry.hours * 3600L;
            known = true;
        }
    }
    if (!known) {
        // Brings the numeric forms to a sign and four digits: "GMT+01:00" loses its prefix and its
        // colon and becomes "+0100".
        std::string numeric = z;
        if (numeric.rfind("GMT", 0) == 0 || numeric.rfind("UTC", 0) == 0)
            numeric = numeric.substr(3);
        numeric.erase(std::remove(numeric.begin(), numeric.end(), ':'), numeric.end());
        // With exactly one sign and four digits ensured here, the stol calls below cannot throw.
        if (numeric.size() != 5 || (numeric[0] != '+' && numeric[0] != '-') ||
            !std::all_of(numeric.begin() + 1, numeric.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        const long hh = std::stol(numeric.substr(1, 2));
        const long mm = std::stol(numeric.substr(3, 2));
        // "-0330" gives -(3 * 3600 + 30 * 60) = -12600.
        offset = (numeric[0] == '-' ? -1 : 1) * (hh * 3600 + mm * 60);
    }
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = monthIndex;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // timegm reads the fields as GMT, where mktime would apply the machine's own zone. Subtracting
    // the offset then gives true GMT: 10:00:00 +0130 has offset 5400 and becomes 08:30:00.
    out = timegm(&fields) - offset;
    return true;
}

// A new zero-filled wide string (the caller frees it with free()), or null.
LPWSTR NewWideString(const std::string& utf8, DWORD& length)
{
    const std::wstring wide = FromUtf8(utf8);
    // The extra element, zeroed by calloc, is the terminator. The length reported below does not
    // count it, and it is left untouched if the allocation fails.
    auto* buffer = static_cast<LPWSTR>(std::calloc(wide.size() + 1, sizeof(wchar_t)));
    if (buffer == nullptr)
        return nullptr;
    std::memcpy(buffer, wide.data(), wide.size() * sizeof(wchar_t));
    length = static_cast<DWORD>(wide.size());
    return buffer;
}

}  // namespace

extern "C" {

HINTERNET WinHttpOpen(LPCWSTR agent, DWORD accessType, LPCWSTR proxyName, LPCWSTR proxyBypass, DWORD flags)
{
    if (flags != 0)
        return nullptr;  // asynchronous sessions are not offered
    auto* session = new HINTERNET_Mac();
    session->agent = Wide(agent);
    session->accessType = accessType;
    session->proxyName = Wide(proxyName);
    session->proxyBypass = Wide(proxyBypass);
    return RegisterHttpHandle(session);
}

HINTERNET WinHttpConnect(HINTERNET session, LPCWSTR serverName, INTERNET_PORT port, DWORD)
{
    HINTERNET_Mac* from = Lookup(session);
    if (from == nullptr)
        return nullptr;
    if (serverName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* connection = new HINTERNETConnect_Mac();
    connection->CopySessionFields(*from);
    connection->serverName = serverName;
    connection->port = port;
    return RegisterHttpHandle(connection);
}

HINTERNET WinHttpOpenRequest(HINTERNET connection, LPCWSTR verb, LPCWSTR objectName, LPCWSTR version,
                             LPCWSTR referrer, LPCWSTR* acceptTypes, DWORD flags)
{
    HINTERNET_Mac* handle = Lookup(connection);
    if (handle == nullptr)
        return nullptr;
    // The cast refuses a plain session handle, which has no server to send to.
    auto* from = dynamic_cast<HINTERNETConnect_Mac*>(handle);
    if (from == nullptr) {
        SetLastError(ERROR_WINHTTP_INCORRECT_HANDLE_TYPE);
        return nullptr;
    }
    auto* request = new HINTERNETOpen_Mac();
    request->CopySessionFields(*from);
    request->serverName = from->serverName;
    request->port = from->port;
    request->verb = Wide(verb);
    request->objectName = Wide(objectName);
    request->version = Wide(version);
    request->referrer = Wide(referrer);
    // acceptTypes is an array ended by a null pointer; a null array means that there are no types.
    for (LPCWSTR* type = acceptTypes; type != nullptr && *type != nullptr; ++type)
        request->acceptTypes.emplace_back(*type);
    request->requestFlags = flags;
    return RegisterHttpHandle(request);
}

BOOL WinHttpSetTimeouts(HINTERNET handle, int resolveTimeout, int connectTimeout, int sendTimeout,
                        int receiveTimeout)
{
    HINTERNETOpen_Mac* request = LookupRequest(handle);
    if (request == nullptr)
        return FALSE;
    // The limits are read when the exchange runs, so they have to be set before it to have an
    // effect.
    request->timeouts[0] = static_cast<DWORD>(resolveTimeout);
    request->timeouts[1] = static_cast<DWORD>(connectTimeout);
    request->timeouts[2] = static_cast<DWORD>(sendTimeout);
    request->timeouts[3] = static_cast<DWORD>(receiveTimeout);
    return TRUE;
}

WINHTTP_STATUS_CALLBACK WinHttpSetStatusCallback(HINTERNET value, WINHTTP_STATUS_CALLBACK callback,
                                                 DWORD notificationFlags, DWORD_PTR)
{
    HINTERNET_Mac* handle = Lookup(value);
    if (handle == nullptr)
        return nullptr;
    // The previous callback is returned so that the caller can restore it. Null means either that
    // there was none or that the handle was refused.
    WINHTTP_STATUS_CALLBACK previous = handle->statusCallback;
    handle->statusCallback = callback;
    handle->notificationFlags = notificationFlags;
    return previous;
}

// Touches no network: it only builds the message and the start of the body. A server that cannot
// be reached is therefore reported later, by WinHttpReceiveResponse or by the WinHttpWriteData
// call that completes the body.
BOOL WinHttpSendRequest(HINTERNET handle, LPCWSTR headers, DWORD headersLength, LPVOID optional,
                        DWORD optionalLength, DWORD totalLength, DWORD_PTR)
{
    HINTERNETOpen_Mac* request = LookupRequest(handle);
    if (request == nullptr)
        return FALSE;
    // The URL: scheme, server, the port unless it is 0, then the object name.
    std::wstring url = (request->requestFlags & WINHTTP_FLAG_SECURE) ? L"https://" : L"http://";
    url += request->serverName;
    if (request->port == 443) {
        url += L":443";
    } else if (request->port == 80) {
        url += L":80";
    } else if (request->port != 0) {
        wchar_t digits[16];
        url += L":";
        url += _itow(static_cast<int>(request->port), digits, 10);
    }
    // The object name is appended as it stands, so it has to bring its own leading slash.
    url += request->objectName;

    HttpMessage message;
    message.method = Utf8(request->verb);
    message.url = Utf8(url);
    // Set before the caller's header lines, so that a line with the same name replaces it.
    if (!request->agent.empty())
        message.Set("UserAgent", Utf8(request->agent));
    if (headers != nullptr) {
        // A length of -1 means the text runs to its terminator. wcslen is used in both cases, so
        // the text must be null-terminated even when a length is given; a length of 50 for 20
        // characters is cut to 20.
        const size_t length = headersLength == static_cast<DWORD>(-1) ? std::wcslen(headers)
                                                                        : std::min<size_t>(headersLength, std::wcslen(headers));
        const std::string text = Utf8(std::wstring(headers, length));
        size_t start = 0;
        // For "A: 1\r\nB: 2" (10 characters) the lines start at 0 and 6; the next start would be
        // 12, which ends the loop. Text ending in a line break gives one last empty line, which is
        // skipped for having no colon.
        while (start <= text.size()) {
            size_t end = text.find("\r\n", start);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(start, end - start);
            start = end + 2;
            // Name, the first colon, and the value as given (a leading blank included); a value
            // may itself hold colons. A piece without a name, or holding a stray line break
            // (which would end the field early on the wire), is left out.
            const size_t colon = line.find(':');
            if (colon == std::string::npos || colon == 0 || line.find_first_of("\r\n") != std::string::npos)
                continue;
            message.Set(line.substr(0, colon), line.substr(colon + 1));
        }
    }
    // Comes after the caller's lines, so the accept types win over an Accept line given there.
    // "text/html" and "image/png" become "text/html, image/png".
    if (!request->acceptTypes.empty()) {
        std::string accept;
        for (const std::wstring& type : request->acceptTypes)
            accept += (accept.empty() ? "" : ", ") + Utf8(type);
        message.Set("Accept", accept);
    }
    // Each call starts the body afresh; blocks written after an earlier call are dropped.
    request->requestBody.clear();
    if (optionalLength != 0 && optional != nullptr)
        request->requestBody.assign(static_cast<const char*>(optional), optionalLength);
    request->totalLength = totalLength;
    request->requestMessage = std::move(message);
    return TRUE;
}

BOOL WinHttpWriteData(HINTERNET handle, LPCVOID buffer, DWORD length, LPDWORD written)
{
    HINTERNETOpen_Mac* request = LookupRequest(handle);
    if (request == nullptr)
        return FALSE;
    // Data already given to WinHttpSendRequest counts toward the announced length. With 100
    // announced and 40 given there, a block of 60 here completes the body, and this call then
    // performs the exchange and returns its result.
    if (buffer != nullptr)
        request->requestBody.append(static_cast<const char*>(buffer), length);
    if (written != nullptr)
        *written = length;
    // The body goes out whole: once it reaches the length announced to WinHttpSendRequest (or,
    // without one, when the response is asked for).
    if (request->exchanged.has_value() ||
        (request->totalLength != 0 && request->requestBody.size() >= request->totalLength))
        return Exchange(*request);
    return TRUE;
}

BOOL WinHttpReceiveResponse(HINTERNET handle, LPVOID)
{
    HINTERNETOpen_Mac* request = LookupRequest(handle);
    if (request == nullptr)
        return FALSE;
    // Starts the exchange unless WinHttpWriteData already did; in that case this only returns the
    // recorded result.
    return Exchange(*request);
}

BOOL WinHttpQueryHeaders(HINTERNET handle, DWORD infoLevel, LPCWSTR, LPVOID buffer, LPDWORD bufferLength, LPDWORD)
{
    HINTERNETOpen_Mac* request = LookupRequest(handle);
    if (request == nullptr)
        return FALSE;
    const HttpMessage* response = request->responseMessage ? &*request->responseMessage : nullptr;
    if (infoLevel == WINHTTP_QUERY_RAW_HEADERS_CRLF) {
        if (response == nullptr)
            return TRUE;
        if (bufferLength == nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        std::string text;
        for (const auto& [name, value] : response->headers)
            text += (text.empty() ? "" : "\r\n") + name + "=" + value;
        // The text is built as UTF-16 explicitly, so its size does not depend on the width of
        // wchar_t.
        std::u16string utf16;
        VRK::StrCopy(utf16, text.c_str(), VRK::StrConv{VRK::UTF8, VRK::UTF16LE});
        const DWORD bytes = static_cast<DWORD>(utf16.size() * sizeof(char16_t));
        // Lengths here are in bytes, two per UTF-16 unit. When the buffer is too small the needed
        // size is stored, so a caller can ask with length 0, allocate and ask again.
        if (bytes > *bufferLength) {
            *bufferLength = bytes;
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        if (buffer != nullptr)
            std::memcpy(buffer, utf16.data(), bytes);
        *bufferLength = bytes;
        return TRUE;
    }
    // The fixed-size answers: a buffer the caller says is too small is not written past.
    auto fits = [bufferLength](DWORD size) {
        if (bufferLength != nullptr && *bufferLength < size) {
            *bufferLength = size;
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return false;
        }
        return true;
    };
    if (infoLevel == (WINHTTP_QUERY_DATE | WINHTTP_QUERY_FLAG_SYSTEMTIME) && buffer != nullptr) {
        if (!fits(sizeof(SYSTEMTIME)))
            return FALSE;
        const std::string* date = response != nullptr ? response->Find("Date") : nullptr;
        time_t when = 0;
        std::tm gmt{};
        if (date != nullptr && ParseHttpDate(*date, when) && gmtime_r(&when, &gmt) != nullptr) {
            SYSTEMTIME time{};
            time.wYear = static_cast<WORD>(gmt.tm_year + 1900);
            // SYSTEMTIME counts months from 1 and tm from 0. The weekday needs no change, as both
            // count from Sunday as 0.
            time.wMonth = static_cast<WORD>(gmt.tm_mon + 1);
            time.wDayOfWeek = static_cast<WORD>(gmt.tm_wday);
            time.wDay = static_cast<WORD>(gmt.tm_mday);
            time.wHour = static_cast<WORD>(gmt.tm_hour);
            time.wMinute = static_cast<WORD>(gmt.tm_min);
            time.wSecond = static_cast<WORD>(gmt.tm_sec);
            time.wMilliseconds = 0;
            std::memcpy(buffer, &time, sizeof(time));
        }
        return TRUE;
    }
    if (infoLevel == (WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER) && buffer != nullptr) {
        if (!fits(sizeof(DWORD)))
            return FALSE;
        // Status 0 tells the caller that there is no response.
        const DWORD status = response != nullptr ? static_cast<DWORD>(response->status) : 0;
        // Copied bytewise because the caller's buffer is untyped and may not be aligned for a
        // DWORD.
        std::memcpy(buffer, &status, sizeof(status));
        return TRUE;
    }
    return TRUE;
}

BOOL WinHttpReadData(HINTERNET handle, LPVOID buffer, DWORD length, LPDWORD read)
{
    HINTERNETOpen_Mac* request = LookupRequest(handle);
    if (request == nullptr)
        return FALSE;
    DWORD copied = 0;
    if (request->responseBody.has_value() && buffer != nullptr) {
        const std::string& body = *request->responseBody;
        // The comparison keeps the unsigned subtraction from wrapping. For a body of 10 bytes read
        // 4 at a time, the calls copy 4, 4 and 2 bytes; the next one copies none and returns
        // FALSE.
        const size_t left = body.size() > request->readOffset ? body.size() - request->readOffset : 0;
        copied = static_cast<DWORD>(std::min<size_t>(length, left));
        std::memcpy(buffer, body.data() + request->readOffset, copied);
        request->readOffset += copied;
    }
    if (read != nullptr)
        *read = copied;
    return copied > 0 ? TRUE : FALSE;
}

BOOL WinHttpCrackUrl(LPCWSTR url, DWORD urlLength, DWORD flags, LPURL_COMPONENTS components)
{
    if (flags != 0) {
        SetLastError(ERROR_WINHTTP_INTERNAL_ERROR);
        return FALSE;
    }
    if (url == nullptr || components == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A urlLength of 0 means the text runs to its terminator. Otherwise it is an upper limit, and
    // the text must still be null-terminated.
    const size_t length = urlLength == 0 ? std::wcslen(url) : std::min<size_t>(urlLength, std::wcslen(url));
    const std::string text = Utf8(std::wstring(url, length));
    StartCurl();
    CURLU* parsed = curl_url();
    // The flag lets URLs parse whose scheme libcurl cannot transfer; a URL without a scheme is
    // still refused. The cleanup below accepts null, so one branch serves every failure.
    if (parsed == nullptr || text.empty() || curl_url_set(parsed, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        curl_url_cleanup(parsed);
        SetLastError(ERROR_WINHTTP_INVALID_URL);
        return FALSE;
    }
    // Points the component at a newly allocated string, which the caller frees with free(); it
    // does not write into a buffer passed in. A part the URL lacks leaves both fields as they
    // were, so the caller should clear the structure first.
    auto part = [parsed](CURLUPart which, LPWSTR& pointer, DWORD& partLength) {
        char* value = nullptr;
        if (curl_url_get(parsed, which, &value, 0) == CURLUE_OK && value != nullptr) {
            DWORD newLength = 0;
            if (LPWSTR wide = NewWideString(value, newLength)) {
                pointer = wide;
                partLength = newLength;
            }
        }
        curl_free(value);
    };
    part(CURLUPART_SCHEME, components->lpszScheme, components->dwSchemeLength);
    part(CURLUPART_HOST, components->lpszHostName, components->dwHostNameLength);
    part(CURLUPART_USER, components->lpszUserName, components->dwUserNameLength);
    part(CURLUPART_PASSWORD, components->lpszPassword, components->dwPasswordLength);
    part(CURLUPART_PATH, components->lpszUrlPath, components->dwUrlPathLength);
    part(CURLUPART_FRAGMENT, components->lpszExtraInfo, components->dwExtraInfoLength);

    char* scheme = nullptr;
    // nScheme changes only for http and https and otherwise keeps the caller's value. This has to
    // come before the port, whose default depends on it.
    if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme != nullptr) {
        if (strcasecmp(scheme, "https") == 0)
            components->nScheme = INTERNET_SCHEME_HTTPS;
        else if (strcasecmp(scheme, "http") == 0)
            components->nScheme = INTERNET_SCHEME_HTTP;
    }
    curl_free(scheme);
    char* port = nullptr;
    if (curl_url_get(parsed, CURLUPART_PORT, &port, 0) == CURLUE_OK && port != nullptr)
        components->nPort = static_cast<INTERNET_PORT>(std::strtoul(port, nullptr, 10));
    else
        components->nPort = components->nScheme == INTERNET_SCHEME_HTTPS ? 443 : 80;
    curl_free(port);
    curl_url_cleanup(parsed);
    return TRUE;
}

BOOL WinHttpCloseHandle(HINTERNET value)
{
    HINTERNET_Mac* handle = nullptr;
    {
        std::lock_guard<std::mutex> lock(sHandlesMutex);
        // Finding and erasing under one lock means that of two threads closing the same handle
        // only one gets the pointer, so it is deleted once. An unknown or null value leaves handle
        // null, and deleting null does nothing.
        auto it = sHandles.find(static_cast<HINTERNET_Mac*>(value));
        if (it != sHandles.end()) {
            handle = *it;
            sHandles.erase(it);
        }
    }
    delete handle;
    return TRUE;
}

}  // extern "C"

std::string VRK::WinHttpRequestURL(HINTERNET handle)
{
    // Gives a copy, which stays valid after the handle is closed. The result is empty for a
    // refused handle and before WinHttpSendRequest has built the URL.
    HINTERNETOpen_Mac* request = LookupRequest(handle);
    return request != nullptr && request->requestMessage.has_value() ? request->requestMessage->url : std::string();
}
