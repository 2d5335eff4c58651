// Test support: a display for the tests that open a window. On a system with X but no DISPLAY
// (a terminal, CI), a private Xvfb is started and stopped at exit. Kept apart from the rest of
// the harness: it is the one part that forks, and a platform without fork brings its own.
#include "harness.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace t2d2test {

static pid_t xvfbPid = 0;
/* The process that started the display: a child forked by a death test exits through the same
 * atexit handler, and must not take the display away from the tests still to run. */
static pid_t xvfbDono = 0;

/* Xvfb forgets a SIGTERM that lands while it is still finishing its start (it clears its
 * pending exit before serving clients), and a caller that stops it at once would then wait
 * for it forever. So the request is repeated while it lives, and after two seconds it is
 * killed. */
void ParaXvfb(pid_t pid)
{
    for (int i = 0; i < 200; ++i) {
        if (i % 10 == 0)
            kill(pid, SIGTERM);
        if (waitpid(pid, nullptr, WNOHANG) != 0)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

static void ParaXvfbDosTestes()
{
    if (xvfbPid > 0 && getpid() == xvfbDono) {
        ParaXvfb(xvfbPid);
        xvfbPid = 0;
    }
}

void GaranteDisplay()
{
    const char* d = getenv("DISPLAY");
    if (d && *d)
        return;
    int fd[2];
    if (pipe(fd) != 0)
        return;
    pid_t pid = fork();
    if (pid == 0) {
        close(fd[0]);
        std::string fdtext = std::to_string(fd[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fdtext.c_str(), "-screen", "0", "1024x768x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fd[1]);
    if (pid < 0) {
        close(fd[0]);
        return;
    }
    xvfbPid = pid;
    xvfbDono = getpid();
    std::string numero;
    char c;
    while (read(fd[0], &c, 1) == 1 && c != '\n')
        numero += c;
    close(fd[0]);
    if (numero.empty()) {
        ParaXvfbDosTestes();
        fprintf(stderr, "could not start Xvfb: is the xvfb package installed?\n");
        return;
    }
    setenv("DISPLAY", (":" + numero).c_str(), 1);
    atexit(ParaXvfbDosTestes);
}

}  // namespace t2d2test
