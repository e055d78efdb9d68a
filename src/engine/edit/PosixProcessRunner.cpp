/*
 * Starts a program directly, waits for that one child and folds the ways it can end into a single
 * int.
 */
#include "engine/edit/PosixProcessRunner.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace mirelo {

int PosixProcessRunner::Run(const std::string& program, const std::vector<std::string>& arguments) {
    if (program.empty()) return -1;
    // The pointers borrow the strings' buffers, which outlive the call. The two extra places are
    // for the program name and the closing null that posix_spawnp needs.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    pid_t r;
    do {
        // A signal handled in this process can interrupt the wait, so EINTR means waiting again.
        r = waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    if (r < 0) return -1;
    if (WIFEXITED(status)) {
        // The exit status is one byte; the child's _exit(-1) reads back as 255.
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace mirelo
