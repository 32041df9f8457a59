// A small HTTP client over the porting layer's WinHttp. Each request runs on a thread of its own
// from creation to completion; the caller polls the request's status and, once it is not
// pending, reads the response headers and body that the request wrote into its data receivers.
// A request dropped while it runs is orphaned: it stops writing its receivers at once and deletes
// itself when its thread ends. Byte data travels in accumulators, chains of memory blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "VRK3/Public/Emu/Win/VRK.WinHttp.h"

// ---- Accumulators ----

class AccumulatorMemorySource {
public:
    virtual void* malloc(size_t size) = 0;
    virtual void free(void* pointer) = 0;

protected:
    ~AccumulatorMemorySource() = default;
};

class AccumulatorMallocMemorySource final : public AccumulatorMemorySource {
public:
    void* malloc(size_t size) override;
    void free(void* pointer) override;
    static AccumulatorMallocMemorySource INSTANCE;
};

template <typename T>
class Accumulator;

// A chain of blocks; each block holds the link to the next, its capacity and its free bytes at
// the end, then the data.
template <>
class Accumulator<unsigned char> {
public:
    struct Block {
        Block* next;
        size_t capacity;
        size_t free;
        unsigned char* Data() { return reinterpret_cast<unsigned char*>(this + 1); }
        size_t Used() const { return capacity - free; }
    };

    explicit Accumulator(size_t smallestBlock = 1024,
                         AccumulatorMemorySource& source = AccumulatorMallocMemorySource::INSTANCE)
        : m_source(&source), m_smallest(smallestBlock == 0 ? 1 : smallestBlock)
    {
    }
    ~Accumulator() { Clear(); }
    Accumulator(const Accumulator&) = delete;
    Accumulator& operator=(const Accumulator&) = delete;

    void Append(const void* bytes, size_t count);
    // A new block of exactly `count` bytes, counted as used; its data.
    unsigned char* AppendEmptyBlock(size_t count);
    void Clear();

    size_t Total() const { return m_total; }
    Block* First() const { return m_first; }
    Block* Last() const { return m_last; }
    Block* Cursor() const { return m_cursor; }
    void SetCursor(Block* block) { m_cursor = block; }
    // Gives back `count` bytes at the end of the last block (a buffer filled only in part).
    void Unuse(size_t count);
    // Copies the bytes from the first block on, stopping at a block with no data, into `out` of
    // `size` bytes; the count copied (at most size).
    size_t CopyTo(void* out, size_t size) const;

private:
    AccumulatorMemorySource* m_source;
    Block* m_first = nullptr;
    Block* m_last = nullptr;
    Block* m_cursor = nullptr;
    size_t m_smallest;
    size_t m_total = 0;
};

namespace ZRVHTTP {

enum MethodType : int32_t { METHOD_GET = 0, METHOD_HEAD = 1, METHOD_POST = 2, METHOD_PUT = 3, METHOD_DELETE = 4 };

enum RequestStatus : int32_t {
    REQUEST_PENDING = 0,
    REQUEST_COMPLETED = 1,
    REQUEST_TIMED_OUT = 2,
    REQUEST_BAD_ADDRESS = 3,
    REQUEST_CANNOT_CONNECT = 4,
    REQUEST_SEND_FAILED = 5,
    REQUEST_RECEIVE_FAILED = 6,
    REQUEST_READ_FAILED = 7,
    REQUEST_WRITE_FAILED = 8,
    REQUEST_SECURE_FAILURE = 9,
};

struct ServerTimeInfo {
    int32_t year, month, dayOfWeek, day, hour, minute, second, millisecond;
};

// The status a failed step ends with, refined by the last platform error.
RequestStatus MapErrorCode(RequestStatus status, DWORD platformError);

class DataReceiver {
public:
    virtual ~DataReceiver() = default;
    // A buffer to write into and its size (0 asks for the default).
    virtual unsigned char* GetBuffer(size_t& size) = 0;
    // `count` bytes were written into the last buffer.
    virtual void ReadComplete(size_t count) = 0;
};

class ByteAccumulatorDataReceiver : public DataReceiver {
public:
    ByteAccumulatorDataReceiver() : m_bytes(1024) {}
    unsigned char* GetBuffer(size_t& size) override;
    void ReadComplete(size_t count) override;
    Accumulator<unsigned char>& GetByteAccumulator() { return m_bytes; }

private:
    Accumulator<unsigned char> m_bytes;
    size_t m_lastBuffer = 0;
};

// The state a request's thread works on. The platform operations are virtual so that a test can
// script them; ThreadStatePlatform carries them over WinHttp.
class ThreadState {
public:
    ThreadState(Accumulator<unsigned char>* body, DataReceiver* headers, DataReceiver* response)
        : m_body(body), m_headerReceiver(headers), m_bodyReceiver(response)
    {
    }
    virtual ~ThreadState() = default;

    virtual bool HasThread() { return true; }
    virtual void Tick() {}
    virtual bool SendRequest(size_t contentLength) = 0;
    virtual bool WriteData(const unsigned char* bytes, size_t count, size_t& written) = 0;
    virtual bool ReceiveResponse() = 0;
    virtual int32_t GetStatusCode() = 0;
    // The size in bytes of the raw headers; false when there are none or they cannot be had.
    virtual bool GetResponseHeaderSize(size_t& size) = 0;
    virtual size_t ReadResponseHeaders(unsigned char* buffer, size_t size) = 0;
    // The count read, 0 at the end, −1 on a failure.
    virtual int64_t ReadResponseData(unsigned char* buffer, size_t size) = 0;
    virtual RequestStatus MapError(RequestStatus status);
    virtual bool GetServerTime(ServerTimeInfo& info) = 0;

    // The thread's body: every step, then the end. An orphaned state deletes itself here.
    void Thread();
    // Under the lock: true when the thread has finished (the caller may delete the state); else
    // marks the state orphaned and false (the thread deletes it when it ends).
    bool TryToOrphan();
    // Ends the request with `status` unless it has ended already (the first end stands).
    void Done(RequestStatus status);

    RequestStatus Status() const;
    int32_t HttpStatusCode() const;
    // Keeps `owner` alive until the state is deleted: what the request's body and receivers live
    // in, for a caller that drops a request that may still be running.
    void KeepAlive(std::shared_ptr<void> owner);

protected:
    bool Orphaned() const;

private:
    void DoTick(void (ThreadState::*step)());
    void StepSend();
    void StepWriteBody();
    void StepReceive();
    void StepHeaders();
    void StepBody();

    mutable std::mutex m_lock;
    Accumulator<unsigned char>* m_body;
    DataReceiver* m_headerReceiver;
    DataReceiver* m_bodyReceiver;
    int32_t m_httpStatus = 0;
    RequestStatus m_status = REQUEST_PENDING;
    bool m_orphaned = false;
    bool m_finished = false;
    int32_t m_phase = 0;
    std::shared_ptr<void> m_keepAlive;
};

class ThreadStatePlatform : public ThreadState {
public:
    ThreadStatePlatform(Accumulator<unsigned char>* body, DataReceiver* headers, DataReceiver* response,
                        HINTERNET connection, HINTERNET request, std::wstring headerText);
    ~ThreadStatePlatform() override;

    bool SendRequest(size_t contentLength) override;
    bool WriteData(const unsigned char* bytes, size_t count, size_t& written) override;
    bool ReceiveResponse() override;
    int32_t GetStatusCode() override;
    bool GetResponseHeaderSize(size_t& size) override;
    size_t ReadResponseHeaders(unsigned char* buffer, size_t size) override;
    int64_t ReadResponseData(unsigned char* buffer, size_t size) override;
    bool GetServerTime(ServerTimeInfo& info) override;

private:
    HINTERNET m_connection;
    HINTERNET m_request;
    std::wstring m_headerText;
};

// The caller's handle. Dropping it orphans a running request.
class Request {
public:
    explicit Request(ThreadState* state) : m_state(state) {}
    ~Request();
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    // Starts a thread on `state`; the new request, or null (the state deleted) when the thread
    // cannot be started.
    static Request* Start(ThreadState* state);

    void Tick() { m_state->Tick(); }
    RequestStatus Status() const { return m_state->Status(); }
    int32_t HttpStatusCode() const { return m_state->HttpStatusCode(); }
    bool GetServerTime(ServerTimeInfo& info) { return m_state->GetServerTime(info); }
    void KeepAlive(std::shared_ptr<void> owner) { m_state->KeepAlive(std::move(owner)); }
    ThreadState* State() const { return m_state; }

private:
    ThreadState* m_state;
};

class ISystem {
public:
    virtual ~ISystem() = default;
    virtual bool Init() = 0;
    virtual void ShutDown() = 0;
    // Starts a request; null on failure. `type` is the content type for POST, PUT and DELETE and
    // the accepted type for GET and HEAD; `headers` alternates names and values and ends with
    // null. Every pointer stays the caller's and must outlive the request (or be kept alive
    // through Request::KeepAlive). A time-out of 0 or less means the default, 120 s.
    virtual Request* CreateRequest(MethodType method, const wchar_t* type, const wchar_t* url, DataReceiver* body,
                                   DataReceiver* headers, Accumulator<unsigned char>* requestBody,
                                   const wchar_t* const* headerList, int timeoutSeconds) = 0;
    virtual void Tick() = 0;
    static const wchar_t* GetMethodName(MethodType method);
};

class System : public ISystem {
public:
    ~System() override;
    bool Init() override;
    void ShutDown() override;
    Request* CreateRequest(MethodType method, const wchar_t* type, const wchar_t* url, DataReceiver* body,
                           DataReceiver* headers, Accumulator<unsigned char>* requestBody,
                           const wchar_t* const* headerList, int timeoutSeconds) override;
    void Tick() override {}
    static void CallBack(HINTERNET handle, DWORD_PTR context, DWORD status, LPVOID info, DWORD length);

private:
    HINTERNET m_session = nullptr;
};

System* CreateZRVHTTPSystem();

// Request threads running now (a dropped request's thread included).
int LiveRequestThreads();

constexpr int kDefaultTimeoutSeconds = 120;

// Diagnostics: formatted into up to 1023 wide characters and handed to the hook; nothing
// without one.
using DebugPrintHook = void (*)(const wchar_t* text);
extern DebugPrintHook DebugPrintFunc;
void ZRVHTTPDebugPrint(const wchar_t* format, ...);

}  // namespace ZRVHTTP
