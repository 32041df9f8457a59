// The HTTP client: byte accumulators, the status of each failing step with the platform's error
// codes, requests against the local HTTP fixture, reads of the answer body, and requests dropped
// while their thread runs (scripted platform steps that wait on a gate the test opens).
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "src/Foreign/ZRVHTTP/Src/ZRVHTTP.h"
#include "tests/Support/HttpFixture.h"
#include "tests/Support/Waiting.h"

using namespace ZRVHTTP;

namespace {

// Exercises the HTTP client at two levels. The scripted tests hand a ScriptedState to
// Request::Start, whose thread then calls the overridden steps; the test steers them through a
// shared Script and polls for the outcome with Eventually. The fixture tests go through
// System::CreateRequest to a real loopback server and check both what arrived there and what came
// back. A request's state may be deleted by its caller or by its own thread, so the order of
// dropping a request, opening a gate and waiting for threads is part of what is tested.
std::string Text(const Accumulator<unsigned char>& bytes)
{
    std::string out(bytes.Total(), '\0');
    // CopyTo can deliver less than Total, since a reader stops at a block without data; resizing
    // to its result drops the unfilled tail.
    out.resize(bytes.CopyTo(out.data(), out.size()));
    return out;
}

// The pattern depends on the position, so a lost or repeated chunk shows up in a comparison. Since
// 1024 % 26 is 10, the second read buffer starts at 'k' and not at 'a'.
std::string Letters(size_t size)
{
    std::string text;
    for (size_t i = 0; i < size; ++i)
        text.push_back(static_cast<char>('a' + i % 26));
    return text;
}

// Every request thread has ended (so that nothing outlives the test).
void ExpectThreadsEnded()
{
    // Polled, because a request's final status can be seen before its thread has gone. On failure
    // the number of threads still alive is printed.
    EXPECT_TRUE(QvTest::Eventually([] { return LiveRequestThreads() == 0; })) << LiveRequestThreads();
}

// ---- Accumulators ----

TEST(ZRVHTTPAccumulator, AppendFillsTheLastBlockThenTakesABlockOfTheRemainderOrTheSmallestSize)
{
    // smallest block 8: appends of 5, 5, 20, 1 give blocks (capacity, used) as worked out by hand
    Accumulator<unsigned char> bytes(8);
    bytes.Append("abcde", 5);                  // [8: 5]
    bytes.Append("fghij", 5);                  // [8: 8] [8: 2]
    // Six of the 20 bytes fill the second block. The 14 left over exceed the smallest size of 8,
    // so the new block gets exactly 14.
    bytes.Append("klmnopqrstuvwxyz0123", 20);  // [8: 8] [8: 8] [14: 14]
    // The 14-byte block is full, and a remainder of 1 is below the smallest size, so this block
    // gets the full 8.
    bytes.Append("!", 1);                      // ... [8: 1]
    std::vector<std::pair<size_t, size_t>> blocks;
    for (auto* block = bytes.First(); block != nullptr; block = block->next)
        blocks.emplace_back(block->capacity, block->Used());
    const std::vector<std::pair<size_t, size_t>> expected = {{8, 8}, {8, 8}, {14, 14}, {8, 1}};
    EXPECT_EQ(blocks, expected);
    EXPECT_EQ(bytes.Total(), 31u);
    EXPECT_EQ(Text(bytes), "abcdefghijklmnopqrstuvwxyz0123!");

    // The block counts as fully used as soon as it is handed out: free is 0 and the total rises
    // from 31 to 35 whatever the caller writes. A caller that fills less has to give the rest back
    // with Unuse.
    unsigned char* empty = bytes.AppendEmptyBlock(4);
    std::memcpy(empty, "WXYZ", 4);
    EXPECT_EQ(bytes.Last()->capacity, 4u);
    EXPECT_EQ(bytes.Last()->free, 0u);
    EXPECT_EQ(bytes.Total(), 35u);
    // A reader stops at a block with no data.
    bytes.Unuse(4);
    EXPECT_EQ(bytes.Total(), 31u);
    bytes.AppendEmptyBlock(2);
    // Only the first 31 characters are compared, because the two bytes of the new block were never
    // written and have no defined value.
    EXPECT_EQ(Text(bytes).substr(0, 31), "abcdefghijklmnopqrstuvwxyz0123!");

    bytes.Clear();
    EXPECT_EQ(bytes.Total(), 0u);
    EXPECT_EQ(bytes.First(), nullptr);
    EXPECT_EQ(bytes.Last(), nullptr);
}

TEST(ZRVHTTPAccumulator, ReceiverGivesBackWhatAReadLeftUnfilled)
{
    ByteAccumulatorDataReceiver receiver;
    size_t size = 0;
    unsigned char* buffer = receiver.GetBuffer(size);
    EXPECT_EQ(size, 1024u) << "0 asks for the default";
    std::memcpy(buffer, "hello", 5);
    receiver.ReadComplete(5);
    // GetBuffer wrote 1024 into size, so it has to be zeroed again to ask for the default.
    size = 0;
    buffer = receiver.GetBuffer(size);
    std::memcpy(buffer, " world", 6);
    receiver.ReadComplete(6);
    // Each call handed out a whole buffer, yet only the 5 and 6 bytes reported to ReadComplete
    // remain counted.
    EXPECT_EQ(receiver.GetByteAccumulator().Total(), 11u);
    EXPECT_EQ(Text(receiver.GetByteAccumulator()), "hello world");
}

TEST(ZRVHTTPErrors, PlatformErrorsRefineAFailedStepsStatus)
{
    struct Case {
        RequestStatus step;
        DWORD error;
        RequestStatus expected;
    };
    // The error replaces the status only where a step has failed and the code is one the mapping
    // knows: 12175, 12004 and 0 leave the step's own status, and a completed request stays
    // completed even with 12029.
    const Case cases[] = {
        {REQUEST_SEND_FAILED, 12002, REQUEST_TIMED_OUT},        {REQUEST_RECEIVE_FAILED, 12002, REQUEST_TIMED_OUT},
        {REQUEST_SEND_FAILED, 12005, REQUEST_BAD_ADDRESS},      {REQUEST_RECEIVE_FAILED, 12006, REQUEST_BAD_ADDRESS},
        {REQUEST_SEND_FAILED, 12007, REQUEST_BAD_ADDRESS},      {REQUEST_RECEIVE_FAILED, 12029, REQUEST_CANNOT_CONNECT},
        {REQUEST_READ_FAILED, 12030, REQUEST_CANNOT_CONNECT},   {REQUEST_WRITE_FAILED, 12175, REQUEST_WRITE_FAILED},
        {REQUEST_SEND_FAILED, 0, REQUEST_SEND_FAILED},          {REQUEST_SECURE_FAILURE, 12175, REQUEST_SECURE_FAILURE},
        {REQUEST_READ_FAILED, 12004, REQUEST_READ_FAILED},      {REQUEST_COMPLETED, 12029, REQUEST_COMPLETED},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapErrorCode(c.step, c.error), c.expected) << c.step << " with " << c.error;
}

// ---- Scripted platform steps ----

// A gate a scripted step waits at until the test opens it.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    // Counts arrivals and is never lowered. It goes up before the lock is taken, so a test that
    // sees 1 knows the thread has reached the gate, though perhaps not yet gone to sleep.
    std::atomic<int> waiting{0};
    void Wait()
    {
        ++waiting;
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate lets a thread through that arrives after Open, and sends it back to sleep
        // on a spurious wake-up.
        opened.wait(lock, [this] { return open; });
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Set under the mutex, so the change cannot fall between a waiter's check of the flag and
        // its going to sleep, which would lose the notification.
        open = true;
        opened.notify_all();
    }
};

// The plan for one scripted request together with the record of what happened to it. ScriptedState
// keeps a reference to it, so it has to outlive the state, including a state deleted late by its
// thread. The members the thread changes while the test may read them are atomic.
struct Script {
    enum Step { None, Send, Write, Receive, StatusCode, Read };
    // None matches no step that is checked, so every step succeeds.
    Step failAt = None;
    DWORD error = 0;
    // Takes precedence over failAt, because SendRequest returns before it looks at failAt.
    bool secureCallbackInSend = false;
    std::string headers = "Date=Mon, 14 Dec 2026 10:00:00 GMT";
    std::string body;
    Gate* gateBeforeRead = nullptr;  // the second read waits here
    std::atomic<int> reads{0};
    std::atomic<int> writes{0};
    std::atomic<bool> destroyed{false};
};

class ScriptedState : public ThreadState {
public:
    ScriptedState(Script& script, Accumulator<unsigned char>* body, DataReceiver* headers, DataReceiver* response)
        : ThreadState(body, headers, response), m_script(script)
    {
    }
    // Runs before the base class destructor and before the thread is gone, so a test that needs
    // the thread finished also waits for ExpectThreadsEnded.
    ~ScriptedState() override { m_script.destroyed = true; }

    bool SendRequest(size_t) override
    {
        if (m_script.secureCallbackInSend) {
            // The callback arrives in the middle of the send, on the request's own thread. The
            // context travels as an integer, so the pointer is first converted to ThreadState*,
            // the type shared by all states, and not passed as a ScriptedState*.
            System::CallBack(nullptr, reinterpret_cast<DWORD_PTR>(static_cast<ThreadState*>(this)), 0x10000, nullptr,
                             0);
            // The send then fails as well, so one request is told of its end twice.
            SetLastError(12175);
            return false;
        }
        return Pass(Script::Send);
    }
    bool WriteData(const unsigned char*, size_t count, size_t& written) override
    {
        ++m_script.writes;
        // Each block is taken whole in one call, even when the step is about to fail, so the
        // number of writes can be compared with the number of blocks.
        written = count;
        return Pass(Script::Write);
    }
    bool ReceiveResponse() override { return Pass(Script::Receive); }
    int32_t GetStatusCode() override { return Pass(Script::StatusCode) ? 200 : 0; }
    bool GetResponseHeaderSize(size_t& size) override
    {
        size = m_script.headers.size();
        return size > 0;
    }
    size_t ReadResponseHeaders(unsigned char* buffer, size_t size) override
    {
        const size_t n = std::min(size, m_script.headers.size());
        std::memcpy(buffer, m_script.headers.data(), n);
        return n;
    }
    int64_t ReadResponseData(unsigned char* buffer, size_t size) override
    {
        // Counted before anything can fail or wait, so a read that is held at the gate or returns
        // -1 is included.
        const int read = ++m_script.reads;
        if (read == 2 && m_script.gateBeforeRead != nullptr)
            m_script.gateBeforeRead->Wait();
        if (!Pass(Script::Read))
            return -1;
        // m_offset never passes the body's size, so the unsigned subtraction cannot wrap. A body
        // of 1025 gives 1024, then 1; one of 1024 gives 1024, then 0.
        const size_t n = std::min(size, m_script.body.size() - m_offset);
        std::memcpy(buffer, m_script.body.data() + m_offset, n);
        m_offset += n;
        return static_cast<int64_t>(n);
    }
    bool GetServerTime(ServerTimeInfo&) override { return false; }

private:
    bool Pass(Script::Step step)
    {
        if (m_script.failAt != step)
            return true;
        // The last error belongs to the calling thread, so it has to be set here, on the request's
        // thread, right before the step reports failure.
        SetLastError(m_script.error);
        return false;
    }
    Script& m_script;
    size_t m_offset = 0;
};

// Counts the buffers asked for, and those asked for after `closed` is set.
class CountingReceiver : public ByteAccumulatorDataReceiver {
public:
    unsigned char* GetBuffer(size_t& size) override
    {
        // Runs on the request's thread while the test reads the counters, hence the atomics. The
        // call is then passed on, so the data is still collected.
        ++buffers;
        if (closed)
            ++afterClose;
        return ByteAccumulatorDataReceiver::GetBuffer(size);
    }
    std::atomic<int> buffers{0};
    std::atomic<bool> closed{false};
    std::atomic<int> afterClose{0};
};

RequestStatus RunToEnd(Request& request)
{
    // If the wait runs out, the status returned is still REQUEST_PENDING, so the caller's own
    // comparison fails too.
    EXPECT_TRUE(QvTest::Eventually([&] { return request.Status() != REQUEST_PENDING; }));
    return request.Status();
}

TEST(ZRVHTTPThread, AFailingStepEndsWithItsStatusRefinedByThePlatformError)
{
    struct Case {
        Script::Step step;
        DWORD error;
        RequestStatus expected;
    };
    const Case cases[] = {
        {Script::Send, 12007, REQUEST_BAD_ADDRESS},      {Script::Send, 12029, REQUEST_CANNOT_CONNECT},
        {Script::Send, 12002, REQUEST_TIMED_OUT},        {Script::Send, 1, REQUEST_SEND_FAILED},
        {Script::Write, 1, REQUEST_WRITE_FAILED},        {Script::Receive, 12030, REQUEST_CANNOT_CONNECT},
        {Script::Receive, 5, REQUEST_RECEIVE_FAILED},    {Script::StatusCode, 0, REQUEST_RECEIVE_FAILED},
        {Script::Read, 9, REQUEST_READ_FAILED},          {Script::Read, 12002, REQUEST_TIMED_OUT},
        {Script::None, 0, REQUEST_COMPLETED},
    };
    for (const Case& c : cases) {
        Script script;
        script.failAt = c.step;
        script.error = c.error;
        script.body = "answer";
        Accumulator<unsigned char> body;
        // One byte is enough to make the write step run; with an empty body the Write case would
        // never reach its failure.
        body.Append("x", 1);
        ByteAccumulatorDataReceiver headers, response;
        // The caller keeps no pointer to the state: it is deleted through the request, or by the
        // thread if the request is dropped first.
        std::unique_ptr<Request> request(Request::Start(new ScriptedState(script, &body, &headers, &response)));
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(RunToEnd(*request), c.expected) << "step " << c.step << " error " << c.error;
        // The status is out before the thread has finished: whichever side comes second deletes.
        request.reset();
        // The state refers to script, the body and both receivers, which all end with this pass of
        // the loop, so the pass has to wait for the state to go.
        EXPECT_TRUE(QvTest::Eventually([&] { return script.destroyed.load(); }));
    }
    ExpectThreadsEnded();
}

TEST(ZRVHTTPThread, TheBodyIsReadInBuffersOf1024UntilAShortRead)
{
    // body size -> reads: a read shorter than its buffer ends the body, so an exact multiple
    // takes one more read, which returns 0
    const std::pair<size_t, int> cases[] = {{0, 1}, {1, 1}, {1023, 1}, {1024, 2}, {1025, 2}, {2048, 3}, {5000, 5}};
    for (const auto& [size, reads] : cases) {
        Script script;
        script.body = Letters(size);
        ByteAccumulatorDataReceiver headers, response;
        std::unique_ptr<Request> request(Request::Start(new ScriptedState(script, nullptr, &headers, &response)));
        EXPECT_EQ(RunToEnd(*request), REQUEST_COMPLETED);
        EXPECT_EQ(script.reads.load(), reads) << size;
        EXPECT_EQ(Text(response.GetByteAccumulator()), script.body) << size;
        EXPECT_EQ(Text(headers.GetByteAccumulator()), script.headers);
    }
    ExpectThreadsEnded();
}

TEST(ZRVHTTPThread, AnEmptyBodyWritesNothingAndEachBlockIsWrittenWhole)
{
    for (size_t size : {size_t{0}, size_t{5}, size_t{40}}) {
        Script script;
        Accumulator<unsigned char> body(16);
        // With a smallest block of 16, 40 bytes in steps of five fill two blocks and put 8 bytes
        // in a third, so three writes are expected; 5 bytes give one and 0 give none.
        for (size_t i = 0; i < size; i += 5)
            body.Append("abcde", 5);
        std::unique_ptr<Request> request(Request::Start(new ScriptedState(script, &body, nullptr, nullptr)));
        EXPECT_EQ(RunToEnd(*request), REQUEST_COMPLETED);
        int blocks = 0;
        for (auto* block = body.First(); block != nullptr; block = block->next)
            ++blocks;
        EXPECT_EQ(script.writes.load(), blocks) << size;
        EXPECT_EQ(script.reads.load(), 0) << "no body receiver, nothing read";
    }
    ExpectThreadsEnded();
}

TEST(ZRVHTTPThread, ASecureChannelFailureEndsTheRequestOnceAndItsStatusStands)
{
    for (bool dropFirst : {false, true}) {
        Script script;
        script.secureCallbackInSend = true;
        ByteAccumulatorDataReceiver response;
        auto* state = new ScriptedState(script, nullptr, nullptr, &response);
        std::unique_ptr<Request> request(Request::Start(state));
        if (dropFirst) {
            // Dropped at once: the thread deletes its state once, at its end.
            request.reset();
            EXPECT_TRUE(QvTest::Eventually([&] { return script.destroyed.load(); }));
        } else {
            EXPECT_EQ(RunToEnd(*request), REQUEST_SECURE_FAILURE) << "the failing send after it does not end it again";
            EXPECT_EQ(script.reads.load(), 0);
        }
        // Without the drop, the request is still held here: the thread ends first, and the request
        // then deletes the state at the end of the pass, while script, declared earlier, still
        // exists.
        ExpectThreadsEnded();
    }
}

TEST(ZRVHTTPThread, ADroppedRequestWritesNoReceiverAfterwardsAndDeletesItselfWhenItsThreadEnds)
{
    Script script;
    Gate gate;
    script.gateBeforeRead = &gate;
    // Needs three reads (1024, 1024 and 952), so a thread that overlooked the drop would make a
    // third one after the gate opens.
    script.body = Letters(3000);
    CountingReceiver response;
    std::unique_ptr<Request> request(Request::Start(new ScriptedState(script, nullptr, nullptr, &response)));
    ASSERT_TRUE(QvTest::Eventually([&] { return gate.waiting.load() == 1; })) << "the thread waits in its second read";
    // Two reads have begun but only one buffer was requested, so the receiver is asked for space
    // only once a read has returned data.
    EXPECT_EQ(response.buffers.load(), 1);
    request.reset();
    // Set after the drop and before the gate opens. The thread is held in between, so any later
    // GetBuffer is certain to be counted in afterClose.
    response.closed = true;
    EXPECT_FALSE(script.destroyed) << "the running thread owns the state now";
    gate.Open();
    EXPECT_TRUE(QvTest::Eventually([&] { return script.destroyed.load(); }));
    ExpectThreadsEnded();
    EXPECT_EQ(response.afterClose.load(), 0);
    EXPECT_EQ(script.reads.load(), 2) << "no read after the drop was seen";
}

TEST(ZRVHTTPThread, ACompletedRequestIsDeletedByItsCaller)
{
    Script script;
    std::unique_ptr<Request> request(Request::Start(new ScriptedState(script, nullptr, nullptr, nullptr)));
    EXPECT_EQ(RunToEnd(*request), REQUEST_COMPLETED);
    // The request is still held, so the end of the thread alone must not delete the state; the
    // next check shows that.
    ExpectThreadsEnded();
    EXPECT_FALSE(script.destroyed);
    request.reset();
    // No polling is needed, since with the thread gone the deletion happens inside reset, on this
    // thread.
    EXPECT_TRUE(script.destroyed);
}

// ---- Against the local fixture ----

class ZRVHTTPFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        system.reset(CreateZRVHTTPSystem());
        ASSERT_TRUE(system->Init());
    }
    void TearDown() override
    {
        // Held answers have to be let go first, or a request still waiting for one would keep its
        // thread alive through the check that follows.
        server.Release();
        ExpectThreadsEnded();
    }
    std::wstring Url(const std::string& path) const
    {
        const std::string text = server.Base() + path;
        // Widens byte by byte, which is right for ASCII addresses only.
        return std::wstring(text.begin(), text.end());
    }

    QvTest::HttpFixture server;
    std::unique_ptr<System> system;
};

TEST_F(ZRVHTTPFixture, AGetCompletesWithItsStatusCodeBodyAndHeaders)
{
    server.Route("GET /doc", 200, "{\"ok\":true}");
    ByteAccumulatorDataReceiver body, headers;
    // Names and values alternate, and a null pointer ends the list.
    const wchar_t* fields[] = {L"Accept", L"application/json", L"X-Trace", L"7", nullptr};
    std::unique_ptr<Request> request(system->CreateRequest(METHOD_GET, L"application/json", Url("/doc?x=1").c_str(),
                                                           &body, &headers, nullptr, fields, 30));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(RunToEnd(*request), REQUEST_COMPLETED);
    EXPECT_EQ(request->HttpStatusCode(), 200);
    EXPECT_EQ(Text(body.GetByteAccumulator()), "{\"ok\":true}");
    EXPECT_GT(headers.GetByteAccumulator().Total(), 0u);
    const auto records = server.Requests();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].method, "GET");
    // The route is found without the query string, but the record keeps it, which shows that the
    // client sent it.
    EXPECT_EQ(records[0].path, "/doc?x=1");
    EXPECT_EQ(records[0].Header("Accept"), "application/json");
    EXPECT_EQ(records[0].Header("X-Trace"), "7");
    // Holds if either spelling of the header arrived with a value.
    EXPECT_EQ(records[0].Header("User-Agent").empty() && records[0].Header("UserAgent").empty(), false);
}

TEST_F(ZRVHTTPFixture, A404CompletesWithItsErrorBody)
{
    server.Route("GET /missing", 404, "{\"error\":\"gone\"}");
    ByteAccumulatorDataReceiver body;
    std::unique_ptr<Request> request(system->CreateRequest(METHOD_GET, L"application/json", Url("/missing").c_str(),
                                                           &body, nullptr, nullptr, nullptr, 30));
    ASSERT_NE(request, nullptr);
    // An HTTP error is not a failed request: the status stays REQUEST_COMPLETED, and the caller
    // has to look at HttpStatusCode to tell a 404 from a success.
    EXPECT_EQ(RunToEnd(*request), REQUEST_COMPLETED);
    EXPECT_EQ(request->HttpStatusCode(), 404);
    EXPECT_EQ(Text(body.GetByteAccumulator()), "{\"error\":\"gone\"}");
}

TEST_F(ZRVHTTPFixture, APostSendsItsBodyTypeAndLengthAndBodiesOfEverySizeComeBackWhole)
{
    for (size_t size : {size_t{0}, size_t{1024}, size_t{5000}}) {
        const std::string answer = Letters(size);
        server.ClearRoute("POST /bundles");
        server.Route("POST /bundles", 200, answer);
        Accumulator<unsigned char> sent(7);
        // The payload is empty in the first pass, then 113 bytes (102 letters and 11 of JSON
        // around them), then 511. The empty one must still be sent with its type and a length of
        // 0.
        const std::string payload = size == 0 ? std::string() : "{\"data\":\"" + Letters(size / 10) + "\"}";
        sent.Append(payload.data(), payload.size());
        ByteAccumulatorDataReceiver body;
        std::unique_ptr<Request> request(system->CreateRequest(METHOD_POST, L"application/json", Url("/bundles").c_str(),
                                                               &body, nullptr, &sent, nullptr, 30));
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(RunToEnd(*request), REQUEST_COMPLETED);
        EXPECT_EQ(Text(body.GetByteAccumulator()), answer) << size;
        const auto records = server.Requests();
        ASSERT_FALSE(records.empty());
        // The server's records pile up over the passes, so the last one belongs to this request.
        EXPECT_EQ(records.back().body, payload);
        EXPECT_EQ(records.back().Header("Content-Type"), "application/json");
        EXPECT_EQ(records.back().Header("Content-Length"), std::to_string(payload.size()));
    }
}

TEST_F(ZRVHTTPFixture, AClosedPortCannotConnectAndASilentServerTimesOut)
{
    // A port that was just free: nothing listens there.
    const int port = QvTest::FreeLoopbackPort();
    ASSERT_NE(port, 0);
    const std::string closed = "http://127.0.0.1:" + std::to_string(port) + "/x";
    ByteAccumulatorDataReceiver body;
    std::unique_ptr<Request> refused(system->CreateRequest(
        METHOD_GET, L"", std::wstring(closed.begin(), closed.end()).c_str(), &body, nullptr, nullptr, nullptr, 30));
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(RunToEnd(*refused), REQUEST_CANNOT_CONNECT);

    QvTest::HttpAnswer silent;
    // The server accepts the request but withholds the answer until Release, so only the short
    // limit of 1 given below can end it.
    silent.hold = true;
    server.Route("GET /slow", silent);
    std::unique_ptr<Request> slow(
        system->CreateRequest(METHOD_GET, L"", Url("/slow").c_str(), &body, nullptr, nullptr, nullptr, 1));
    ASSERT_NE(slow, nullptr);
    EXPECT_EQ(RunToEnd(*slow), REQUEST_TIMED_OUT);
    // Both requests shared this receiver, so the check covers the refused one as well.
    EXPECT_EQ(body.GetByteAccumulator().Total(), 0u);
}

TEST_F(ZRVHTTPFixture, AnAddressThatCannotBeSplitOrServedGivesNoRequest)
{
    // In turn: empty, no scheme, a scheme that is not served, and a scheme without a host.
    // CreateRequest answers these with null and not with a failed request, so callers have to test
    // the pointer before asking for a status.
    for (const wchar_t* url : {L"", L"not a url", L"ftp://127.0.0.1/file", L"http://"}) {
        std::unique_ptr<Request> request(
            system->CreateRequest(METHOD_GET, L"", url, nullptr, nullptr, nullptr, nullptr, 30));
        EXPECT_EQ(request, nullptr) << std::string(url, url + std::wcslen(url));
    }
}

TEST_F(ZRVHTTPFixture, ARequestDroppedWhileTheServerIsSilentEndsOnItsOwnWithoutLeaking)
{
    QvTest::HttpAnswer silent;
    silent.hold = true;
    server.Route("GET /slow", silent);
    auto body = std::make_shared<ByteAccumulatorDataReceiver>();
    std::unique_ptr<Request> request(
        system->CreateRequest(METHOD_GET, L"", Url("/slow").c_str(), body.get(), nullptr, nullptr, nullptr, 30));
    ASSERT_NE(request, nullptr);
    // Has to come before the drop: it gives the request a share of the receiver, which its thread
    // may still use after the caller has let go of both.
    request->KeepAlive(body);
    // Waits until the server holds the request, so the drop below hits a thread that is waiting
    // for an answer and not one that has yet to start.
    ASSERT_TRUE(QvTest::Eventually([&] { return server.Busy() == 1; }));
    std::weak_ptr<ByteAccumulatorDataReceiver> watch = body;
    body.reset();
    request.reset();
    EXPECT_FALSE(watch.expired()) << "the running thread keeps its receiver";
    server.Release();
    ExpectThreadsEnded();
    EXPECT_TRUE(watch.expired()) << "released with the state when the thread ended";
}

TEST(ZRVHTTPDebug, PrintsGoToTheHookCutTo1023Characters)
{
    // Static because the hook is a plain function pointer: a lambda converts to one only without
    // captures, and so can reach only variables of static storage.
    static std::wstring printed;
    DebugPrintFunc = [](const wchar_t* text) { printed = text; };
    ZRVHTTPDebugPrint(L"ZRVHTTP Request failed: %d, HTTP Status: %d\n", 4, 0);
    EXPECT_EQ(printed, L"ZRVHTTP Request failed: 4, HTTP Status: 0\n");
    const std::wstring longText(3000, L'x');
    ZRVHTTPDebugPrint(L"%ls", longText.c_str());
    EXPECT_EQ(printed.size(), 1023u);
    // Without a hook, printing does nothing, as the unchanged text shows. Clearing it also keeps
    // later tests from writing into this variable.
    DebugPrintFunc = nullptr;
    printed = L"unchanged";
    ZRVHTTPDebugPrint(L"nothing");
    EXPECT_EQ(printed, L"unchanged");
}

}  // namespace
