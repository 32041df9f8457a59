// WinHttp against a small HTTP server on 127.0.0.1 that records each request's bytes and answers
// with a scripted response (or never answers): the request on the wire, status, raw and parsed
// headers, the body in chunks, handle kinds, URL building and cracking, and failures.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "VRK3/Private/Emu/Win/VRK.WinHttp.h"
#include "tests/Support/LoopbackPort.h"

namespace {

// Serves one connection at a time on 127.0.0.1 until it is destroyed.
class LoopbackServer {
public:
    // The socket is bound and listening before the thread starts, so a test can connect as soon as
    // the constructor returns: the connection waits in the listen queue until Serve accepts it.
    // With `answer` false the response is never sent and the client is left waiting.
    explicit LoopbackServer(std::string response, bool answer = true) : mResponse(std::move(response)), mAnswer(answer)
    {
        mListener = socket(AF_INET, SOCK_STREAM, 0);
        mPort = INTERNET_PORT(QvTest::BindLoopback(mListener));
        listen(mListener, 4);
        mThread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer()
    {
        // The order matters. Serve looks at the flag at least every 50 ms while it waits, so the
        // join returns soon; the listener is closed only after the thread has ended, so the thread
        // never polls a descriptor that is closed or reused.
        mStop = true;
        mThread.join();
        close(mListener);
    }
    INTERNET_PORT Port() const { return mPort; }
    // The bytes of the requests received so far, one entry per request.
    std::vector<std::string> Requests()
    {
        // Returns a copy, because Serve appends from its own thread. An entry is added before the
        // response goes out, so a client that has its response will find its request here.
        std::lock_guard<std::mutex> lock(mMutex);
        return mRequests;
    }

private:
    // Waits for readable data at most 50 ms at a time while the server runs.
    bool WaitReadable(int fd)
    {
        // False means only that the server is stopping. A hang-up or socket error also makes poll
        // return a positive count, so true does not promise data: the accept or recv that follows
        // finds out.
        while (!mStop) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 50) > 0)
                return true;
        }
        return false;
    }

    // Handles one request per connection: accept, read until the request is complete, record it,
    // answer or stay silent, close. A second connection waits in the listen queue meanwhile.
    void Serve()
    {
        while (WaitReadable(mListener)) {
            const int client = accept(mListener, nullptr, nullptr);
            if (client < 0)
                continue;
            std::string request;
            // The full size of the request, head and body, once the head has arrived; npos until
            // then. A request may come in several pieces, so the loop goes on until this size is
            // reached.
            size_t needed = std::string::npos;
            char chunk[4096];
            while ((needed == std::string::npos || request.size() < needed) && WaitReadable(client)) {
                const ssize_t n = recv(client, chunk, sizeof(chunk), 0);
                // The client closed or the read failed: whatever arrived so far is still recorded
                // below.
                if (n <= 0)
                    break;
                request.append(chunk, static_cast<size_t>(n));
                // Searches the whole text again and not just the new piece, since the blank line
                // may be split between two reads.
                const size_t end = request.find("\r\n\r\n");
                if (end != std::string::npos && needed == std::string::npos) {
                    size_t body = 0;
                    const size_t field = request.find("Content-Length: ");
                    // Only a field before the blank line counts, so body text cannot pass for a
                    // header. The match is case-sensitive, and 16 is the length of
                    // "Content-Length: "; strtoul stops at the CR. Without the field the body is
                    // taken as empty.
                    if (field != std::string::npos && field < end)
                        body = std::strtoul(request.c_str() + field + 16, nullptr, 10);
                    // The 4 is the blank line's own CRLF CRLF. With the head's last text byte just
                    // before offset 96 and a Content-Length of 11, the request is complete at 96 +
                    // 4 + 11 = 111 bytes.
                    needed = end + 4 + body;
                }
            }
            {
                // Recorded before the answer is sent; the other way round, a test could have its
                // response and still find no request. The lock is not held while sending.
                std::lock_guard<std::mutex> lock(mMutex);
                mRequests.push_back(request);
            }
            if (mAnswer) {
                // MSG_NOSIGNAL turns a write to a client that has already gone into an error
                // return; otherwise SIGPIPE could end the whole test process.
                send(client, mResponse.data(), mResponse.size(), MSG_NOSIGNAL);
            } else {
                // Keeps the connection open and discards what comes in until the client hangs up
                // or the server stops. Closing at once would give the client an end of stream to
                // react to, not the silence the time-out test needs.
                while (WaitReadable(client)) {
                    if (recv(client, chunk, sizeof(chunk), 0) <= 0)
                        break;
                }
            }
            close(client);
        }
    }

    // The response, the answer flag, the listener and the port are set before the thread starts
    // and not changed afterwards, so Serve reads them without the lock.
    std::string mResponse;
    bool mAnswer;
    int mListener = -1;
    INTERNET_PORT mPort = 0;
    // Atomic because the destructor sets it on the test's thread while Serve reads it on its own.
    std::atomic<bool> mStop{false};
    // Guards mRequests, the one member that both threads use while it changes.
    std::mutex mMutex;
    std::vector<std::string> mRequests;
    std::thread mThread;
};

// Repeats the alphabet, so a lost, doubled or reordered block changes the text unless the shift is
// a multiple of 26. Body(250) ends in 'p', since 249 % 26 is 15.
std::string Body(size_t size)
{
    std::string body;
    for (size_t i = 0; i < size; ++i)
        body.push_back(static_cast<char>('a' + i % 26));
    return body;
}

// A session, a connection to 127.0.0.1:`port` and a request, closed at the end.
struct Request {
    HINTERNET session = nullptr;
    HINTERNET connection = nullptr;
    HINTERNET request = nullptr;

    // Each handle is made from the one before it, without checks: a failed step leaves null and
    // hands it to the next. Tests that depend on the request handle find out through their first
    // ASSERT.
    Request(INTERNET_PORT port, const wchar_t* verb, const wchar_t* path, LPCWSTR* accept = nullptr, DWORD flags = 0,
            const wchar_t* agent = L"QvTest/1.0")
    {
        session = WinHttpOpen(agent, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, nullptr, nullptr, 0);
        connection = WinHttpConnect(session, L"127.0.0.1", port, 0);
        request = WinHttpOpenRequest(connection, verb, path, nullptr, nullptr, accept, flags);
    }
    ~Request()
    {
        // Closed in the reverse order of creation. This also runs when an ASSERT leaves the test
        // early, and null handles are accepted, as HandlesOfTheWrongKind checks.
        WinHttpCloseHandle(request);
        WinHttpCloseHandle(connection);
        WinHttpCloseHandle(session);
    }
};

// Asks twice: the first call has no buffer, must fail and reports the size needed; the second
// fills a buffer of exactly that size. The error is read straight after the failing call, before
// another call can change it.
std::u16string RawHeaders(HINTERNET request)
{
    DWORD size = 0;
    EXPECT_FALSE(WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, nullptr, nullptr, &size, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    // The size is in bytes and the text in 2-byte units, so 66 bytes make 33 characters. The final
    // size equals the text alone, with no terminator counted.
    std::u16string text(size / 2, u'\0');
    EXPECT_TRUE(WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, nullptr, text.data(), &size, nullptr));
    EXPECT_EQ(size, text.size() * 2);
    return text;
}

TEST(WinHttp, RequestOnTheWireAndTheResponseRead)
{
    const std::string body = Body(250);
    // "X-Ratio: 16:9" has a colon in its value, to show that a response header is split at its
    // first colon only.
    LoopbackServer server("HTTP/1.1 201 Created\r\nDate: Sun, 06 Nov 1994 08:49:37 GMT\r\nX-Ratio: 16:9\r\n"
                          "Content-Length: 250\r\n\r\n" +
                          body);
    LPCWSTR accept[] = {L"application/json", L"text/plain", nullptr};
    // Declared after the server, so it is destroyed first: the client's handles are closed before
    // the server's thread is joined. The accept list ends with a null pointer.
    Request r(server.Port(), L"POST", L"/api/items?x=1", accept);
    ASSERT_NE(r.request, nullptr);
    // A header length of DWORD(-1) means the text runs to its terminator. No optional data is
    // passed, but a total of 11 bytes is announced; they follow through WinHttpWriteData.
    ASSERT_TRUE(WinHttpSendRequest(r.request, L"Content-Type: application/json\r\nX-Time: 12:30:45\r\n", DWORD(-1),
                                   nullptr, 0, 11, 0));
    DWORD written = 0;
    ASSERT_TRUE(WinHttpWriteData(r.request, "hello world", 11, &written));
    EXPECT_EQ(written, 11u);
    ASSERT_TRUE(WinHttpReceiveResponse(r.request, nullptr));

    // Read only after the response was received, when the server is sure to have recorded the
    // request.
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& wire = requests[0];
    // rfind with position 0 can match only at the very start, so this is a "starts with" check.
    EXPECT_EQ(wire.rfind("POST /api/items?x=1 HTTP/1.1\r\n", 0), 0u) << wire;
    // Each pattern begins and ends with CRLF, so it matches a whole line. The caller's headers
    // show two blanks after the colon: the line is split at the first colon, the value keeps its
    // own leading blank, and ": " is put in between. The accept types are joined with a comma and
    // a blank.
    for (const char* line : {"\r\nUserAgent: QvTest/1.0\r\n", "\r\nContent-Type:  application/json\r\n",
                             "\r\nX-Time:  12:30:45\r\n", "\r\nAccept: application/json, text/plain\r\n",
                             "\r\nContent-Length: 11\r\n"})
        EXPECT_NE(wire.find(line), std::string::npos) << line << " in\n" << wire;
    // LoopbackServer sends no interim "100 Continue", so a client that announced one and waited
    // for it would be held up.
    EXPECT_EQ(wire.find("Expect:"), std::string::npos) << wire;
    // 15 is the blank line (4) plus "hello world" (11): the body follows the head directly and
    // nothing comes after it.
    EXPECT_EQ(wire.substr(wire.size() - 15), "\r\n\r\nhello world");

    DWORD status = 0;
    // In and out: the size of the buffer has to be filled in before each query.
    DWORD size = sizeof(status);
    ASSERT_TRUE(WinHttpQueryHeaders(r.request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, nullptr, &status,
                                    &size, nullptr));
    EXPECT_EQ(status, 201u);
    // The raw form has no status line, writes Name=value, and puts CRLF between the lines but not
    // after the last.
    EXPECT_EQ(RawHeaders(r.request), u"Date=Sun, 06 Nov 1994 08:49:37 GMT\r\nX-Ratio=16:9\r\nContent-Length=250");
    SYSTEMTIME date{};
    size = sizeof(date);
    ASSERT_TRUE(WinHttpQueryHeaders(r.request, WINHTTP_QUERY_DATE | WINHTTP_QUERY_FLAG_SYSTEMTIME, nullptr, &date,
                                    &size, nullptr));
    EXPECT_EQ(date.wYear, 1994);
    EXPECT_EQ(date.wMonth, 11);
    // SYSTEMTIME counts the days of the week from Sunday as 0; the months start at 1.
    EXPECT_EQ(date.wDayOfWeek, 0);
    EXPECT_EQ(date.wDay, 6);
    EXPECT_EQ(date.wHour, 8);
    EXPECT_EQ(date.wMinute, 49);
    EXPECT_EQ(date.wSecond, 37);
    EXPECT_EQ(date.wMilliseconds, 0);

    std::string read;
    char buffer[100];
    std::vector<DWORD> counts;
    DWORD n = 0;
    // The end of the body shows as a FALSE return with a count of 0, so the loop needs no test of
    // its own for an empty read. 250 bytes through a 100-byte buffer give 100, 100 and 50; the
    // closing call adds no entry.
    while (WinHttpReadData(r.request, buffer, sizeof(buffer), &n)) {
        counts.push_back(n);
        read.append(buffer, n);
    }
    EXPECT_EQ(counts, (std::vector<DWORD>{100, 100, 50}));
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(read, body);
}

TEST(WinHttp, ChunkedBodyReadInSmallPieces)
{
    // Three chunks of 5, 8 and 1 bytes, then the zero chunk that ends the body: 14 characters once
    // the chunk framing is removed.
    LoopbackServer server("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Type: text/plain\r\n\r\n"
                          "5\r\nHello\r\n8\r\n, chunks\r\n1\r\n!\r\n0\r\n\r\n");
    Request r(server.Port(), L"GET", L"/chunked");
    ASSERT_TRUE(WinHttpSendRequest(r.request, nullptr, 0, nullptr, 0, 0, 0));
    ASSERT_TRUE(WinHttpReceiveResponse(r.request, nullptr));
    std::string read;
    // Smaller than most of the chunks, so reads run across chunk borders: 14 characters arrive as
    // 4, 4, 4 and 2, which makes the four calls counted below.
    char buffer[4];
    DWORD n = 0;
    int calls = 0;
    while (WinHttpReadData(r.request, buffer, sizeof(buffer), &n)) {
        read.append(buffer, n);
        ++calls;
    }
    EXPECT_EQ(read, "Hello, chunks!");
    EXPECT_EQ(calls, 4);
    EXPECT_NE(RawHeaders(r.request).find(u"Transfer-Encoding=chunked"), std::u16string::npos);
    EXPECT_EQ(server.Requests()[0].rfind("GET /chunked HTTP/1.1\r\n", 0), 0u);
}

TEST(WinHttp, BodyWrittenInBlocksGoesOutWhole)
{
    // Once with the true length announced and once with 0: the body must go out whole either way.
    // Server and request are new for each round, so the counts of recorded requests start from
    // nothing.
    for (DWORD total : {DWORD(10), DWORD(0)}) {
        LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        Request r(server.Port(), L"PUT", L"/blocks");
        ASSERT_TRUE(WinHttpSendRequest(r.request, nullptr, 0, nullptr, 0, total, 0));
        DWORD written = 0;
        EXPECT_TRUE(WinHttpWriteData(r.request, "first", 5, &written));
        EXPECT_TRUE(WinHttpWriteData(r.request, "-last", 5, &written));
        // The count is that of the last call alone, not the sum of both blocks.
        EXPECT_EQ(written, 5u);
        EXPECT_TRUE(WinHttpReceiveResponse(r.request, nullptr));
        EXPECT_TRUE(WinHttpReceiveResponse(r.request, nullptr)) << "sent once, the result kept";
        const std::vector<std::string> requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u) << "announced length " << total;
        EXPECT_EQ(requests[0].rfind("PUT /blocks HTTP/1.1\r\n", 0), 0u);
        // "first" and "-last" are 5 bytes each, so the last 10 bytes of the request must be the
        // two blocks in the order they were written.
        EXPECT_EQ(requests[0].substr(requests[0].size() - 10), "first-last") << "announced length " << total;
        // Data written after the exchange is kept, not sent.
        EXPECT_TRUE(WinHttpWriteData(r.request, "late", 4, &written));
        EXPECT_EQ(server.Requests().size(), 1u);
    }
}

TEST(WinHttp, OptionalDataIsTheBody)
{
    LoopbackServer server("HTTP/1.1 204 No Content\r\n\r\n");
    Request r(server.Port(), L"POST", L"/optional");
    char data[] = "a=1&b=2";
    // The length is 7 although the array holds 8 bytes, so the terminator is not sent. The header
    // text has no closing CRLF, which is accepted.
    ASSERT_TRUE(WinHttpSendRequest(r.request, L"Content-Type: application/x-www-form-urlencoded", DWORD(-1), data, 7,
                                   7, 0));
    ASSERT_TRUE(WinHttpReceiveResponse(r.request, nullptr));
    // at(0) throws if no request was recorded, which fails the test; operator[] would read past
    // the end.
    const std::string wire = server.Requests().at(0);
    EXPECT_EQ(wire.substr(wire.size() - 7), "a=1&b=2");
    char buffer[8];
    // Starts at 5 so that the 0 expected below can only come from the call.
    DWORD n = 5;
    EXPECT_FALSE(WinHttpReadData(r.request, buffer, sizeof(buffer), &n)) << "no body";
    EXPECT_EQ(n, 0u);
}

TEST(WinHttp, HeaderLinesThatAreKeptAndDropped)
{
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    // An empty agent name: no UserAgent line may appear on the wire.
    Request r(server.Port(), L"GET", L"/headers", nullptr, 0, L"");
    // Lines are split at CRLF. A line without a colon or without a name is dropped. X-B holds a
    // bare LF, which would start a header of its own on the wire, so that line is dropped whole
    // and neither X-B nor Injected may appear. The pieces are 7, 15, 11, 22 and 8 characters long,
    // so 63 ends exactly after X-C's CRLF.
    const wchar_t* headers = L"X-A:1\r\nno colon here\r\n: no name\r\nX-B: a\nInjected: yes\r\nX-C: c\r\nX-D: cut";
    // Only the first 63 characters count: X-D is left out.
    ASSERT_TRUE(WinHttpSendRequest(r.request, headers, 63, nullptr, 0, 0, 0));
    ASSERT_TRUE(WinHttpReceiveResponse(r.request, nullptr));
    const std::string wire = server.Requests().at(0);
    // "X-A:1" has no blank in its value and goes out with one, while "X-C: c" brings its own and
    // goes out with two.
    EXPECT_NE(wire.find("\r\nX-A: 1\r\n"), std::string::npos) << wire;
    EXPECT_NE(wire.find("\r\nX-C:  c\r\n"), std::string::npos) << wire;
    for (const char* absent : {"no colon", "no name", "Injected", "X-B", "X-D", "UserAgent"})
        EXPECT_EQ(wire.find(absent), std::string::npos) << absent << " in\n" << wire;
}

TEST(WinHttp, UrlTextOfARequest)
{
    struct Case {
        INTERNET_PORT port;
        DWORD flags;
        const char* url;
    };
    // A port that was given is written out even when it is the scheme's default, as with 443 and
    // 80; only port 0 leaves it out. The secure flag alone chooses https.
    const Case cases[] = {
        {443, WINHTTP_FLAG_SECURE, "https://example.org:443/p?q=1"},
        {80, 0, "http://example.org:80/p?q=1"},
        {0, 0, "http://example.org/p?q=1"},
        {8443, WINHTTP_FLAG_SECURE, "https://example.org:8443/p?q=1"},
    };
    for (const Case& c : cases) {
        HINTERNET session = WinHttpOpen(L"agent", 0, nullptr, nullptr, 0);
        HINTERNET connection = WinHttpConnect(session, L"example.org", c.port, 0);
        HINTERNET request = WinHttpOpenRequest(connection, L"GET", L"/p?q=1", nullptr, nullptr, nullptr, c.flags);
        EXPECT_EQ(VRK::WinHttpRequestURL(request), "") << "not built yet";
        // Sending only builds the request here: the exchange belongs to WinHttpReceiveResponse,
        // which this test never calls, so example.org is not contacted.
        ASSERT_TRUE(WinHttpSendRequest(request, nullptr, 0, nullptr, 0, 0, 0));
        EXPECT_EQ(VRK::WinHttpRequestURL(request), c.url);
        for (HINTERNET h : {request, connection, session})
            WinHttpCloseHandle(h);
    }
}

TEST(WinHttp, HandlesOfTheWrongKind)
{
    HINTERNET session = WinHttpOpen(L"agent", 0, nullptr, nullptr, 0);
    // Port 1 is never connected to, as no request in this test gets as far as an exchange.
    HINTERNET connection = WinHttpConnect(session, L"localhost", 1, 0);
    ASSERT_NE(connection, nullptr);
    // Cleared so that the first code checked must come from the call under test.
    SetLastError(0);
    EXPECT_EQ(WinHttpOpenRequest(session, L"GET", L"/", nullptr, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_WINHTTP_INCORRECT_HANDLE_TYPE));
    // Timeouts belong to a request handle: a session is refused here, and the same call succeeds
    // on the request below.
    EXPECT_FALSE(WinHttpSetTimeouts(session, 1, 1, 1, 1));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_WINHTTP_INCORRECT_HANDLE_TYPE));
    EXPECT_FALSE(WinHttpSendRequest(connection, nullptr, 0, nullptr, 0, 0, 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_WINHTTP_INCORRECT_HANDLE_TYPE));
    HINTERNET request = WinHttpOpenRequest(connection, L"GET", L"/", nullptr, nullptr, nullptr, 0);
    EXPECT_TRUE(WinHttpSetTimeouts(request, 1, 2, 3, 4));
    // A request handle also serves as a connection.
    HINTERNET second = WinHttpOpenRequest(request, L"GET", L"/", nullptr, nullptr, nullptr, 0);
    EXPECT_NE(second, nullptr);
    // Values that are no handle at all are refused without being read.
    int notAHandle = 0;
    // The address of a plain int stands for a pointer that was never a handle. It gets
    // ERROR_INVALID_HANDLE, while a real handle of the wrong kind gets
    // ERROR_WINHTTP_INCORRECT_HANDLE_TYPE.
    EXPECT_FALSE(WinHttpReceiveResponse(&notAHandle, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(WinHttpConnect(nullptr, L"x", 80, 0), nullptr);
    // The status callback is kept per handle; nothing is ever delivered.
    auto callback = [](HINTERNET, DWORD_PTR, DWORD, LPVOID, DWORD) {};
    // Setting a callback returns the one it replaces: null the first time, then the lambda when it
    // is taken off again.
    EXPECT_EQ(WinHttpSetStatusCallback(session, callback, 0x10000, 0), nullptr);
    EXPECT_EQ(WinHttpSetStatusCallback(session, nullptr, 0, 0), static_cast<WINHTTP_STATUS_CALLBACK>(callback));
    // Asking for the response before the request was built.
    EXPECT_FALSE(WinHttpReceiveResponse(request, nullptr));
    // Asynchronous sessions are not offered: the flag makes the open fail.
    EXPECT_EQ(WinHttpOpen(L"agent", 0, nullptr, nullptr, WINHTTP_FLAG_ASYNC), nullptr);
    for (HINTERNET h : {second, request, connection, session})
        EXPECT_TRUE(WinHttpCloseHandle(h));
    // Closing answers TRUE even for null and for a pointer that is no handle, so cleanup code can
    // run after a failed creation.
    EXPECT_TRUE(WinHttpCloseHandle(nullptr));
    EXPECT_TRUE(WinHttpCloseHandle(&notAHandle));
}

TEST(WinHttp, ResponsesLongerThanTheirBuffers)
{
    LoopbackServer server("HTTP/1.1 200 OK\r\nServer: loopback\r\nContent-Length: 3\r\n\r\nabc");
    Request r(server.Port(), L"GET", L"/");
    // Before the exchange there is nothing to report.
    DWORD size = 0;
    // Succeeds even with no buffer, since there is no text to return. After the exchange the same
    // query without a buffer fails for lack of room, which RawHeaders relies on.
    EXPECT_TRUE(WinHttpQueryHeaders(r.request, WINHTTP_QUERY_RAW_HEADERS_CRLF, nullptr, nullptr, &size, nullptr));
    ASSERT_TRUE(WinHttpSendRequest(r.request, nullptr, 0, nullptr, 0, 0, 0));
    ASSERT_TRUE(WinHttpReceiveResponse(r.request, nullptr));
    char16_t small[4];
    size = sizeof(small);
    EXPECT_FALSE(WinHttpQueryHeaders(r.request, WINHTTP_QUERY_RAW_HEADERS_CRLF, nullptr, small, &size, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    // The 8 bytes passed in are replaced by the size needed: 15 + 2 + 16 = 33 characters, 66
    // bytes.
    EXPECT_EQ(size, 2 * std::u16string(u"Server=loopback\r\nContent-Length=3").size());
    // Without a size the call cannot know how much room there is, so it refuses to write.
    EXPECT_FALSE(WinHttpQueryHeaders(r.request, WINHTTP_QUERY_RAW_HEADERS_CRLF, nullptr, small, nullptr, nullptr));
    // Two bytes are too few for the 4-byte status number; the size needed is reported here as
    // well.
    uint16_t tiny = 0;
    size = sizeof(tiny);
    EXPECT_FALSE(WinHttpQueryHeaders(r.request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, nullptr, &tiny,
                                     &size, nullptr));
    EXPECT_EQ(size, 4u);
    // No Date header: the record is left as it was.
    SYSTEMTIME date{};
    // A year the response cannot contain, so any write to the record would show. The call succeeds
    // without a size pointer.
    date.wYear = 1234;
    EXPECT_TRUE(WinHttpQueryHeaders(r.request, WINHTTP_QUERY_DATE | WINHTTP_QUERY_FLAG_SYSTEMTIME, nullptr, &date,
                                    nullptr, nullptr));
    EXPECT_EQ(date.wYear, 1234);
    char body[2];
    DWORD n = 0;
    // Three bytes through a 2-byte buffer: 2, then 1, then FALSE for the end of the body.
    EXPECT_TRUE(WinHttpReadData(r.request, body, 2, &n));
    EXPECT_EQ(n, 2u);
    EXPECT_TRUE(WinHttpReadData(r.request, body, 2, &n));
    EXPECT_EQ(n, 1u);
    EXPECT_FALSE(WinHttpReadData(r.request, body, 2, &n));
}

TEST(WinHttp, ServerThatNeverAnswersTimesOut)
{
    LoopbackServer server("", false);
    Request r(server.Port(), L"GET", L"/silent");
    // In milliseconds: resolve, connect, send, receive. The 500 ms for receiving is the one that
    // matters here, since the server accepts the connection and then stays silent.
    ASSERT_TRUE(WinHttpSetTimeouts(r.request, 0, 2000, 500, 500));
    ASSERT_TRUE(WinHttpSendRequest(r.request, nullptr, 0, nullptr, 0, 0, 0));
    // The failed exchange writes a line to stderr. Capturing starts just before the call and is
    // ended by GetCapturedStderr, so only this call's output is checked.
    testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(WinHttpReceiveResponse(r.request, nullptr));
    // Saved at once, before the calls that follow can change the last error.
    const DWORD error = GetLastError();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(error, DWORD(ERROR_WINHTTP_TIMEOUT));
    // Far above the 500 ms set, so a slow machine does not fail the test while a real hang still
    // does.
    EXPECT_LT(elapsed, std::chrono::seconds(20)) << "a time-out, not a hang";
    // The line names the server; the path, which may carry a caller's id or token, stays out.
    EXPECT_NE(said.find("127.0.0.1:" + std::to_string(server.Port())), std::string::npos) << said;
    EXPECT_EQ(said.find("/silent"), std::string::npos) << said;
    EXPECT_FALSE(WinHttpReceiveResponse(r.request, nullptr)) << "a failed exchange stays failed";
    // Starts at 7, so the 0 below must have been written by the query, which succeeds even though
    // no response arrived.
    DWORD status = 7;
    DWORD size = sizeof(status);
    EXPECT_TRUE(WinHttpQueryHeaders(r.request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, nullptr,
                                    &status, &size, nullptr));
    EXPECT_EQ(status, 0u) << "no response";
}

TEST(WinHttp, NobodyListening)
{
    // A port that was just free.
    const int port = QvTest::FreeLoopbackPort();
    ASSERT_NE(port, 0);
    Request r(INTERNET_PORT(port), L"GET", L"/");
    // Sending succeeds although nobody listens: the connection is first tried in
    // WinHttpReceiveResponse, and that is where the failure appears.
    ASSERT_TRUE(WinHttpSendRequest(r.request, nullptr, 0, nullptr, 0, 0, 0));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(WinHttpReceiveResponse(r.request, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_WINHTTP_CANNOT_CONNECT));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("http://127.0.0.1:"), std::string::npos);
}

struct Cracked {
    // The values expected from one URL. Fields the call should leave alone are given the text of
    // kUntouched, and a scheme number left alone is 77.
    std::wstring scheme, host, user, password, path, extra;
    int schemeNumber;
    INTERNET_PORT port;
};

TEST(WinHttp, CrackUrlComponents)
{
    // Preset in the user, password and extra fields, so a field that the URL does not fill still
    // shows this text.
    const wchar_t kUntouched[] = L"untouched";
    struct Case {
        const wchar_t* url;
        DWORD length;
        Cracked expected;
    };
    const Case cases[] = {
        {L"https://user:pw@example.com/path/to?q=1#frag", 0,
         {L"https", L"example.com", L"user", L"pw", L"/path/to", L"frag", 2, 443}},
        {L"HTTP://Example.com:8080/x", 0, {L"http", L"Example.com", kUntouched, kUntouched, L"/x", kUntouched, 1, 8080}},
        {L"ftp://files.example.com/a.txt", 0,
         {L"ftp", L"files.example.com", kUntouched, kUntouched, L"/a.txt", kUntouched, 77, 80}},
        {L"http://host/abc", 11, {L"http", L"host", kUntouched, kUntouched, L"/", kUntouched, 1, 80}},
    };
    for (const Case& c : cases) {
        URL_COMPONENTS parts{};
        parts.dwStructSize = sizeof(parts);
        // The cast only satisfies the field's type: the text is read and its address compared,
        // never written.
        LPWSTR sentinel = const_cast<LPWSTR>(kUntouched);
        parts.lpszUserName = parts.lpszPassword = parts.lpszExtraInfo = sentinel;
        parts.nScheme = 77;
        ASSERT_TRUE(WinHttpCrackUrl(c.url, c.length, 0, &parts)) << c.url;
        EXPECT_EQ(std::wstring(parts.lpszScheme, parts.dwSchemeLength), c.expected.scheme);
        EXPECT_EQ(std::wstring(parts.lpszHostName), c.expected.host);
        EXPECT_EQ(std::wstring(parts.lpszUserName), c.expected.user);
        EXPECT_EQ(std::wstring(parts.lpszPassword), c.expected.password);
        EXPECT_EQ(std::wstring(parts.lpszUrlPath), c.expected.path);
        EXPECT_EQ(std::wstring(parts.lpszExtraInfo), c.expected.extra);
        EXPECT_EQ(parts.nScheme, c.expected.schemeNumber);
        EXPECT_EQ(parts.nPort, c.expected.port);
        // Fields that were filled in are heap strings the caller must free. One that still holds
        // the sentinel points to a local array, which must not be passed to free.
        for (LPWSTR owned : {parts.lpszScheme, parts.lpszHostName, parts.lpszUserName, parts.lpszPassword,
                             parts.lpszUrlPath, parts.lpszExtraInfo}) {
            if (owned != sentinel)
                std::free(owned);
        }
    }
    URL_COMPONENTS parts{};
    // No flags are supported: a nonzero value fails even for a good URL, with an error of its own.
    EXPECT_FALSE(WinHttpCrackUrl(L"https://example.com/", 0, 1, &parts));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_WINHTTP_INTERNAL_ERROR));
    for (const wchar_t* bad : {L"not a url", L"", L"http://exa mple.com/"}) {
        EXPECT_FALSE(WinHttpCrackUrl(bad, 0, 0, &parts)) << bad;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_WINHTTP_INVALID_URL)) << bad;
    }
}

}  // namespace
