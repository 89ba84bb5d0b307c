#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace bench {

/// Runs `work` in a child process and returns what it produced (a trivially copyable value);
/// `peakKiB` receives the child's peak resident set, so that each measurement has its own
/// peak. Falls back to running in this process when fork fails; throws std::runtime_error
/// when the child fails.
template <class TResult, class TWork> TResult Isolated(TWork work, long& peakKiB) {
    std::fflush(stdout);
    std::fflush(stderr);
    int fds[2];
    const pid_t pid = ::pipe(fds) == 0 ? ::fork() : -1;
    if (pid < 0) {
        TResult result = work();
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        peakKiB = usage.ru_maxrss;
        return result;
    }
    if (pid == 0) {
        ::close(fds[0]);
        int status = 0;
        try {
            const TResult result = work();
            if (::write(fds[1], &result, sizeof result) != static_cast<ssize_t>(sizeof result)) {
                status = 1;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "benchmark: %s\n", e.what());
            status = 1;
        }
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(status);
    }
    ::close(fds[1]);
    TResult result{};
    std::size_t got = 0;
    while (got < sizeof result) {
        const ssize_t n =
            ::read(fds[0], reinterpret_cast<char*>(&result) + got, sizeof result - got);
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    peakKiB = usage.ru_maxrss;
    if (got != sizeof result || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("a benchmark child process failed");
    }
    return result;
}

} // namespace bench
