#include "support/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

namespace {

void ApplyLimits(const std::vector<ChildLimit>& limits) {
    // With SIGXFSZ ignored, a write past the file size limit fails with EFBIG instead of killing
    // the child, and execve keeps the signal ignored.
    std::signal(SIGXFSZ, SIG_IGN);
    for (const ChildLimit& l : limits) {
        const rlimit r{l.value, l.value};
        if (setrlimit(l.resource, &r) != 0) _exit(97);
    }
}

std::string ReadAll(int fd) {
    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    return text;
}

ChildResult Wait(pid_t pid, int readEnd) {
    ChildResult result;
    // Read before waitpid: a child with more text than the pipe holds would block in write and
    // never exit if the parent waited first.
    result.report = ReadAll(readEnd);
    close(readEnd);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) {
        result.exited = true;
        result.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.status = WTERMSIG(status);
    }
    return result;
}

}  // namespace

ChildResult RunInChild(const std::vector<ChildLimit>& limits,
                       const std::function<int(const std::function<void(const std::string&)>& report)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        close(fds[0]);
        ApplyLimits(limits);
        const int out = fds[1];
        const int status = body([out](const std::string& text) {
            const char* p = text.data();
            std::size_t left = text.size();
            while (left > 0) {
                const ssize_t n = write(out, p, left);
                if (n <= 0) break;
                p += n;
                left -= static_cast<std::size_t>(n);
            }
        });
        // _exit skips the exit handlers and stdio buffers inherited from the parent, which could
        // otherwise run or be flushed twice.
        _exit(status);
    }
    close(fds[1]);
    return Wait(pid, fds[0]);
}

ChildResult RunProgramInChild(const std::vector<ChildLimit>& limits, const std::string& program,
                              const std::vector<std::string>& args, const std::vector<std::string>& env) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    // Everything exec needs is prepared before the fork.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    // An entry of `env` replaces the inherited one of the same name.
    const auto sameName = [](const std::string& a, const std::string& b) {
        // "A=1" and "A=2" both give "A"; without '=', find gives npos and the whole text is the
        // name.
        return a.substr(0, a.find('=')) == b.substr(0, b.find('='));
    };
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        bool replaced = false;
        for (const std::string& x : env) replaced = replaced || sameName(entry, x);
        if (!replaced) envText.push_back(entry);
    }
    for (const std::string& e : env) envText.push_back(e);
    std::vector<char*> envp;
    // These pointers go into envText's own strings, so envText must not grow from here on.
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[1]);
        ApplyLimits(limits);
        execve(program.c_str(), argv.data(), envp.data());
        // Reached only if execve fails; status 97 means a limit was refused.
        _exit(98);
    }
    close(fds[1]);
    return Wait(pid, fds[0]);
}

pid_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}
