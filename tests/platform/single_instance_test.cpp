// The first instance's socket under hostile same-user clients: a client that announces a huge
// request or streams without end is cut off at the size cap, a client that trickles one byte at a
// time is dropped after the time limit, and meanwhile the loop stays responsive, memory stays flat
// and a normal second start still hands its document over. A second start learns why a hand-over
// failed.
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <glib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

/// The resident memory of this process in KiB.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

/// A raw client of the instance socket; -1 when it cannot connect.
int Connect() {
    const wxString path = platform::InstanceSocketPath();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.utf8_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

/// True once the server closed the connection (end of file or a reset), after its answer if any.
bool ClosedByServer(int fd) {
    char byte;
    for (;;) {
        const ssize_t got = ::recv(fd, &byte, 1, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return true;
        if (got < 0) return false;
    }
}

/// Runs the default main context (the GUI thread's loop) until the work is done, and records
/// the longest single dispatch.
template <typename T>
T PumpUntil(std::future<T>& work, Clock::duration& longest, Clock::duration limit = 20s) {
    const auto end = Clock::now() + limit;
    while (work.wait_for(0ms) != std::future_status::ready && Clock::now() < end) {
        const auto start = Clock::now();
        g_main_context_iteration(nullptr, FALSE);
        longest = std::max(longest, Clock::now() - start);
        std::this_thread::sleep_for(1ms);
    }
    return work.get();
}

struct Served {
    platform::SingleInstance instance;
    std::vector<wxString> requests;
    Served() {
        EXPECT_TRUE(instance.Create("quillora-test"));
        EXPECT_TRUE(instance.Serve([this](const wxString& document) { requests.push_back(document); }));
    }
};

}  // namespace

TEST(SingleInstance, HostileClientsAreCutOffWhileANormalRequestIsServed) {
    Served served;
    const long before = ResidentKiB();
    Clock::duration longest{};

    // A client that announces a 4 GiB request (a length field as a frame header would hold it)
    // and then streams as fast as it can; and one that sends a byte a second and never ends.
    std::atomic<int> connected{0};
    auto flood = std::async(std::launch::async, [&connected] {
        const int fd = Connect();
        ++connected;
        if (fd < 0) return int64_t(-1);
        const unsigned char header[] = {0xff, 0xff, 0xff, 0xff, 'Q', 'L', 'R', '1'};
        ::send(fd, header, sizeof header, MSG_NOSIGNAL);
        const std::string chunk(65536, 'x');
        int64_t sent = 0;
        while (sent < (int64_t(64) << 20)) {
            const ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += n;
        }
        ::close(fd);
        return sent;
    });
    auto trickle = std::async(std::launch::async, [&connected] {
        const int fd = Connect();
        ++connected;
        if (fd < 0) return -1.0;
        const auto start = Clock::now();
        while (Clock::now() - start < 15s) {
            if (::send(fd, "a", 1, MSG_NOSIGNAL) != 1 || ClosedByServer(fd)) break;
            std::this_thread::sleep_for(1s);
        }
        ::close(fd);
        return std::chrono::duration<double>(Clock::now() - start).count();
    });
    // A normal second start once both are connected.
    for (const auto end = Clock::now() + 60s; connected < 2 && Clock::now() < end;) std::this_thread::sleep_for(1ms);
    auto normal = std::async(std::launch::async, [] { return platform::SendToRunningInstance(wxString::FromUTF8("/tmp/ä b.vmicp")) == platform::InstanceReply::Accepted; });

    EXPECT_TRUE(PumpUntil(normal, longest)) << "the normal request was not accepted";
    const int64_t flooded = PumpUntil(flood, longest);
    const double trickled = PumpUntil(trickle, longest);
    ASSERT_GE(flooded, 0);
    ASSERT_GE(trickled, 0);

    ASSERT_EQ(served.requests.size(), 1u);
    EXPECT_EQ(served.requests[0], wxString::FromUTF8("/tmp/ä b.vmicp"));
    // The stream was cut near the cap (what the socket buffers hold comes on top).
    EXPECT_LT(flooded, int64_t(16) << 20) << "the server kept reading past its cap";
    // The byte-a-second client was dropped after the time limit, not left to send for its whole
    // 15 s (the bound leaves room for a busy machine between the two).
    EXPECT_LT(trickled, platform::kInstanceClientTimeoutMs / 1000.0 + 8);
    // A dispatch that waited for the byte-a-second client would hold the loop for a second and
    // more; a busy machine holds it back far less.
    EXPECT_LT(longest, 1000ms) << "a dispatch blocked the loop";
    EXPECT_LT(ResidentKiB() - before, 16 * 1024) << "memory grew with the hostile requests";
}

TEST(SingleInstance, RequestsAreAcceptedOrRefusedByContent) {
    Served served;
    Clock::duration longest{};
    struct Case {
        const char* name;
        std::string bytes;  // sent as they stand, the zero byte included where there is one
        bool accepted;
        std::vector<wxString> delivered;
    };
    const std::string pastCap = "/" + std::string(platform::kMaxInstanceRequestBytes, 'a') + '\0';
    const std::vector<Case> cases = {
        {"empty request raises the window", std::string(1, '\0'), true, {""}},
        {"a path with its zero byte", std::string("/tmp/doc.vmicp\0", 15), true, {"/tmp/doc.vmicp"}},
        {"text that is not UTF-8", std::string("/tmp/\xff\xfe.vmicp\0", 15), false, {}},
        {"a relative path", std::string("doc.vmicp\0", 10), false, {}},
        {"a path with a line break and a tab", std::string("/tmp/a\nb\tc.vmicp\0", 17), true, {"/tmp/a\nb\tc.vmicp"}},
        {"another protocol's frame", std::string("\x0a\x08\x00\x00\x00quillora", 13), false, {}},
        {"a path just past the cap", pastCap, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        served.requests.clear();
        auto answer = std::async(std::launch::async, [&c] {
            const int fd = Connect();
            if (fd < 0) return '-';
            timeval limit{5, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            ::send(fd, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL);
            char byte = '-';
            ::recv(fd, &byte, 1, 0);
            ::close(fd);
            return byte;
        });
        EXPECT_EQ(PumpUntil(answer, longest), c.accepted ? '1' : '0');
        EXPECT_EQ(served.requests, c.delivered);
    }
    // The second start never sends what the first would refuse for its size.
    auto tooLong = std::async(std::launch::async, [] {
        return platform::SendToRunningInstance("/" + wxString('a', platform::kMaxInstanceRequestBytes)) ==
               platform::InstanceReply::TooLong;
    });
    served.requests.clear();
    EXPECT_TRUE(PumpUntil(tooLong, longest));
    EXPECT_TRUE(served.requests.empty());
    // What the second start learns of a refusal.
    auto refused = std::async(std::launch::async, [] { return platform::SendToRunningInstance("doc.vmicp"); });
    EXPECT_EQ(PumpUntil(refused, longest), platform::InstanceReply::Refused);
}

// Every way a hand-over can fail reaches the second start as its own reply (with the system's
// error where there is one), so that it can say why: nobody serves the socket; a program that
// holds the socket but does not answer (stopped, hanging); one that hangs up without an answer.
TEST(SingleInstance, TheSecondStartLearnsWhyAHandOverFailed) {
    const wxString path = platform::InstanceSocketPath();
    ASSERT_FALSE(path.empty());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.utf8_str(), sizeof address.sun_path - 1);
    struct Case {
        const char* name;
        bool listening;
        bool hangUp;  // accept the connection and close it at once
        platform::InstanceReply reply;
        int withError;  // 1 with the system's error, 0 without, -1 either (a reset or a plain end)
    };
    const Case cases[] = {
        {"nobody serves the socket", false, false, platform::InstanceReply::NotReached, 1},
        {"the socket is served but never answered", true, false, platform::InstanceReply::NoAnswer, 0},
        {"the program hangs up without an answer", true, true, platform::InstanceReply::Failed, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(path.fn_str());
        int listener = -1;
        if (c.listening) {
            listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            ASSERT_EQ(::listen(listener, 4), 0);
        }
        std::thread hangUp;
        if (c.hangUp)
            hangUp = std::thread([listener] {
                const int fd = ::accept(listener, nullptr, nullptr);
                if (fd >= 0) ::close(fd);
            });
        int error = -1;
        const auto start = Clock::now();
        EXPECT_EQ(platform::SendToRunningInstance("/tmp/doc.vmicp", 300, &error), c.reply);
        if (c.withError >= 0) {
            EXPECT_EQ(error != 0, c.withError == 1) << "error " << error;
        }
        // Never much longer than the wait for the running instance's answer.
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(platform::kInstanceAnswerWaitMs + 5000));
        if (hangUp.joinable()) hangUp.join();
        if (listener >= 0) ::close(listener);
        ::unlink(path.fn_str());
    }
}

// The socket a run left behind is replaced by the next first instance; a socket some instance still
// serves (reached by a start that could not make the lock) is never taken from it.
TEST(SingleInstance, OnlyAStaleSocketIsReplaced) {
    const wxString path = platform::InstanceSocketPath();
    ASSERT_FALSE(path.empty());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.utf8_str(), sizeof address.sun_path - 1);
    for (const bool live : {false, true}) {
        SCOPED_TRACE(live ? "a socket that is served" : "a socket left by a killed run");
        ::unlink(address.sun_path);
        const int other = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(other, 0);
        ASSERT_EQ(::bind(other, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(other, 4), 0);
        if (!live) ::close(other);  // the file stays, nobody accepts on it
        platform::SingleInstance instance;
        std::vector<wxString> requests;
        EXPECT_EQ(instance.Serve([&requests](const wxString& document) { requests.push_back(document); }), !live);
        if (live) {
            // The serving instance keeps its socket: a client still reaches it.
            const int client = Connect();
            EXPECT_GE(client, 0);
            if (client >= 0) ::close(client);
            ::close(other);
            ::unlink(address.sun_path);
            continue;
        }
        Clock::duration longest{};
        auto handed = std::async(std::launch::async, [] {
            return platform::SendToRunningInstance("/tmp/after-a-kill.vmicp") == platform::InstanceReply::Accepted;
        });
        EXPECT_TRUE(PumpUntil(handed, longest));
        EXPECT_EQ(requests, std::vector<wxString>{"/tmp/after-a-kill.vmicp"});
    }
}
