/*
 * Runs a Python HTTP or HTTPS server as a child process and reads back the requests it received.
 * The constructor writes the routes to a temporary folder, spawns the script and waits for one
 * line on its standard output, which carries the port or the word BUSY. Requests come back through
 * a log file with one JSON object per line, which is parsed afresh on each call. Helpers clear the
 * proxy variables for a while and find a loopback port without a listener.
 */
#include "support/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/util/text.h"

extern char** environ;

namespace calorimon::testing {
namespace {

constexpr const char* kPython = "/usr/bin/python3";
constexpr int kStartWaitMs = 30'000;
constexpr const char* kProxyVariables[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                           "all_proxy",  "ALL_PROXY",  "no_proxy",    "NO_PROXY"};

std::string from_hex(const std::string& hex) {
    std::string out;
    // Takes two digits at a time, so "4869" gives "Hi". Writing the bound as i + 1 avoids
    // underflow on empty input and ignores an odd last digit.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

// Reads the first line the child prints, waiting at most kStartWaitMs in all.
std::string first_line(int fd) {
    std::string line;
    char c = 0;
    pollfd p{fd, POLLIN, 0};
    // Reading stops at a newline, at 64 characters, at end of file or when a poll times out;
    // whatever has arrived by then is returned.
    while (line.size() < 64 && ::poll(&p, 1, kStartWaitMs) == 1 && ::read(fd, &c, 1) == 1) {
        if (c == '\n') {
            break;
        }
        line.push_back(c);
    }
    return line;
}

}  // namespace

int RecordedRequest::header_index(std::string_view name) const {
    for (std::size_t i = 0; i < headers.size(); ++i) {
        // HTTP header names ignore case. With repeated headers the first one wins.
        if (ascii_lower(headers[i].first) == ascii_lower(name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string RecordedRequest::header(std::string_view name) const {
    const int index = header_index(name);
    // A missing header and an empty one both give an empty string; header_index() tells them
    // apart.
    return index < 0 ? std::string() : headers[static_cast<std::size_t>(index)].second;
}

TestHttpServer::TestHttpServer(const HttpServerOptions& options) : tls_(options.tls) {
    const std::string routes = dir_.write("routes.json", options.routes_json);
    const std::string log = dir_.write("requests.log", "");
    const std::string err = dir_.path() + "/server.err";
    const std::string script = std::string(CALORIMON_TEST_DATA) + "/support/http_server.py";
    std::vector<std::string> args = {kPython, script, "--routes", routes,
                                     "--log", log,    "--port",   std::to_string(options.port)};
    args.insert(args.end(), {"--bind", "127.0.0.1"});
    if (options.ipv6_too) {
        args.insert(args.end(), {"--bind", "::1"});
    }
    if (options.tls) {
        args.insert(args.end(), {"--tls-dir", dir_.path()});
    }
    // These pointers lead into the strings of `args`, which must not change from here until the
    // spawn.
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    int out[2];
    if (::pipe(out) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe, while its errors go to a file in the temporary
    // folder.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int rc = posix_spawn(&pid_, kPython, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The parent's write end is closed by now, so a child that dies before printing gives end of
    // file rather than a wait for the time limit.
    if (rc != 0) {
        // A failed spawn leaves the id unspecified; -1 keeps the destructor from signalling or
        // waiting for it.
        pid_ = -1;
        ::close(out[0]);
        return;
    }
    const std::string line = first_line(out[0]);
    ::close(out[0]);
    // Matches the prefix only at the start of the line: "PORT 8080" gives 8080.
    if (line.rfind("PORT ", 0) == 0) {
        port_ = std::stoi(line.substr(5));
    }
    busy_ = line == "BUSY";
}

TestHttpServer::~TestHttpServer() {
    // Waiting after the signal reaps the child and makes sure it has ended before its folder is
    // removed with the members.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

std::string TestHttpServer::url(std::string_view path) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) +
           std::string(path);
}

std::vector<RecordedRequest> TestHttpServer::requests() const {
    std::vector<RecordedRequest> out;
    // The constructor created this file empty, so it can be read before the first request.
    std::ifstream in(dir_.path() + "/requests.log");
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions off, a line that is not complete JSON is skipped instead of ending the
        // test.
        const auto entry = nlohmann::json::parse(line, nullptr, false);
        if (entry.is_discarded()) {
            continue;
        }
        RecordedRequest request;
        request.method = entry.value("method", "");
        request.version = entry.value("version", "");
        request.path = entry.value("path", "");
        // Headers are stored as name and value pairs, which keeps their order and any repeats.
        for (const auto& header : entry["headers"]) {
            request.headers.emplace_back(header[0].get<std::string>(),
                                         header[1].get<std::string>());
        }
        // Hex digits let the JSON log carry bodies with arbitrary bytes.
        request.body = from_hex(entry.value("body_hex", ""));
        out.push_back(std::move(request));
    }
    return out;
}

NoProxies::NoProxies() {
    for (const char* name : kProxyVariables) {
        if (const char* value = std::getenv(name)) {
            // Only variables that were set are saved, even if empty, so unset ones stay unset
            // after the restore.
            saved_.emplace_back(name, value);
        }
        ::unsetenv(name);
    }
}

NoProxies::~NoProxies() {
    // Clearing first removes variables that were set during the object's life but not before it.
    for (const char* name : kProxyVariables) {
        ::unsetenv(name);
    }
    for (const auto& [name, value] : saved_) {
        ::setenv(name.c_str(), value.c_str(), 1);
    }
}

int closed_loopback_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system for a free port, which getsockname() then reports. The socket never
    // listens and is closed before the return, so the caller can bind the port itself; 0 comes
    // back when either call fails.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

}  // namespace calorimon::testing
