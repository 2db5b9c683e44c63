/*
 * Runs engine::Net against a small HTTP server on a thread of its own, so requests cross real
 * sockets without leaving the machine. A test starts a transfer and then pumps poll(), from which
 * the results are called back on the test's thread. The cases cover status and body, refused
 * addresses, time and size limits, downloads to a file, cancelling, query encoding and the text
 * view built on top of Net. The server and the test share only the last requested target, under a
 * mutex, and an atomic stop flag.
 */
#include "engine/platform/net.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "engine/platform/webview.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using engine::HttpOptions;
using engine::HttpResult;
using engine::Net;

namespace {

// Filled by position in the route tables: {200, "late", true, 1000} is a reply with a length that
// comes after one second.
struct Reply {
    int status = 200;
    std::string body;
    bool contentLength = true;  // false: the body ends when the connection closes
    int stallMs = 0;            // wait before answering
};

// A one-thread HTTP/1.1 server on 127.0.0.1 and an ephemeral port. It serves one connection
// at a time, answers unknown paths with 404 and stops by itself after 20 s at the latest.
class LoopbackServer {
public:
    explicit LoopbackServer(std::map<std::string, Reply> routes) : routes_(std::move(routes)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free one, so test processes running side by side do not
        // collide; getsockname() then tells which it was.
        address.sin_port = 0;
        EXPECT_EQ(::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listen_, 8), 0);
        socklen_t length = sizeof address;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, because run() uses the listening socket at once.
        thread_ = std::thread([this] { run(); });
    }
    ~LoopbackServer() {
        // The order matters: the flag ends the loop, join() waits for it, and only then may the
        // socket be closed, as run() polls it until the end.
        stop_ = true;
        thread_.join();
        ::close(listen_);
    }

    std::string url(const std::string& target) const {
        return "http://127.0.0.1:" + std::to_string(port_) + target;
    }
    std::string lastTarget() {
        // The server thread writes this string, so it is copied while the lock is held.
        std::lock_guard lock(mutex_);
        return lastTarget_;
    }

private:
    void run() {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            pollfd waiting{listen_, POLLIN, 0};
            // The 20 ms limit lets the loop look at stop_ again; a bare accept() would block with
            // no client and the destructor's join() would wait for ever.
            if (::poll(&waiting, 1, 20) <= 0) continue;
            const int client = ::accept(listen_, nullptr, nullptr);
            if (client < 0) continue;
            serve(client);
            ::close(client);
        }
    }

    // Reads one request head, looks up its path and sends the reply. On any failure it just
    // returns, and run() closes the connection.
    void serve(int client) {
        std::string request;
        char buffer[4096];
        // An empty line ends the head, which may arrive in several pieces. A body is not read, and
        // the size limit stops a head that has no end.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd readable{client, POLLIN, 0};
            // A client that stays silent for two seconds is dropped, since it would otherwise hold
            // up the only thread.
            if (::poll(&readable, 1, 2000) <= 0) return;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        // For "GET /ok?x=1 HTTP/1.1" the first space is at 3, so start is 4 and the target runs to
        // the next space: "/ok?x=1".
        const std::size_t start = request.find(' ') + 1;
        const std::string target = request.substr(start, request.find(' ', start) - start);
        {
            std::lock_guard lock(mutex_);
            lastTarget_ = target;
        }
        // Routes are matched without the query; with no '?' find() gives npos and substr() keeps
        // the whole target.
        const std::string path = target.substr(0, target.find('?'));
        const auto found = routes_.find(path);
        const Reply reply = found != routes_.end() ? found->second : Reply{404, "not found"};
        // Waits in slices of 10 ms so that a server being destroyed need not sit out a long stall.
        for (int waited = 0; waited < reply.stallMs && !stop_; waited += 10) {
            std::this_thread::sleep_for(10ms);
        }
        std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\n";
        if (reply.contentLength) {
            response += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        }
        // Without a length the client can tell the end of the body only by the close that follows
        // in run().
        response += "Connection: close\r\n\r\n" + reply.body;
        for (std::size_t sent = 0; sent < response.size();) {
            // send() may accept just a part, hence the loop. MSG_NOSIGNAL turns a client that has
            // hung up, as after a timeout, into an error return; the default SIGPIPE would end the
            // whole test program.
            const ssize_t n =
                ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }

    std::map<std::string, Reply> routes_;
    int listen_ = -1;
    int port_ = 0;
    // Set by the destructor on the test's thread and read by the server's thread.
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string lastTarget_;
    std::thread thread_;
};

class NetTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef __EMSCRIPTEN__
        // A skip in SetUp() also keeps the test body from running.
        GTEST_SKIP() << "under node: no loopback server thread and no page to fetch from";
#endif
        // A proxy from the environment must not take the loopback traffic.
        ::setenv("no_proxy", "*", 1);
        ::setenv("NO_PROXY", "*", 1);
    }

    // Polls like the game loop until done() or about 5 s have passed.
    template <typename Done>
    bool pump(Done done) {
        for (int frame = 0; frame < 1000 && !done(); ++frame) {
            net_.poll(nowMs_);
            // Each step adds a 60 Hz frame but sleeps only 5 ms, so the time given to poll() runs
            // about three times as fast as the real one.
            nowMs_ += 1000.0 / 60.0;
            std::this_thread::sleep_for(5ms);
        }
        // Asked once more because the loop can run out of frames right after the poll that
        // finished the work.
        return done();
    }

    // Turns the callback into a return value. The result is empty if nothing came before pump()
    // gave up, so callers check it before reading it.
    std::optional<HttpResult> fetch(const std::string& url, HttpOptions options = {}) {
        std::optional<HttpResult> result;
        net_.get(url, options, [&](const HttpResult& r) { result = r; });
        pump([&] { return result.has_value(); });
        return result;
    }

    // Lists everything in the folder, so a partial file left under another name would show up as
    // well.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    Net net_{engine::OnlineMode::Online};
    double nowMs_ = 0;
    testsupport::TempDir tmp_{"net-test"};
    // Must follow tmp_, whose path it copies.
    fs::path dir_ = tmp_.path();
};

TEST_F(NetTest, GetReportsStatusAndBody) {
    LoopbackServer server({{"/ok", {200, "hello"}},
                           {"/created", {201, "made"}},
                           {"/stream", {200, "no length", false}},
                           {"/broken", {500, "oops"}}});
    struct Case {
        std::string path;
        bool ok;
        long status;
        std::string body;
    };
    const Case cases[] = {{"/ok", true, 200, "hello"},
                          {"/created", true, 201, "made"},
                          {"/stream", true, 200, "no length"},
                          {"/missing", false, 404, "not found"},
                          {"/broken", false, 500, "oops"}};
    for (const auto& c : cases) {
        const auto result = fetch(server.url(c.path));
        ASSERT_TRUE(result) << c.path;
        EXPECT_EQ(result->ok, c.ok) << c.path;
        EXPECT_EQ(result->status, c.status) << c.path;
        EXPECT_EQ(result->body, c.body) << c.path;
        // Each 2xx status counts as success here; the error text is empty exactly then, while the
        // body is passed on even for 404 and 500.
        EXPECT_EQ(result->error.empty(), c.ok) << c.path;
    }
    EXPECT_EQ(net_.pending(), 0u);
}

TEST_F(NetTest, OnlyHttpAddressesAreFetchedAndRefusalsComeFromPoll) {
    for (const char* address : {"ftp://127.0.0.1/x", "file:///etc/passwd", "gopher://a",
                                "javascript:alert(1)", "http://a b", "http://", ""}) {
        bool called = false;
        HttpResult result;
        net_.get(address, {}, [&](const HttpResult& r) {
            called = true;
            result = r;
        });
        // A refusal is not reported from inside get(). It waits as a pending request, so callers
        // see one order of events whether an address is good or bad.
        EXPECT_FALSE(called) << address;
        EXPECT_EQ(net_.pending(), 1u) << address;
        net_.poll(nowMs_);
        EXPECT_TRUE(called) << address;
        EXPECT_FALSE(result.ok) << address;
        EXPECT_EQ(result.status, 0) << address;
        EXPECT_EQ(net_.pending(), 0u) << address;
    }
    // The scheme is compared without regard to case.
    EXPECT_TRUE(Net::isFetchable("HTTPS://example.com/a?b=c"));
}

TEST_F(NetTest, SlowAndOversizedRepliesFail) {
    LoopbackServer server({{"/slow", {200, "late", true, 1000}},
                           {"/big", {200, std::string(5000, 'x')}},
                           {"/bigstream", {200, std::string(5000, 'x'), false}}});
    // The options are the time limit in milliseconds and the largest body in bytes; the server
    // stalls for 1000 ms, well past 200.
    const auto slow = fetch(server.url("/slow"), {200, 1024});
    ASSERT_TRUE(slow);
    EXPECT_FALSE(slow->ok);
    EXPECT_EQ(slow->error, "timed out");

    // The first reply announces its 5000 bytes in the header, the second shows its size only as
    // the data comes in; both must hit the limit.
    for (const char* path : {"/big", "/bigstream"}) {
        const auto big = fetch(server.url(path), {5000, 1000});
        ASSERT_TRUE(big) << path;
        EXPECT_FALSE(big->ok) << path;
        EXPECT_NE(big->error.find("larger than 1000"), std::string::npos) << big->error;
    }
    // A body of exactly the limit is still accepted.
    const auto fits = fetch(server.url("/big"), {5000, 5000});
    ASSERT_TRUE(fits);
    EXPECT_TRUE(fits->ok);
}

TEST_F(NetTest, DownloadsAppearWholeOrNotAtAll) {
    LoopbackServer server(
        {{"/pic", {200, "PNGDATA"}}, {"/big", {200, std::string(5000, 'x'), false}}});
    const std::string dest = (dir_ / "banner.png").string();
    struct Case {
        std::string path;
        HttpOptions options;
        bool ok;
    };
    // The failing cases run first, while the folder is empty, so anything they leave behind is
    // seen.
    const Case cases[] = {{"/big", {5000, 1000}, false},  // size cap
                          {"/missing", {}, false},        // 404
                          {"/pic", {}, true}};
    for (const auto& c : cases) {
        std::optional<HttpResult> result;
        net_.download(server.url(c.path), dest, c.options, [&](const HttpResult& r) {
            result = r;
            // The file is in its final state when the caller hears of it.
            EXPECT_EQ(fs::exists(dest), r.ok);
        });
        ASSERT_TRUE(pump([&] { return result.has_value(); })) << c.path;
        EXPECT_EQ(result->ok, c.ok) << c.path;
        // The data went to the file, so even a good download has no body.
        EXPECT_TRUE(result->body.empty());
        EXPECT_EQ(entries(),
                  c.ok ? std::vector<std::string>{"banner.png"} : std::vector<std::string>{})
            << c.path;
    }
    std::ifstream in(dest);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "PNGDATA");

    // A failed download leaves an earlier file as it was.
    std::optional<HttpResult> failed;
    net_.download(server.url("/missing"), dest, {}, [&](const HttpResult& r) { failed = r; });
    ASSERT_TRUE(pump([&] { return failed.has_value(); }));
    std::ifstream again(dest);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), "PNGDATA");
    EXPECT_EQ(entries().size(), 1u);
}

// The error names the file that could not be made (the text is built from the transfer that
// the failure hands on, so building it after the hand-over read a moved-from pointer).
TEST_F(NetTest, ADownloadIntoAMissingFolderFailsNamingIt) {
    const std::string dest = (dir_ / "gone" / "banner.png").string();
    std::optional<HttpResult> result;
    net_.download("http://127.0.0.1:9/pic", dest, {}, [&](const HttpResult& r) { result = r; });
    // One poll is enough, as the file fails before any reply is needed; nothing has to listen on
    // that port.
    net_.poll(nowMs_);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    EXPECT_EQ(result->error, "cannot create " + dest);
    EXPECT_EQ(net_.pending(), 0u);
    EXPECT_TRUE(entries().empty());
}

TEST_F(NetTest, CancelledTransfersNeverCallBack) {
    LoopbackServer server({{"/ok", {200, "hello", true, 100}}});
    int calls = 0;
    const auto id = net_.get(server.url("/ok"), {}, [&](const HttpResult&) { ++calls; });
    net_.get(server.url("/ok"), {}, [&](const HttpResult&) { ++calls; });
    // A refused address also waits for poll(), so cancelling has to cover that queue as well as
    // the real transfers.
    net_.get("ftp://refused", {}, [&](const HttpResult&) { ++calls; });
    net_.cancel(id);
    EXPECT_EQ(net_.pending(), 2u);
    net_.cancelAll();
    EXPECT_EQ(net_.pending(), 0u);
    // 40 rounds of 5 ms last longer than the server's stall of 100 ms, so a reply that slipped
    // through would be counted.
    for (int frame = 0; frame < 40; ++frame) {
        net_.poll(nowMs_);
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(NetTest, CallbacksMayStartAndCancelTransfers) {
    LoopbackServer server({{"/first", {200, "1"}}, {"/second", {200, "2"}}});
    std::vector<std::string> bodies;
    // Two refusals complete in the same poll: the first cancels the second.
    engine::RequestId second = 0;
    net_.get("ftp://a", {}, [&](const HttpResult&) {
        net_.cancel(second);
        // The nested lambdas refer to the test's own locals and not to the enclosing callback,
        // whose closure may be gone when they run.
        net_.get(server.url("/first"), {}, [&](const HttpResult& r) {
            bodies.push_back(r.body);
            net_.get(server.url("/second"), {},
                     [&](const HttpResult& r2) { bodies.push_back(r2.body); });
        });
    });
    second = net_.get("ftp://b", {}, [&](const HttpResult&) { bodies.push_back("cancelled"); });
    ASSERT_TRUE(pump([&] { return bodies.size() >= 2; }));
    EXPECT_EQ(bodies, (std::vector<std::string>{"1", "2"}));
}

TEST_F(NetTest, QueriesAreEncoded) {
    LoopbackServer server({{"/banner", {200, "{}"}}});
    // An unencoded '&' would start a new parameter in the middle of the value.
    const std::string query = "?appID=" + Net::urlEncode("a b&c") + "&lng=" + Net::urlEncode("BR");
    ASSERT_TRUE(fetch(server.url("/banner" + query)));
    EXPECT_EQ(server.lastTarget(), "/banner?appID=a%20b%26c&lng=BR");

    struct Case {
        std::string text;
        std::string encoded;
    };
    const Case cases[] = {{"", ""},
                          {"AZaz09-_.~", "AZaz09-_.~"},
                          {"a/b?c=d", "a%2Fb%3Fc%3Dd"},
                          {"ação", "a%C3%A7%C3%A3o"},
                          {"100%", "100%25"}};
    // Letters, digits and "-_.~" stay as they are. Other bytes become '%' and two capital hex
    // digits, one byte at a time, so "ç" in UTF-8 gives %C3%A7.
    for (const auto& c : cases) EXPECT_EQ(Net::urlEncode(c.text), c.encoded) << c.text;
}

TEST(NetOnline, ForcedModesWin) {
    EXPECT_TRUE(Net(engine::OnlineMode::Online).isOnline());
    EXPECT_FALSE(Net(engine::OnlineMode::Offline).isOnline());
}

TEST_F(NetTest, WebViewShowsThePageAsText) {
    LoopbackServer server({{"/privacy.html",
                            {200,
                             "<html><head><style>p{}</style></head><body><h1>Privacy</h1>"
                             "<p>We keep &amp; protect.</p></body></html>"}}});
    std::vector<engine::WebPage> shown;
    engine::WebViewFetch view(net_, [&](const engine::WebPage& page) { shown.push_back(page); });
    view.load(server.url("/privacy.html"));
    EXPECT_TRUE(view.loading());
    ASSERT_TRUE(pump([&] { return !shown.empty(); }));
    EXPECT_TRUE(shown[0].ok);
    // The style rules are gone, a blank line parts the heading from the paragraph, and &amp; has
    // become a plain '&'.
    EXPECT_EQ(shown[0].text, "Privacy\n\nWe keep & protect.");
    EXPECT_FALSE(view.loading());

    view.load(server.url("/missing.html"));
    ASSERT_TRUE(pump([&] { return shown.size() == 2; }));
    EXPECT_FALSE(shown[1].ok);
    // A failed page is still announced, but without the server's "not found" text.
    EXPECT_TRUE(shown[1].text.empty());
}

TEST_F(NetTest, ClosedWebViewDropsItsReply) {
    LoopbackServer server({{"/page", {200, "<p>late</p>", true, 50}}});
    int shown = 0;
    {
        // The inner scope destroys the view while its request is still open; that must withdraw
        // the request, as the count after the block shows.
        engine::WebViewFetch view(net_, [&](const engine::WebPage&) { ++shown; });
        view.load(server.url("/page"));
    }
    EXPECT_EQ(net_.pending(), 0u);
    for (int frame = 0; frame < 30; ++frame) {
        net_.poll(nowMs_);
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(shown, 0);
}

}  // namespace
