/*
 * Forks and execs the program at LETTERLOOM_CLI_PATH with pipes on its standard input, output and
 * error. It feeds the input, reads both output pipes together until each closes, then reaps the
 * child. RunCli keeps all output, while RunCliClosingOutput stops after a byte count and closes
 * the output's read end early.
 */
#include "cli/cli_test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace letterloom::clitest {

namespace {

int WaitStatus(pid_t pid) {
    int raw = 0;
    while (waitpid(pid, &raw, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (WIFEXITED(raw))
        return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw))
        return 128 + WTERMSIG(raw);
    return -1;
}

CliResult Run(const std::vector<std::string>& args, const std::string& input,
              std::size_t keepBytes) {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<std::string> argv{LETTERLOOM_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (std::string& a : argv)
        raw.push_back(a.data());
    raw.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // The child closes every original pipe end; keeping in[1] open in the child would stop its
        // standard input from ever reaching end of file.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            close(fd);
        // An earlier run leaves SIGPIPE ignored in the parent, and an ignored signal stays ignored
        // across exec, so the child restores the default for the program.
        signal(SIGPIPE, SIG_DFL);
        execv(raw[0], raw.data());
        // _exit skips the forked copy's exit handlers, and 127 reports a failed exec.
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // With SIGPIPE ignored, a write to a child that has already quit fails with an error instead
    // of killing the test.
    signal(SIGPIPE, SIG_IGN);
    if (!input.empty())
        (void)!write(in[1], input.data(), input.size());
    // Closing the write end gives the child end of file on its standard input.
    close(in[1]);

    CliResult result;
    int outFd = out[0];
    int errFd = err[0];
    char buffer[65536];
    // Both pipes are drained together, so the child cannot block on a full error pipe while the
    // parent waits on output.
    while (outFd >= 0 || errFd >= 0) {
        // poll skips entries whose descriptor is negative, so a stream that is already closed can
        // stay in the array.
        pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            int& fd = i == 0 ? outFd : errFd;
            if (fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fd);
                fd = -1;
                continue;
            }
            std::string& text = i == 0 ? result.out : result.err;
            text.append(buffer, static_cast<std::size_t>(n));
            if (i == 0 && result.out.size() >= keepBytes) {
                // For example, with keepBytes 100 and a first read of 4096 bytes, out is cut to
                // 100 and the read end is closed, so the child's later writes fail. RunCli passes
                // npos, which is never reached.
                result.out.resize(keepBytes);
                close(fd);
                fd = -1;
            }
        }
    }
    result.status = WaitStatus(pid);
    return result;
}

}  // namespace

CliResult RunCli(const std::vector<std::string>& args, const std::string& input) {
    return Run(args, input, std::string::npos);
}

CliResult RunCliClosingOutput(const std::vector<std::string>& args, std::size_t keepBytes) {
    return Run(args, {}, keepBytes);
}

}  // namespace letterloom::clitest
