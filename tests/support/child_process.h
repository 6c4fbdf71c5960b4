#pragma once
// Runs test code in a forked child process, so that resource limits
// (file size, address space) apply to the child only and never to the test
// runner.

#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/types.h>

struct ChildResult {
    bool exited = false;   // exited normally (else killed by a signal)
    int status = -1;       // exit status, or the signal number
    std::string report;    // what the child passed to `report`
};

// In the child: sets each limit (resource, soft and hard value), ignores
// SIGXFSZ, runs `body` with a function that sends text back to the parent,
// and exits with body's result.
struct ChildLimit {
    int resource;
    rlim_t value;
};
ChildResult RunInChild(const std::vector<ChildLimit>& limits,
                       const std::function<int(const std::function<void(const std::string&)>& report)>& body);

// Runs a program with arguments under the limits; standard error (and
// output) are captured into `report`.  `env` entries ("NAME=value") are added
// to the environment.
ChildResult RunProgramInChild(const std::vector<ChildLimit>& limits, const std::string& program,
                              const std::vector<std::string>& args, const std::vector<std::string>& env = {});

// True when the tests are built with AddressSanitizer, which reserves far
// more address space than any RLIMIT_AS test could allow.
constexpr bool BuiltWithAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

// A process id that no longer runs: a child that has ended and been reaped.
pid_t EndedProcess();
