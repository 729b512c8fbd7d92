/*
 * Starts a program with its three standard streams on pipes and lets a test talk to it step by
 * step or run it to the end. Output is gathered by pump, which moves whatever is ready from both
 * pipes into two buffers; readLine takes lines from the first buffer and finish returns what is
 * left. Both streams are drained together, so a child that fills one pipe is not stuck while the
 * parent waits on the other. A descriptor or pid of -1 means closed, not started or already
 * reaped, and the methods rely on that mark. Call start first, and finish last.
 */
#pragma once
// Runs a child process with pipes for the tests that drive the real binary.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace zvtest {

struct RunResult {
    int exitCode = -1;  // -1: killed by a signal or not started
    std::string out;
    std::string err;
};

class Child {
public:
    Child() = default;
    // A copy would close the same descriptors and kill the same process a second time.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        closeInput();
        // Reached with a live pid when a test leaves early without finish; killing and then
        // reaping leaves neither a running child nor a zombie behind.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
        if (err_ >= 0) close(err_);
    }

    // Starts argv[0] (a path) with `env` added to this process's environment.
    bool start(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
        // A child that ends early must not take the test down with SIGPIPE.
        signal(SIGPIPE, SIG_IGN);
        int in[2], out[2], err[2];
        if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) return false;
        std::vector<std::string> envStrings;
        for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
        for (const auto& e : env) {
            // Entries have the form NAME=value. The comparison includes the '=', so PATH=x
            // replaces PATH but leaves PATHEXT alone. Earlier entries of `env` are already in the
            // list, so the last of two settings for one name wins.
            auto eq = e.find('=');
            for (auto& s : envStrings)
                if (s.compare(0, eq + 1, e, 0, eq + 1) == 0) s = "";
            envStrings.push_back(e);
        }
        // These hold pointers into the strings, so both string lists must be complete before this
        // point and stay unchanged until the fork. Building them here also leaves the child
        // nothing to allocate between fork and exec.
        std::vector<char*> envp, args;
        for (auto& s : envStrings)
            if (!s.empty()) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::vector<std::string> argvCopy = argv;
        for (auto& a : argvCopy) args.push_back(a.data());
        args.push_back(nullptr);
        pid_ = fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            // dup2 clears close-on-exec on the copies, so streams 0 to 2 survive execve while the
            // original pipe ends vanish. In particular the child keeps no write end of its own
            // input, which would stop it from ever seeing end of file.
            dup2(in[0], 0);
            dup2(out[1], 1);
            dup2(err[1], 2);
            execve(args[0], args.data(), envp.data());
            // A program that cannot be executed therefore shows up as exit code 127, not as a
            // failed start. _exit skips the exit handlers and stdio buffers copied from the
            // parent.
            _exit(127);
        }
        // If the parent kept the write ends of the output pipes, reading them would never reach
        // end of file.
        close(in[0]);
        close(out[1]);
        close(err[1]);
        in_ = in[1];
        out_ = out[0];
        err_ = err[0];
        fcntl(out_, F_SETFL, O_NONBLOCK);
        fcntl(err_, F_SETFL, O_NONBLOCK);
        return true;
    }

    bool write(const std::string& text) {
        size_t done = 0;
        while (done < text.size()) {
            // A pipe may accept only part of the text, so the loop continues from the bytes
            // already taken. With SIGPIPE ignored, a child that has gone gives an error here and
            // the method returns false.
            ssize_t n = ::write(in_, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    // Stops reading the child's standard output (as a driver that went away).
    void closeOutput() {
        if (out_ >= 0) close(out_);
        out_ = -1;
    }

    void closeInput() {
        if (in_ >= 0) close(in_);
        // Makes a second call harmless; finish closes the input and the destructor does so again.
        in_ = -1;
    }

    // Reads one line of standard output, waiting for it at most `timeoutMs`.
    bool readLine(std::string& line, int timeoutMs) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            // The buffer is searched before any waiting, because one read can bring several lines:
            // after "a\nb\n" the first call returns "a" and the next returns "b" without polling.
            auto nl = outBuffer_.find('\n');
            if (nl != std::string::npos) {
                line = outBuffer_.substr(0, nl);
                outBuffer_.erase(0, nl + 1);
                return true;
            }
            int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            deadline - std::chrono::steady_clock::now())
                                            .count());
            if (left <= 0) return false;
            if (!pump(left)) {
                // Both pipes are closed, so no more can come. An unfinished last line is not
                // returned but stays in the buffer for finish.
                if (outBuffer_.find('\n') == std::string::npos) return false;
            }
        }
    }

    // Waits for the end (at most `timeoutMs`, then kills) and collects the output.
    RunResult finish(int timeoutMs) {
        closeInput();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        RunResult result;
        while (out_ >= 0 || err_ >= 0) {
            int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            deadline - std::chrono::steady_clock::now())
                                            .count());
            if (left <= 0) break;
            pump(left);
        }
        int status = 0;
        // A pipe still open here means the deadline ran out.
        if (out_ >= 0 || err_ >= 0) kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        // The pid is free for reuse once reaped, so the destructor must not signal it.
        pid_ = -1;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Holds only what readLine has not already consumed.
        result.out = outBuffer_;
        result.err = errBuffer_;
        return result;
    }

    const std::string& errSoFar() const { return errBuffer_; }
    pid_t pid() const { return pid_; }

private:
    // Reads what is available within `timeoutMs`; false when both pipes closed.
    bool pump(int timeoutMs) {
        pollfd fds[2];
        int n = 0;
        if (out_ >= 0) fds[n++] = {out_, POLLIN, 0};
        if (err_ >= 0) fds[n++] = {err_, POLLIN, 0};
        if (n == 0) return false;
        int r = poll(fds, static_cast<nfds_t>(n), timeoutMs);
        // A timeout or an interrupted poll is not an end; the callers check their own deadlines.
        if (r <= 0) return true;
        for (int i = 0; i < n; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            // A reference to the member, so that setting it to -1 below marks the pipe as closed
            // for every other method.
            int& fd = fds[i].fd == out_ ? out_ : err_;
            std::string& buffer = fds[i].fd == out_ ? outBuffer_ : errBuffer_;
            char chunk[65536];
            ssize_t got = read(fd, chunk, sizeof chunk);
            if (got > 0) buffer.append(chunk, static_cast<size_t>(got));
            else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                close(fd);
                fd = -1;
            }
        }
        return out_ >= 0 || err_ >= 0;
    }

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    std::string outBuffer_, errBuffer_;
};

// Runs to the end with `input` on standard input.
inline RunResult run(const std::vector<std::string>& argv, const std::string& input = "",
                     const std::vector<std::string>& env = {}, int timeoutMs = 60000) {
    Child child;
    if (!child.start(argv, env)) return {};
    // The result is ignored on purpose: a child may exit without reading its input, and its output
    // and exit code are still wanted.
    child.write(input);
    return child.finish(timeoutMs);
}

}  // namespace zvtest
