/*
 * Runs HTTP requests over WinHttp, each on its own detached thread, and keeps the bytes they carry
 * in chains of memory blocks. System::Init must succeed before CreateRequest, which splits the
 * URL, opens the handles and passes a ThreadStatePlatform to Request::Start. The new thread then
 * sends, writes the request body, receives the response and hands headers and body to the
 * receivers, and the first call of Done fixes the outcome. Status, HTTP code and the orphaned and
 * finished flags are shared with the caller's thread under m_lock. The state object is deleted by
 * whichever lets go last, the Request or the thread.
 */
#include "src/Foreign/ZRVHTTP/Src/ZRVHTTP.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <thread>

// ---- Accumulators ----

AccumulatorMallocMemorySource AccumulatorMallocMemorySource::INSTANCE;

void* AccumulatorMallocMemorySource::malloc(size_t size) { return std::malloc(size); }
void AccumulatorMallocMemorySource::free(void* pointer) { std::free(pointer); }

// Fills the free tail of the last block first and puts the rest in one new block. With 100 bytes
// free, appending 250 copies 100 into the tail and allocates max(150, m_smallest) for the other
// 150.
void Accumulator<unsigned char>::Append(const void* bytes, size_t count)
{
    const auto* from = static_cast<const unsigned char*>(bytes);
    // The total takes the full count here, because count shrinks below once part of it goes into
    // the tail.
    m_total += count;
    if (m_last != nullptr && m_last->free > 0) {
        const size_t now = std::min(count, m_last->free);
        std::memcpy(m_last->Data() + m_last->Used(), from, now);
        m_last->free -= now;
        from += now;
        count -= now;
    }
    if (count == 0)
        return;
    const size_t capacity = std::max(count, m_smallest);
    // Header and data share one allocation, so a single free in Clear releases both.
    auto* block = static_cast<Block*>(m_source->malloc(sizeof(Block) + capacity));
    block->next = nullptr;
    block->capacity = capacity;
    block->free = capacity - count;
    std::memcpy(block->Data(), from, count);
    (m_last != nullptr ? m_last->next : m_first) = block;
    m_last = block;
}

// Links a block that counts as fully used before anything is written to it. The caller fills the
// returned memory and gives back the shortfall with Unuse. Blocks never move, so the pointer stays
// valid until Clear.
unsigned char* Accumulator<unsigned char>::AppendEmptyBlock(size_t count)
{
    auto* block = static_cast<Block*>(m_source->malloc(sizeof(Block) + count));
    block->next = nullptr;
    block->capacity = count;
    block->free = 0;
    (m_last != nullptr ? m_last->next : m_first) = block;
    m_last = block;
    m_total += count;
    return block->Data();
}

// Takes bytes back from the end of the last block only. The clamp to what that block holds keeps
// m_total from wrapping below zero.
void Accumulator<unsigned char>::Unuse(size_t count)
{
    if (m_last == nullptr)
        return;
    count = std::min(count, m_last->Used());
    m_last->free += count;
    m_total -= count;
}

void Accumulator<unsigned char>::Clear()
{
    for (Block* block = m_first; block != nullptr;) {
        // The link has to be read before the block that holds it is freed.
        Block* next = block->next;
        m_source->free(block);
        block = next;
    }
    // The cursor is reset too, since it would otherwise point into freed memory.
    m_first = m_last = m_cursor = nullptr;
    m_total = 0;
}

// Copies at most size bytes in chain order, without moving the cursor, and returns how many were
// copied. For two full blocks of 1024 and a size of 1500 it copies 1024, then 476. An empty block
// ends the copy, such as the one a last read of zero bytes leaves behind.
size_t Accumulator<unsigned char>::CopyTo(void* out, size_t size) const
{
    auto* to = static_cast<unsigned char*>(out);
    size_t copied = 0;
    for (Block* block = m_first; block != nullptr && block->Used() > 0 && copied < size; block = block->next) {
        const size_t now = std::min(block->Used(), size - copied);
        std::memcpy(to + copied, block->Data(), now);
        copied += now;
    }
    return copied;
}

namespace ZRVHTTP {

// While this is null, ZRVHTTPDebugPrint drops its messages.
DebugPrintHook DebugPrintFunc = nullptr;

void ZRVHTTPDebugPrint(const wchar_t* format, ...)
{
    if (DebugPrintFunc == nullptr)
        return;
    wchar_t text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vswprintf(text, 1024, format, arguments);
    va_end(arguments);
    // Guarantees a terminated string for the hook even when the message does not fit in the 1024
    // characters.
    text[1023] = L'\0';
    DebugPrintFunc(text);
}

// Replaces the general failure of a step with a more precise one when the platform error allows
// it: REQUEST_SEND_FAILED with ERROR_WINHTTP_TIMEOUT becomes REQUEST_TIMED_OUT. Errors not listed
// leave the status as it was, and pending or completed is never turned into a failure.
RequestStatus MapErrorCode(RequestStatus status, DWORD platformError)
{
    if (status == REQUEST_PENDING || status == REQUEST_COMPLETED)
        return status;
    switch (platformError) {
    case ERROR_WINHTTP_TIMEOUT: return REQUEST_TIMED_OUT;
    case ERROR_WINHTTP_INVALID_URL:
    case 12006:  // unrecognised scheme
    case ERROR_WINHTTP_NAME_NOT_RESOLVED: return REQUEST_BAD_ADDRESS;
    case ERROR_WINHTTP_CANNOT_CONNECT:
    case ERROR_WINHTTP_CONNECTION_ERROR: return REQUEST_CANNOT_CONNECT;
    default: return status;
    }
}

// ---- Receivers ----

unsigned char* ByteAccumulatorDataReceiver::GetBuffer(size_t& size)
{
    // A size of zero leaves the choice to the receiver; StepBody asks this way.
    if (size == 0)
        size = 1024;
    m_lastBuffer = size;
    return m_bytes.AppendEmptyBlock(size);
}

// Closes the preceding GetBuffer by returning the part that was not filled. After a buffer of 1024
// and a read of 452, 572 bytes are given back.
void ByteAccumulatorDataReceiver::ReadComplete(size_t count)
{
    if (count < m_lastBuffer)
        m_bytes.Unuse(m_lastBuffer - count);
    m_lastBuffer = 0;
}

// ---- The request's thread ----

RequestStatus ThreadState::MapError(RequestStatus status) { return MapErrorCode(status, GetLastError()); }

RequestStatus ThreadState::Status() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_status;
}

int32_t ThreadState::HttpStatusCode() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_httpStatus;
}

bool ThreadState::Orphaned() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_orphaned;
}

// Holds a reference to any shared object for as long as this state exists, or until another call
// replaces it.
void ThreadState::KeepAlive(std::shared_ptr<void> owner)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_keepAlive = std::move(owner);
}

// Settles who deletes the state. True means the thread no longer needs it and the caller must
// delete it; false means the thread will delete it at its end. Thread makes its half of the
// decision under the same lock, so exactly one side deletes.
bool ThreadState::TryToOrphan()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_finished)
        return true;
    m_orphaned = true;
    return false;
}

void ThreadState::Done(RequestStatus status)
{
    // The mapping reads the thread's last error, so nothing that could change that value may run
    // between the failing call and this line.
    if (status != REQUEST_COMPLETED)
        status = MapError(status);
    std::lock_guard<std::mutex> lock(m_lock);
    // A request ends once: a secure-channel failure reported by the status callback and the
    // failing step after it would otherwise both end it. The first end stands.
    if (m_status != REQUEST_PENDING)
        return;
    m_status = status;
    // The hook is called with m_lock held, so it must not call Status or another method that takes
    // this lock.
    if (status != REQUEST_COMPLETED)
        ZRVHTTPDebugPrint(L"ZRVHTTP Request failed: %d, HTTP Status: %d\n", static_cast<int>(status),
                          static_cast<int>(m_httpStatus));
}

// Runs one step unless the request has already ended, so after a failure the remaining steps in
// Thread fall through.
void ThreadState::DoTick(void (ThreadState::*step)())
{
    {
        // The lock is released before Orphaned and the step run, because both may take it again
        // and a std::mutex cannot be locked twice by one thread.
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_status != REQUEST_PENDING)
            return;
    }
    if (Orphaned()) {
        // Nobody is left to read the result, so the status only serves to stop the steps that
        // follow.
        Done(REQUEST_COMPLETED);
        return;
    }
    (this->*step)();
}

void ThreadState::StepSend()
{
    m_phase = 1;
    if (!SendRequest(m_body != nullptr ? m_body->Total() : 0)) {
        const DWORD error = GetLastError();
        ZRVHTTPDebugPrint(L"WinHttpSendRequest error: %d", static_cast<int>(error));
        // The debug hook may have changed the last error, which Done is about to map.
        SetLastError(error);
        Done(REQUEST_SEND_FAILED);
        return;
    }
    if (m_body != nullptr)
        m_body->SetCursor(m_body->First());
    m_phase = 2;
}

// Sends the body block by block from the cursor, then waits for the response. Without a body, or
// at an empty block, it goes straight to the response.
void ThreadState::StepWriteBody()
{
    while (m_body != nullptr && m_body->Cursor() != nullptr && m_body->Cursor()->Used() > 0) {
        Accumulator<unsigned char>::Block* block = m_body->Cursor();
        m_body->SetCursor(block->next);
        size_t written = 0;
        // A partial write counts as a failure; the rest of the block is not retried.
        if (!WriteData(block->Data(), block->Used(), written) || written != block->Used()) {
            Done(REQUEST_WRITE_FAILED);
            return;
        }
        // Leaves without waiting for a response; the next DoTick sees the orphaned flag and ends
        // the request.
        if (Orphaned())
            return;
    }
    m_phase = 3;
    if (!ReceiveResponse())
        Done(REQUEST_RECEIVE_FAILED);
}

void ThreadState::StepReceive()
{
    m_phase = 4;
    const int32_t code = GetStatusCode();
    {
        // The code is stored before Done is called, so the failure message can show it. The lock
        // covers the store alone, since Done takes it as well.
        std::lock_guard<std::mutex> lock(m_lock);
        m_httpStatus = code;
    }
    if (code == 0)
        Done(REQUEST_RECEIVE_FAILED);
}

// Missing headers are not an error: without a receiver or a header size the request simply goes
// on. Only a failed read after a known size ends it.
void ThreadState::StepHeaders()
{
    if (m_headerReceiver == nullptr)
        return;
    size_t size = 0;
    if (!GetResponseHeaderSize(size) || size == 0)
        return;
    std::unique_ptr<unsigned char[]> text(new unsigned char[size]);
    // The headers are first read into a private buffer, so m_lock is not held during the platform
    // call.
    const size_t got = ReadResponseHeaders(text.get(), size);
    if (got == 0) {
        Done(REQUEST_RECEIVE_FAILED);
        return;
    }
    // The receiver is written under the lock, so that a caller who has dropped the request
    // never sees it written afterwards.
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_orphaned || m_status != REQUEST_PENDING)
        return;
    size_t wanted = got;
    unsigned char* buffer = m_headerReceiver->GetBuffer(wanted);
    const size_t copied = std::min(wanted, got);
    std::memcpy(buffer, text.get(), copied);
    m_headerReceiver->ReadComplete(copied);
}

// Reads chunks of 1024 bytes and passes each to the receiver until one comes back short. A body of
// 2500 bytes takes reads of 1024, 1024 and 452; one of 2048 needs a third read that returns 0.
// Without a receiver the body is not read at all.
void ThreadState::StepBody()
{
    if (m_bodyReceiver == nullptr)
        return;
    unsigned char chunk[1024];
    while (!Orphaned()) {
        const int64_t got = ReadResponseData(chunk, sizeof(chunk));
        if (got < 0) {
            Done(REQUEST_READ_FAILED);
            return;
        }
        const size_t count = static_cast<size_t>(std::min<int64_t>(got, sizeof(chunk)));
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // The request may have been dropped or ended during the read, so this is checked again
            // under the lock before the receiver is touched.
            if (m_orphaned || m_status != REQUEST_PENDING)
                return;
            size_t size = 0;
            unsigned char* buffer = m_bodyReceiver->GetBuffer(size);
            const size_t copied = std::min(size, count);
            std::memcpy(buffer, chunk, copied);
            m_bodyReceiver->ReadComplete(copied);
        }
        if (count < sizeof(chunk))
            return;
    }
}

void ThreadState::Thread()
{
    DoTick(&ThreadState::StepSend);
    DoTick(&ThreadState::StepWriteBody);
    DoTick(&ThreadState::StepReceive);
    DoTick(&ThreadState::StepHeaders);
    DoTick(&ThreadState::StepBody);
    // Has no effect when a step has already failed, because Done keeps the first end.
    Done(REQUEST_COMPLETED);
    // A local copy is needed: once m_finished is set and the lock released, the Request may delete
    // this object at any moment, so no member may be read after the block unless the state was
    // orphaned.
    bool orphaned = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_finished = true;
        orphaned = m_orphaned;
    }
    if (orphaned)
        delete this;
}

namespace {

// Counts request threads, including those whose Request is already gone. It is a global because
// the state may no longer exist when a thread counts itself out.
std::atomic<int> gLiveThreads{0};

unsigned zrvhttp_RequestThread(ThreadState* state)
{
    // The state may be deleted when this returns and must not be used afterwards.
    state->Thread();
    --gLiveThreads;
    return 0;
}

}  // namespace

int LiveRequestThreads() { return gLiveThreads.load(); }

// Takes ownership of the state. If the thread cannot be created, the state is deleted and null is
// returned.
Request* Request::Start(ThreadState* state)
{
    // Counted before the thread exists; a quick thread could otherwise decrement first and bring
    // the count to -1.
    ++gLiveThreads;
    try {
        std::thread thread(zrvhttp_RequestThread, state);
        thread.detach();
    } catch (...) {
        --gLiveThreads;
        delete state;
        return nullptr;
    }
    return new Request(state);
}

// Does not wait for the thread. A request still running is marked orphaned and its thread cleans
// up.
Request::~Request()
{
    if (m_state->TryToOrphan())
        delete m_state;
}

// ---- Over WinHttp ----

ThreadStatePlatform::ThreadStatePlatform(Accumulator<unsigned char>* body, DataReceiver* headers,
                                         DataReceiver* response, HINTERNET connection, HINTERNET request,
                                         std::wstring headerText)
    : ThreadState(body, headers, response), m_connection(connection), m_request(request),
      m_headerText(std::move(headerText))
{
}

// The state owns both handles and closes the request before the connection it was opened on.
ThreadStatePlatform::~ThreadStatePlatform()
{
    if (m_request != nullptr)
        WinHttpCloseHandle(m_request);
    if (m_connection != nullptr)
        WinHttpCloseHandle(m_connection);
}

bool ThreadStatePlatform::SendRequest(size_t contentLength)
{
    // The context is converted to ThreadState* first because CallBack casts the number back to
    // exactly that type. The length of -1 tells WinHttp that the header text is null-terminated.
    return WinHttpSendRequest(m_request, m_headerText.empty() ? nullptr : m_headerText.c_str(),
                              static_cast<DWORD>(-1), nullptr, 0, static_cast<DWORD>(contentLength),
                              reinterpret_cast<DWORD_PTR>(static_cast<ThreadState*>(this))) != FALSE;
}

bool ThreadStatePlatform::WriteData(const unsigned char* bytes, size_t count, size_t& written)
{
    DWORD done = 0;
    const bool ok = WinHttpWriteData(m_request, bytes, static_cast<DWORD>(count), &done) != FALSE;
    written = done;
    return ok;
}

bool ThreadStatePlatform::ReceiveResponse() { return WinHttpReceiveResponse(m_request, nullptr) != FALSE; }

// Returns 0 when the code cannot be read, which StepReceive treats as a failed response.
int32_t ThreadStatePlatform::GetStatusCode()
{
    DWORD code = 0;
    DWORD size = sizeof(code);
    if (!WinHttpQueryHeaders(m_request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, nullptr, &code, &size,
                             nullptr))
        return 0;
    return static_cast<int32_t>(code);
}

// Asks with no buffer, so the expected answer is a failure with ERROR_INSUFFICIENT_BUFFER and the
// needed size in bytes. Any other result means there is no size to report.
bool ThreadStatePlatform::GetResponseHeaderSize(size_t& size)
{
    DWORD length = 0;
    if (WinHttpQueryHeaders(m_request, WINHTTP_QUERY_RAW_HEADERS_CRLF, nullptr, nullptr, &length, nullptr))
        return false;
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return false;
    size = length;
    return true;
}

size_t ThreadStatePlatform::ReadResponseHeaders(unsigned char* buffer, size_t size)
{
    DWORD length = static_cast<DWORD>(size);
    if (!WinHttpQueryHeaders(m_request, WINHTTP_QUERY_RAW_HEADERS_CRLF, nullptr, buffer, &length, nullptr))
        return 0;
    return std::min<size_t>(length, size);
}

// Returns the number of bytes read, 0 at the end of the body, or -1 on failure.
int64_t ThreadStatePlatform::ReadResponseData(unsigned char* buffer, size_t size)
{
    // The porting layer answers false with no error once the body is used up: that is the end,
    // not a failure.
    SetLastError(0);
    DWORD read = 0;
    if (!WinHttpReadData(m_request, buffer, static_cast<DWORD>(size), &read))
        return GetLastError() == 0 ? 0 : -1;
    return read;
}

// Reads the response's Date header. The time starts zeroed, so a year of 0 reveals a query that
// succeeded without filling it in.
bool ThreadStatePlatform::GetServerTime(ServerTimeInfo& info)
{
    SYSTEMTIME time{};
    DWORD size = sizeof(time);
    if (!WinHttpQueryHeaders(m_request, WINHTTP_QUERY_DATE | WINHTTP_QUERY_FLAG_SYSTEMTIME, nullptr, &time, &size,
                             nullptr) ||
        time.wYear == 0)
        return false;
    // The values are matched by position, with the day of the week before the day of the month as
    // in SYSTEMTIME.
    info = {time.wYear, time.wMonth, time.wDayOfWeek, time.wDay, time.wHour, time.wMinute, time.wSecond,
            time.wMilliseconds};
    return true;
}

// ---- The system ----

const wchar_t* ISystem::GetMethodName(MethodType method)
{
    switch (method) {
    case METHOD_GET: return L"GET";
    case METHOD_HEAD: return L"HEAD";
    case METHOD_POST: return L"POST";
    case METHOD_PUT: return L"PUT";
    case METHOD_DELETE: return L"DELETE";
    }
    // Reached only for a value outside the enumeration.
    return L"GET";
}

// The caller owns the returned object.
System* CreateZRVHTTPSystem() { return new System; }

System::~System() { ShutDown(); }

// Opens the session once; further calls succeed without doing anything until ShutDown.
bool System::Init()
{
    if (m_session != nullptr)
        return true;
    m_session = WinHttpOpen(L"ZRVHTTP Client/1.0", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                            WINHTTP_NO_PROXY_BYPASS, 0);
    if (m_session == nullptr)
        return false;
    // Set on the session so that the connection and request handles opened from it later inherit
    // the callback.
    WinHttpSetStatusCallback(m_session, &System::CallBack, 0x10000, 0);
    return true;
}

void System::ShutDown()
{
    if (m_session != nullptr)
        WinHttpCloseHandle(m_session);
    // Lets a second ShutDown, such as the destructor's, do nothing, and lets Init open a new
    // session.
    m_session = nullptr;
}

void System::CallBack(HINTERNET, DWORD_PTR context, DWORD status, LPVOID, DWORD)
{
    // The value must match the mask given in Init. The context is zero for a handle that
    // SendRequest has not yet tied to a state.
    if (status == 0x10000 && context != 0)
        reinterpret_cast<ThreadState*>(context)->Done(REQUEST_SECURE_FAILURE);
}

// Returns null if the session is not open, the URL is unusable or a handle cannot be opened. The
// type becomes a Content-Type header for POST, PUT and DELETE and the accepted type for GET and
// HEAD.
Request* System::CreateRequest(MethodType method, const wchar_t* type, const wchar_t* url, DataReceiver* body,
                               DataReceiver* headers, Accumulator<unsigned char>* requestBody,
                               const wchar_t* const* headerList, int timeoutSeconds)
{
    if (m_session == nullptr || url == nullptr)
        return nullptr;
    if (timeoutSeconds <= 0)
        timeoutSeconds = kDefaultTimeoutSeconds;

    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof(parts);
    // A length of -1 with a null pointer asks WinHttpCrackUrl to report that part.
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwSchemeLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(url, 0, 0, &parts))
        return nullptr;
    // The porting layer hands the parts back as strings of its own.
    const std::wstring host = parts.lpszHostName != nullptr ? std::wstring(parts.lpszHostName) : std::wstring();
    std::wstring path = parts.lpszUrlPath != nullptr ? std::wstring(parts.lpszUrlPath) : std::wstring(L"/");
    // Host and path have been copied by now. Parts that were not filled in are null from the
    // initialiser, which free accepts.
    for (LPWSTR owned : {parts.lpszScheme, parts.lpszHostName, parts.lpszUserName, parts.lpszPassword,
                         parts.lpszUrlPath, parts.lpszExtraInfo})
        std::free(owned);
    // The query is not a part of its own here: keep it with the path.
    if (const wchar_t* query = std::wcschr(url, L'?')) {
        // The fragment is cut off: for "/a?x=1#top" only "?x=1" is added to the path.
        const wchar_t* fragment = std::wcschr(query, L'#');
        path += std::wstring(query, fragment != nullptr ? static_cast<size_t>(fragment - query) : std::wcslen(query));
    }
    // Checked after the parts are freed, so that this early return does not leak them.
    if (host.empty() || (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS))
        return nullptr;

    HINTERNET connection = WinHttpConnect(m_session, host.c_str(), parts.nPort, 0);
    if (connection == nullptr)
        return nullptr;
    const bool typed = type != nullptr && type[0] != L'\0';
    LPCWSTR accept[2] = {type, nullptr};
    const bool sends = method == METHOD_POST || method == METHOD_PUT || method == METHOD_DELETE;
    HINTERNET request =
        WinHttpOpenRequest(connection, GetMethodName(method), path.c_str(), nullptr, WINHTTP_NO_REFERER,
                           (!sends && typed) ? accept : nullptr,
                           parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0);
    if (request == nullptr) {
        // No state owns the connection yet, so it has to be closed here.
        WinHttpCloseHandle(connection);
        return nullptr;
    }
    // Capped because the product must fit in an int: 30 seconds gives 30000, while anything above
    // 2000000 seconds gives 2000000000.
    const int milliseconds = timeoutSeconds > 2000000 ? 2000000000 : timeoutSeconds * 1000;
    // The same limit applies separately to resolving, connecting, sending and receiving, so a
    // whole request can take longer than timeoutSeconds.
    WinHttpSetTimeouts(request, milliseconds, milliseconds, milliseconds, milliseconds);

    std::wstring text;
    if (sends && typed)
        text += std::wstring(L"Content-Type: ") + type + L"\r\n";
    if (headerList != nullptr) {
        // The list alternates names and values and ends with a null. A last name without a value
        // is ignored, and the value is looked at only when the name is not null, so the loop does
        // not read past the end.
        for (size_t i = 0; headerList[i] != nullptr && headerList[i + 1] != nullptr; i += 2)
            text += std::wstring(headerList[i]) + L": " + headerList[i + 1] + L"\r\n";
    }
    // From here the state owns both handles. The receivers go in as headers first, then body, the
    // reverse of this method's own parameters.
    auto* state = new ThreadStatePlatform(requestBody, headers, body, connection, request, std::move(text));
    return Request::Start(state);
}

}  // namespace ZRVHTTP
