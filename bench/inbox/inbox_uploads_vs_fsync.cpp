// The inbox's upload rate against the durability floor. The floor is a plain loop on the same
// disk that writes each recording to a file, flushes it (fsync) and renames it: what any
// server that answers "stored" must at least do. Then 32 clients upload the same number of
// recordings of 20 KB to a real zelvan-inbox over the loopback (keep-alive connections, one per
// client, each client its own player), while one more client reads GET /standings in a loop.
// Printed: both rates and their ratio (goal: 0.5 or more), the answer times' p50 and p99, the
// standings' p99 under that load, and the server's peak memory. Everything stays on 127.0.0.1
// and ends by itself.
//
//   inbox_uploads_vs_fsync [uploads] [folder on the disk to measure] [zelvan-inbox to run]
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kRecordingBytes = 20000;
constexpr int kClients = 32;

// A scoring recording padded to 20 KB; `n` makes its bytes unique (the padding is read only
// by the points score, so the verdict stays the same).
std::string Recording(const std::string& base, unsigned n) {
    std::string bytes = base;
    // Fixes the length whatever the example's size: a shorter one is filled with zero bytes, a
    // longer one is cut.
    bytes.resize(kRecordingBytes, '\0');
    for (std::size_t i = 0; i < 4; ++i) {
        // The number goes in low byte first at offsets 19992 to 19995; n = 258 writes 2, 1, 0, 0.
        // All 32 bits are stored, so different n always give different contents.
        bytes[kRecordingBytes - 8 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    }
    return bytes;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

[[noreturn]] void Die(const char* what) {
    std::perror(what);
    std::exit(1);
}

// Returns files per second. The time includes building each recording, as the clients' loop does
// too, so both rates carry that cost.
double FsyncLoop(const fs::path& folder, const std::string& base, unsigned count) {
    fs::create_directories(folder);
    const auto start = Clock::now();
    for (unsigned n = 0; n < count; ++n) {
        const std::string bytes = Recording(base, n);
        const fs::path part = folder / (std::to_string(n) + ".part");
        // O_EXCL makes a leftover file of the same name an error, so each pass really creates a
        // new file.
        const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 ||
            ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0) {
            Die("the plain loop");
        }
        ::close(fd);
        fs::rename(part, folder / (std::to_string(n) + ".rec"));
    }
    return static_cast<double>(count) / Seconds(Clock::now() - start);
}

struct Server {
    pid_t pid = -1;
    unsigned port = 0;
};

// Forks the server with its standard output on a pipe and waits for its first line, which must end
// in a colon and the port. Listening on port 0 lets the kernel pick a free one, so the number is
// known only from that line.
Server StartServer(const char* program, const fs::path& data) {
    int out[2];
    if (::pipe(out) != 0) {
        Die("pipe");
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::execl(program, "zelvan-inbox", "serve", "--data", data.c_str(), "--listen", "127.0.0.1:0",
                "--uploads-per-minute", "0", "--connections-per-address", "64",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    // The parent has closed its own write end by now, so a child that exits without printing gives
    // end of file here instead of blocking forever. The line then has no colon and the run stops.
    std::string line;
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') {
        line += c;
    }
    ::close(out[0]);
    const std::size_t colon = line.rfind(':');
    if (colon == std::string::npos) {
        Die("the server did not start");
    }
    return {pid, static_cast<unsigned>(std::stoul(line.substr(colon + 1)))};
}

int Connect(unsigned port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        Die("connect");
    }
    // Turns off Nagle's algorithm, which could hold back the tail of a request until earlier data
    // is acknowledged and so add waiting to the measured times.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

// Sends one request and reads its answer on a keep-alive connection; the status code.
int Exchange(int fd, const std::string& request) {
    // send() may take only part of the request, so the loop goes on from what was accepted.
    // MSG_NOSIGNAL turns a closed connection into an error return; otherwise SIGPIPE would end the
    // whole benchmark.
    for (std::size_t sent = 0; sent < request.size();) {
        const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return -1;
        }
        sent += static_cast<std::size_t>(n);
    }
    std::string answer;
    char buffer[65536];
    std::size_t headerEnd = std::string::npos;
    std::size_t length = 0;
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return -1;
        }
        answer.append(buffer, static_cast<std::size_t>(n));
        // The header may arrive in pieces, so the search covers all the text so far and stops once
        // the blank line is found. The length is then read once; without a Content-Length the body
        // counts as empty.
        if (headerEnd == std::string::npos &&
            (headerEnd = answer.find("\r\n\r\n")) != std::string::npos) {
            const std::size_t at = answer.find("Content-Length: ");
            length = at != std::string::npos ? std::stoul(answer.substr(at + 16)) : 0;
        }
        // The answer must be read whole, or its rest would be taken for the start of the next one
        // on this connection. With the blank line at 120 and a length of 30, that is 154 bytes.
        // The status is the three digits after "HTTP/1.1 ", which is nine characters.
        if (headerEnd != std::string::npos && answer.size() >= headerEnd + 4 + length) {
            return std::stoi(answer.substr(9, 3));
        }
    }
}

// Takes a copy, so sorting leaves the caller's order alone. The index is p times the count,
// rounded down: 50 values at 0.99 give 49, the largest. The clamp keeps p = 1 inside the list.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1,
                           static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

long PeakKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // VmHWM is the peak resident size in kB; stol skips the blanks before the number and stops
        // at the unit. If the line isn't there the result is -1.
        if (line.starts_with("VmHWM:")) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned uploads = argc > 1 ? static_cast<unsigned>(std::stoul(argv[1])) : 10000;
    // The process number gives each run a folder of its own, which can be deleted whole at the
    // end. Both halves write below it.
    const fs::path root =
        fs::path(argc > 2 ? argv[2] : "build/bench-inbox") / ("run-" + std::to_string(::getpid()));
    std::ifstream in(ZELVAN_INBOX_EXAMPLE, std::ios::binary);
    const std::string base{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    // Runs to its end before the server starts, so the two never compete for the disk.
    const double floorRate = FsyncLoop(root / "plain", base, uploads);

    const Server server = StartServer(argc > 3 ? argv[3] : ZELVAN_INBOX_EXE, root / "inbox");
    std::atomic<unsigned> next{0};
    std::atomic<bool> loading{true};
    // Guards uploadTimes only. standingsTimes belongs to the reader thread until it is joined, and
    // the counters are atomic.
    std::mutex mutex;
    std::vector<double> uploadTimes;
    std::vector<double> standingsTimes;
    std::atomic<unsigned> failures{0};
    const auto start = Clock::now();
    std::vector<std::thread> clients;
    clients.reserve(kClients);
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            const int fd = Connect(server.port);
            std::vector<double> times;
            // The shared counter hands out each number once, so a fast client simply takes more of
            // them. Each client stops at its first number past the end: 10000 uploads leave the
            // counter at 10032.
            for (unsigned n; (n = next++) < uploads;) {
                // Numbers continue after the plain loop's: with 10000 uploads these are 10000 to
                // 19999.
                const std::string body = Recording(base, uploads + n);
                const std::string request =
                    "POST /api/recordings?player=p" + std::to_string(c) +
                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/octet-stream\r\n"
                    "Content-Length: " +
                    std::to_string(body.size()) + "\r\n\r\n" + body;
                // The clock starts once the request is built, so the answer time covers only
                // sending and waiting.
                const auto sent = Clock::now();
                if (Exchange(fd, request) != 201) {
                    ++failures;
                }
                times.push_back(Seconds(Clock::now() - sent));
            }
            ::close(fd);
            // Each client merges its times once, after its last upload, so no client waits for the
            // lock between requests.
            const std::lock_guard lock(mutex);
            uploadTimes.insert(uploadTimes.end(), times.begin(), times.end());
        });
    }
    std::thread reader([&] {
        const int fd = Connect(server.port);
        while (loading) {
            const auto sent = Clock::now();
            if (Exchange(fd, "GET /standings HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n") != 200) {
                ++failures;
            }
            standingsTimes.push_back(Seconds(Clock::now() - sent));
            // The pause comes after the time is recorded, so it limits the reader's load without
            // entering the standings' times.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::close(fd);
    });
    for (std::thread& client : clients) {
        client.join();
    }
    // Taken as soon as the last client is done, before the reader is stopped, so the reader's
    // final request and pause don't lower the rate.
    const double inboxRate = static_cast<double>(uploads) / Seconds(Clock::now() - start);
    loading = false;
    reader.join();
    // Must be read while the server still runs: once it has exited, its status file no longer has
    // the memory lines. The folder is removed only after waitpid, when nothing writes there any
    // more.
    const long peak = PeakKiB(server.pid);
    ::kill(server.pid, SIGTERM);
    ::waitpid(server.pid, nullptr, 0);
    fs::remove_all(root);

    std::printf("%u uploads of %zu bytes, %d clients, on %s\n", uploads, kRecordingBytes, kClients,
                root.parent_path().c_str());
    std::printf("write+fsync+rename loop: %.0f files/s\n", floorRate);
    std::printf("zelvan-inbox:            %.0f uploads/s  ratio %.2f (goal >= 0.5)\n", inboxRate,
                inboxRate / floorRate);
    std::printf("answer time: p50 %.1f ms, p99 %.1f ms\n", 1000 * Percentile(uploadTimes, 0.5),
                1000 * Percentile(uploadTimes, 0.99));
    std::printf("GET /standings under load: p50 %.1f ms, p99 %.1f ms (%zu requests)\n",
                1000 * Percentile(standingsTimes, 0.5), 1000 * Percentile(standingsTimes, 0.99),
                standingsTimes.size());
    std::printf("server's peak memory: %.1f MiB\n", static_cast<double>(peak) / 1024.0);
    // Any answer other than 201 for an upload or 200 for the standings makes the exit status 1. A
    // ratio below the goal is only printed.
    if (failures > 0) {
        std::printf("%u requests failed\n", failures.load());
        return 1;
    }
    return 0;
}
