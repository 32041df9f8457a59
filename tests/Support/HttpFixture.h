// A local HTTP server for the online-service suites: a thread on 127.0.0.1 with a port the kernel
// picks, answering scripted routes and recording every request it reads (method, path, header
// fields, body). A route may hold its answer until the fixture lets it go or is destroyed, to
// stand for a service that does not answer. Nothing here contacts any other endpoint.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/Support/LoopbackPort.h"

namespace QvTest {

// One scripted response. Serve adds Content-Length and Connection itself, and a JSON Content-Type
// unless headers names one, so a plain status and body are enough for a route.
struct HttpAnswer {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool hold = false;  // answer nothing until released (then close)
};

// One request as read from the socket. The path keeps its query string, although routes are looked
// up without it.
struct HttpRecord {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // Names compare without regard to case, as HTTP field names do, and the first match wins. A
    // missing field and an empty one both give an empty string; HasHeader tells them apart.
    std::string Header(const char* name) const
    {
        for (const auto& [key, value] : headers)
            if (strcasecmp(key.c_str(), name) == 0)
                return value;
        return std::string();
    }
    bool HasHeader(const char* name) const
    {
        for (const auto& field : headers)
            if (strcasecmp(field.first.c_str(), name) == 0)
                return true;
        return false;
    }
};

// One thread accepts connections and starts a worker for each; the workers share the routes and
// the request log under m_mutex, while the flags and the busy count are atomic. Each connection
// carries one request.
class HttpFixture {
public:
    HttpFixture()
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        m_port = BindLoopback(m_listener);
        // Listening starts before the constructor returns, so a client that connects at once waits
        // in the backlog even if the accepting thread is not running yet.
        listen(m_listener, 16);
        m_thread = std::thread([this] { Accept(); });
    }
    ~HttpFixture()
    {
        // The order matters: the flag ends every WaitReadable loop, and joining the accepting
        // thread first means no further worker can be added while the list is taken.
        m_stop = true;
        m_thread.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Taken out under the lock but joined without it, because a worker still in Serve may
            // need m_mutex to finish.
            workers.swap(m_workers);
        }
        for (std::thread& worker : workers)
            worker.join();
        close(m_listener);
    }
    HttpFixture(const HttpFixture&) = delete;
    HttpFixture& operator=(const HttpFixture&) = delete;

    int Port() const { return m_port; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }

    // Answers for "METHOD /path" (the path without its query), used in turn; the last one stays.
    void Route(const std::string& methodAndPath, HttpAnswer answer)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Answers queue up per route: with 503 then 200 added, the first request gets 503 and
        // every later one 200.
        m_routes[methodAndPath].push_back(std::move(answer));
    }
    void Route(const std::string& methodAndPath, int status, std::string body)
    {
        HttpAnswer answer;
        answer.status = status;
        answer.body = std::move(body);
        Route(methodAndPath, std::move(answer));
    }
    void ClearRoute(const std::string& methodAndPath)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_routes.erase(methodAndPath);
    }
    // Lets every held answer go: the connections close without an answer.
    void Release() { m_released = true; }

    std::vector<HttpRecord> Requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }
    // Compares with the recorded path, query included: a request for /a?x=1 is counted under "GET
    // /a?x=1", not under "GET /a".
    size_t Count(const std::string& methodAndPath)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t count = 0;
        for (const HttpRecord& record : m_requests)
            count += record.method + " " + record.path == methodAndPath ? 1u : 0u;
        return count;
    }
    // Connections being served now (a held one counts until released).
    int Busy() const { return m_busy; }

private:
    // Polls in 20 ms slices so that a stop, or a release when asked for, is noticed soon even on a
    // silent socket. True also covers a closed peer, which the following recv reports as 0.
    bool WaitReadable(int fd, bool untilReleased = false)
    {
        while (!m_stop && !(untilReleased && m_released)) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) > 0)
                return true;
        }
        return false;
    }

    void Accept()
    {
        while (WaitReadable(m_listener)) {
            const int client = accept(m_listener, nullptr, nullptr);
            if (client < 0)
                continue;
            // Counted before the worker exists, so its decrement cannot come first and Busy covers
            // the connection from the start.
            ++m_busy;
            std::lock_guard<std::mutex> lock(m_mutex);
            m_workers.emplace_back([this, client] {
                Serve(client);
                close(client);
                --m_busy;
            });
        }
    }

    void Serve(int client)
    {
        std::string request;
        // Total request length, unknown (npos) until the blank line that ends the header has
        // arrived.
        size_t needed = std::string::npos;
        char chunk[8192];
        while ((needed == std::string::npos || request.size() < needed) && WaitReadable(client)) {
            const ssize_t n = recv(client, chunk, sizeof(chunk), 0);
            if (n <= 0)
                return;
            request.append(chunk, static_cast<size_t>(n));
            const size_t end = request.find("\r\n\r\n");
            if (end != std::string::npos && needed == std::string::npos) {
                HttpRecord head = Parse(request.substr(0, end));
                const std::string length = head.Header("Content-Length");
                // Header, the 4 bytes of the blank line, then the body: a header ending at 60 with
                // Content-Length 5 needs 69 bytes. Without the field the body counts as empty.
                needed = end + 4 + (length.empty() ? 0 : std::strtoul(length.c_str(), nullptr, 10));
            }
        }
        // Stopped before a whole header came in: nothing is recorded or answered.
        if (needed == std::string::npos)
            return;
        const size_t end = request.find("\r\n\r\n");
        HttpRecord record = Parse(request.substr(0, end));
        record.body = request.substr(end + 4);
        const std::string path = record.path.substr(0, record.path.find('?'));
        HttpAnswer answer;
        answer.status = 404;
        answer.body = "{\"error\":\"no route\"}";
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Recorded before the answer is chosen, so unrouted and held requests show up in
            // Requests too.
            m_requests.push_back(record);
            auto route = m_routes.find(record.method + " " + path);
            if (route != m_routes.end() && !route->second.empty()) {
                answer = route->second.front();
                // The last answer is never popped, which keeps the route answering.
                if (route->second.size() > 1)
                    route->second.pop_front();
            }
        }
        if (answer.hold) {
            // Input is read and dropped until the client closes, Release is called or the fixture
            // stops; the worker then closes the socket with nothing sent.
            while (WaitReadable(client, true)) {
                if (recv(client, chunk, sizeof(chunk), 0) <= 0)
                    break;
            }
            return;
        }
        std::string text = "HTTP/1.1 " + std::to_string(answer.status) + " Answer\r\n";
        bool typed = false;
        for (const auto& [name, value] : answer.headers) {
            text += name + ": " + value + "\r\n";
            typed = typed || strcasecmp(name.c_str(), "Content-Type") == 0;
        }
        if (!typed)
            text += "Content-Type: application/json\r\n";
        text += "Content-Length: " + std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
        text += answer.body;
        size_t sent = 0;
        while (sent < text.size()) {
            // MSG_NOSIGNAL turns a client that has gone away into a failed send instead of a
            // SIGPIPE that would end the test process. A send may take only part of the text,
            // hence the loop.
            const ssize_t n = send(client, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += static_cast<size_t>(n);
        }
    }

    static HttpRecord Parse(const std::string& head)
    {
        HttpRecord record;
        size_t start = 0;
        bool first = true;
        while (start < head.size()) {
            size_t end = head.find("\r\n", start);
            // The last line has no line break, since the caller cuts the header off before the
            // blank line.
            if (end == std::string::npos)
                end = head.size();
            const std::string line = head.substr(start, end - start);
            start = end + 2;
            if (first) {
                first = false;
                const size_t a = line.find(' ');
                const size_t b = line.find(' ', a + 1);
                record.method = line.substr(0, a);
                // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters
                // from 4. Without a second space it runs to the end of the line.
                record.path = line.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
                continue;
            }
            const size_t colon = line.find(':');
            // A line without a colon is skipped; otherwise only the spaces before the value are
            // dropped.
            if (colon == std::string::npos)
                continue;
            std::string value = line.substr(colon + 1);
            const size_t skip = value.find_first_not_of(' ');
            record.headers.emplace_back(line.substr(0, colon), skip == std::string::npos ? "" : value.substr(skip));
        }
        return record;
    }

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    // Never set back, so a held answer reached after Release closes its connection at once.
    std::atomic<bool> m_released{false};
    std::atomic<int> m_busy{0};
    std::mutex m_mutex;
    std::map<std::string, std::deque<HttpAnswer>> m_routes;
    std::vector<HttpRecord> m_requests;
    std::vector<std::thread> m_workers;
    std::thread m_thread;
};

}  // namespace QvTest
