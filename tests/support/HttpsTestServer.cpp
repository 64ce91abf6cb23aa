/*
 * Runs https_test_server.py under python3 as a child process linked by two pipes: the server first
 * writes the port it listens on, then answers each one-line command on its input with one line.
 * The constructor spawns it and reads the port, and every setter and TakeRequests go through
 * Command. Stop terminates and reaps the child, and the destructor then closes the pipe ends;
 * Running() follows m_pid, which is set only after a successful spawn.
 */
#include "HttpsTestServer.h"

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

HttpsTestServer::HttpsTestServer(const std::filesystem::path& folder)
    : m_folder(folder.empty() ? m_ownFolder.path() : folder) {
    int in[2], out[2];
    // O_CLOEXEC keeps stray pipe ends out of the child, which gets only the copies made as its
    // descriptors 0 and 1.
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const std::string script = (SourceDir() / "tests/support/https_test_server.py").string();
    const std::string served = m_folder.string();
    const std::string certs = m_certs.path().string();
    char* argv[] = {const_cast<char*>("/usr/bin/python3"), const_cast<char*>(script.c_str()),
                    const_cast<char*>(served.c_str()), const_cast<char*>(certs.c_str()), nullptr};
    pid_t pid = -1;
    // A fixed interpreter path with no PATH search; started is false when the spawn fails.
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends, so reading m_fromServer ends once the server exits.
    close(in[0]);
    close(out[1]);
    m_toServer = in[1];
    m_fromServer = fdopen(out[0], "r");
    if (!started) return;
    m_pid = pid;
    // The first line is the port, written once the server listens.
    char line[32] = {0};
    // fgets blocks until the server has written its first line: "8443\n" gives 8443, while end of
    // file or text that atoi reads as 0 stops the server and leaves Running() false.
    if (!m_fromServer || !fgets(line, sizeof line, static_cast<FILE*>(m_fromServer)) ||
        (m_port = std::atoi(line)) <= 0)
        Stop();
}

HttpsTestServer::~HttpsTestServer() {
    Stop();
    if (m_toServer >= 0) close(m_toServer);
    if (m_fromServer) fclose(static_cast<FILE*>(m_fromServer));
}

std::string HttpsTestServer::HostPort() const {
    return "127.0.0.1:" + std::to_string(m_port);
}

std::string HttpsTestServer::Command(const std::string& line) {
    if (m_pid <= 0) return std::string();
    const std::string text = line + "\n";
    // A short write counts as failure, the same as a missing server.
    if (write(m_toServer, text.data(), text.size()) != ssize_t(text.size())) return std::string();
    std::string answer;
    char buffer[4096];
    // A line longer than the buffer arrives in pieces, so pieces are joined until one ends in a
    // newline; at end of file the text read so far is returned.
    while (fgets(buffer, sizeof buffer, static_cast<FILE*>(m_fromServer))) {
        answer += buffer;
        if (!answer.empty() && answer.back() == '\n') {
            answer.pop_back();
            return answer;
        }
    }
    return answer;
}

bool HttpsTestServer::SetDelay(int ms) {
    return Command("delay " + std::to_string(ms)) == "ok";
}

bool HttpsTestServer::SetChunkDelay(int ms) {
    return Command("chunk-delay " + std::to_string(ms)) == "ok";
}

bool HttpsTestServer::SetStatus(int code) {
    return Command("status " + std::to_string(code)) == "ok";
}

bool HttpsTestServer::SetEndless(bool endless) {
    return Command(std::string("endless ") + (endless ? "1" : "0")) == "ok";
}

bool HttpsTestServer::Reset() {
    return Command("reset") == "ok";
}

std::vector<std::string> HttpsTestServer::TakeRequests() {
    std::vector<std::string> paths;
    const std::string line = Command("log");
    size_t start = 0;
    // The log answer holds the paths separated by tabs: "/a\t/b" gives {"/a", "/b"}, and an empty
    // answer gives no paths.
    while (start < line.size()) {
        size_t end = line.find('\t', start);
        if (end == std::string::npos) end = line.size();
        paths.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

void HttpsTestServer::Stop() {
    // Once m_pid is -1, later calls and the destructor do nothing.
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

std::string HttpsTestServer::ClosedPortUrl() {
    // A port the system just handed out and that was closed again: nothing listens there.
    int port = 1;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
        // Port 0 in the zeroed address lets the system choose a free port, which getsockname then
        // reports; if any step fails, port 1 is used.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        close(fd);
    }
    return "https://127.0.0.1:" + std::to_string(port);
}

}  // namespace testsupport
