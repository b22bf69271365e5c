/*
 * Checks the fetches of net::Inet in two ways: over real sockets against a server thread on the
 * loopback address, and through a replaced transport that needs no network. The socket tests start
 * a LoopbackServer, pass its Url to OpenURL and compare either the page or the number of the
 * vb::Error raised, which ErrorNumberOf extracts. The transport is set outside any Inet object, so
 * a test that replaces it sets it back to null at its end.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/net/Inet.h"
#include "platform/vb/Error.h"

namespace {

// A one-connection HTTP server on the loopback address, answering with a fixed reply (or holding the
// connection open without one, until it is stopped).
class LoopbackServer {
public:
    explicit LoopbackServer(std::string reply, bool hold = false) : reply_(std::move(reply)), hold_(hold) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose a free port; getsockname reads the choice back below, in
        // network byte order.
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 1);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, once the socket listens and port_ is known. A client may connect as soon
        // as the constructor returns, even before the thread reaches accept, because the backlog
        // holds the connection.
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        // The flag ends a held connection at its next 10 ms step, and the shutdown wakes an accept
        // that no client has reached; without them the join could wait. The listener is closed
        // only after the join, so the thread never uses a closed descriptor.
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    std::string Url(const std::string& path = "/Downloads.php") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    void Serve() {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        std::string request;
        char buffer[1024];
        // The blank line ending the headers may arrive split over several reads, so the search
        // runs over everything received so far. A closed or failed connection ends the loop too.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        if (hold_) {
            // Holds for at most 400 steps of 10 ms, about 4 seconds, well past the 1 second
            // timeout of the test that uses it.
            for (int i = 0; i < 400 && !stop_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            ::send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
        }
        ::close(client);
    }

    std::string reply_;
    bool hold_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

std::string HttpReply(const std::string& body, int status = 200) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// Gives 0 when the fetch succeeds; the page itself is dropped. An exception of another type passes
// through and fails the test.
long ErrorNumberOf(net::Inet& inet, const std::string& url) {
    try {
        inet.OpenURL(url);
    } catch (const vb::Error& e) {
        return e.Number;
    }
    return 0;
}

TEST(Inet, FetchesAPageFromALoopbackServer) {
    LoopbackServer server(HttpReply("<META NAME=\"Version\" CONTENT=\"3.0.1\">"));
    net::Inet inet;
    EXPECT_EQ(inet.OpenURL(server.Url()), "<META NAME=\"Version\" CONTENT=\"3.0.1\">");
    EXPECT_FALSE(inet.StillExecuting());
}

TEST(Inet, ASilentServerTimesOut) {
    LoopbackServer server("", true);
    net::Inet inet;
    inet.SetRequestTimeout(1);
    EXPECT_EQ(ErrorNumberOf(inet, server.Url()), net::icTimeout);
    EXPECT_FALSE(inet.StillExecuting());
}

TEST(Inet, AnAnswerPastTheCapIsRefused) {
    LoopbackServer server(HttpReply(std::string(5000, 'x')));
    net::Inet inet;
    inet.SetMaxResponseSize(1000);
    EXPECT_EQ(ErrorNumberOf(inet, server.Url()), net::icResponseTooLarge);
}

TEST(Inet, AnErrorStatusIsAnError) {
    LoopbackServer server(HttpReply("missing", 404));
    net::Inet inet;
    EXPECT_EQ(ErrorNumberOf(inet, server.Url()), net::icHttpError);
}

TEST(Inet, OnlyHttpsLeavesTheMachine) {
    net::Inet inet;
    EXPECT_EQ(ErrorNumberOf(inet, "http://example.invalid/Downloads.php"), net::icBadUrl);
    EXPECT_EQ(ErrorNumberOf(inet, "ftp://127.0.0.1/file"), net::icBadUrl);
    EXPECT_EQ(ErrorNumberOf(inet, "not a url"), net::icBadUrl);
}

TEST(Inet, NothingListeningIsAConnectFailure) {
    int port = 0;
    {
        // This server only supplies a port number that nothing listens on once the block ends. Its
        // one connection is used up by the fetch before it is destroyed.
        LoopbackServer server(HttpReply("x"));
        net::Inet inet;
        const std::string url = server.Url();
        port = std::stoi(url.substr(url.rfind(':') + 1));
        inet.OpenURL(url);
    }
    net::Inet inet;
    inet.SetRequestTimeout(2);
    EXPECT_EQ(ErrorNumberOf(inet, "http://127.0.0.1:" + std::to_string(port) + "/"), net::icConnectFailed);
}

TEST(Inet, ARequestWhileOneRunsIsBusy) {
    net::Inet inet;
    long inner = 0;
    // Runs inside the outer OpenURL, so the inner call meets the same object in the middle of a
    // request. The outer request must still return its page.
    net::SetTransport([&](const net::Request&) {
        inner = ErrorNumberOf(inet, "https://example.invalid/");
        return std::string("page");
    });
    EXPECT_EQ(inet.OpenURL("https://example.invalid/"), "page");
    EXPECT_EQ(inner, net::icStillExecuting);
    net::SetTransport(nullptr);
}

TEST(Inet, TheTransportSeesTheControlsSettings) {
    net::Request seen;
    net::SetTransport([&](const net::Request& r) {
        seen = r;
        return std::string();
    });
    net::Inet inet;
    inet.SetRequestTimeout(7);
    inet.SetMaxResponseSize(99);
    inet.OpenURL("https://example.invalid/x");
    EXPECT_EQ(seen.Url, "https://example.invalid/x");
    EXPECT_EQ(seen.TimeoutSeconds, 7);
    EXPECT_EQ(seen.MaxResponseSize, 99u);
    net::SetTransport(nullptr);
}

}  // namespace
