/* Fails one system call of a program in one folder, as a disk would.
 *
 * Preloaded (LD_PRELOAD) or linked before the C library, it sees the calls a
 * program makes on the files of one folder (the folder itself included) and
 * counts them by family:
 *   open   open, openat, creat (and their 64-bit and checked forms)
 *   write  write, pwrite
 *   hint   sync_file_range
 *   sync   fsync, fdatasync
 *   link   link, linkat
 *   rename rename, renameat, renameat2
 *   chmod  chmod, fchmod, fchmodat
 *   close  close
 * Calls on a descriptor count when the descriptor was opened in the folder.
 * Calls the C library makes within itself (the open of opendir) are not seen.
 *
 * Environment:
 *   FAILCALL_DIR   the folder (absolute).
 *   FAILCALL_RULE  a file holding "ID FAMILY N ACTION": the Nth call of the
 *                  family fails with ACTION (ENOSPC, EIO, EACCES, EPERM), or
 *                  the program is killed there (KILL), or stopped there
 *                  (STOP) until it is sent SIGCONT, and the call then made.
 *                  The file is read again at each call in the folder; when
 *                  its text changes the counts start again, so a test arms
 *                  the rule for one step of a running program. Empty or
 *                  missing: nothing fails.
 *   FAILCALL_LOG   a file to which each counted call is appended as
 *                  "ID FAMILY N ACTION PATH", the action "-" where none.
 * A failed close still closes the descriptor, as the system's own does. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

enum Family { Open, Write, Hint, Sync, Link, Rename, Chmod, Close, Families };
static const char* const familyNames[Families] = {"open", "write",  "hint",  "sync",
                                                  "link", "rename", "chmod", "close"};

/* The next definition of the function, the C library's own. */
#define REAL(name)                                                                                 \
    static __typeof__(name)* real_##name;                                                          \
    if (!real_##name) *(void**)(&real_##name) = dlsym(RTLD_NEXT, #name)

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
/* Descriptors opened in the folder. */
#define MaxFd 65536
static unsigned char inFolder[MaxFd];
static char ruleText[256];
static unsigned counts[Families];

static ssize_t RawRead(int fd, void* into, size_t size) {
    REAL(read);
    return real_read(fd, into, size);
}
static int RawOpen(const char* path, int flags, mode_t mode) {
    REAL(open);
    return real_open(path, flags, mode);
}
static int RawClose(int fd) {
    REAL(close);
    return real_close(fd);
}
static ssize_t RawWrite(int fd, const void* bytes, size_t size) {
    REAL(write);
    return real_write(fd, bytes, size);
}

/* The path made absolute and plain: no doubled separators, "." or ".."
 * steps, nor a separator at the end. */
static void Plain(const char* path, int dirfd, char* out, size_t room) {
    char whole[2 * PATH_MAX];
    if (path[0] == '/') {
        snprintf(whole, sizeof whole, "%s", path);
    } else {
        char base[PATH_MAX] = "";
        if (dirfd == AT_FDCWD) {
            if (!getcwd(base, sizeof base)) base[0] = '\0';
        } else {
            char link[64];
            snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
            const ssize_t got = readlink(link, base, sizeof base - 1);
            base[got > 0 ? got : 0] = '\0';
        }
        snprintf(whole, sizeof whole, "%s/%s", base, path);
    }
    size_t length = 0;
    const char* at = whole;
    while (*at) {
        while (*at == '/')
            ++at;
        const char* end = strchr(at, '/');
        if (!end) end = at + strlen(at);
        const size_t step = (size_t)(end - at);
        if (step == 0 || (step == 1 && at[0] == '.')) {
        } else if (step == 2 && at[0] == '.' && at[1] == '.') {
            while (length > 0 && out[length - 1] != '/')
                --length;
            if (length > 0) --length;
        } else if (length + 1 + step < room) {
            out[length++] = '/';
            memcpy(out + length, at, step);
            length += step;
        }
        at = end;
    }
    if (length == 0) out[length++] = '/';
    out[length] = '\0';
}

/* Whether the path is the folder or a name in it. */
static int Concerns(const char* path, int dirfd) {
    const char* folderText = getenv("FAILCALL_DIR");
    if (!folderText || !path) return 0;
    char folder[PATH_MAX], plain[PATH_MAX];
    Plain(folderText, AT_FDCWD, folder, sizeof folder);
    Plain(path, dirfd, plain, sizeof plain);
    if (strcmp(plain, folder) == 0) return 1;
    const char* slash = strrchr(plain, '/');
    const size_t parent = slash == plain ? 1 : (size_t)(slash - plain);
    return strlen(folder) == parent && strncmp(plain, folder, parent) == 0;
}

static int FdConcerns(int fd) {
    return fd >= 0 && fd < MaxFd && inFolder[fd];
}

static void Mark(int fd, int yes) {
    if (fd >= 0 && fd < MaxFd) inFolder[fd] = (unsigned char)yes;
}

static int ActionFor(const char* action) {
    if (strcmp(action, "ENOSPC") == 0) return ENOSPC;
    if (strcmp(action, "EIO") == 0) return EIO;
    if (strcmp(action, "EACCES") == 0) return EACCES;
    if (strcmp(action, "EPERM") == 0) return EPERM;
    if (strcmp(action, "KILL") == 0) return -1;
    if (strcmp(action, "STOP") == 0) return -2;
    return 0;
}

/* Counts a call of the family in the folder; returns 0 to let it run, or the
 * error it fails with. Kills the program when the rule says so. */
static int Counted(enum Family family, const char* what) {
    pthread_mutex_lock(&lock);
    char text[sizeof ruleText] = "";
    const char* rulePath = getenv("FAILCALL_RULE");
    if (rulePath) {
        const int fd = RawOpen(rulePath, O_RDONLY | O_CLOEXEC, 0);
        if (fd >= 0) {
            const ssize_t got = RawRead(fd, text, sizeof text - 1);
            text[got > 0 ? got : 0] = '\0';
            RawClose(fd);
        }
    }
    if (strcmp(text, ruleText) != 0) {
        memcpy(ruleText, text, sizeof text);
        memset(counts, 0, sizeof counts);
    }
    const unsigned n = ++counts[family];
    char id[64] = "-", ruleFamily[16] = "", action[16] = "";
    unsigned ruleN = 0;
    int error = 0;
    if (sscanf(text, "%63s %15s %u %15s", id, ruleFamily, &ruleN, action) == 4 &&
        strcmp(ruleFamily, familyNames[family]) == 0 && ruleN == n)
        error = ActionFor(action);
    const char* logPath = getenv("FAILCALL_LOG");
    if (logPath) {
        const int fd = RawOpen(logPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            char line[PATH_MAX + 128];
            const int length = snprintf(line, sizeof line, "%s %s %u %s %s\n", id,
                                        familyNames[family], n, error ? action : "-", what);
            if (length > 0)
                RawWrite(fd, line, (size_t)length < sizeof line ? (size_t)length : sizeof line - 1);
            RawClose(fd);
        }
    }
    pthread_mutex_unlock(&lock);
    if (error == -1) {
        kill(getpid(), SIGKILL);
        for (;;)
            pause();
    }
    if (error == -2) {
        kill(getpid(), SIGSTOP);
        return 0;
    }
    return error;
}

static const char* FdName(int fd, char* into, size_t room) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t got = readlink(link, into, room - 1);
    into[got > 0 ? got : 0] = '\0';
    return into;
}

#define FAIL_WITH(error)                                                                           \
    do {                                                                                           \
        errno = (error);                                                                           \
        return -1;                                                                                 \
    } while (0)

/* ---- open ---------------------------------------------------------------- */

static int OpenIn(int dirfd, const char* path, int flags, mode_t mode) {
    const int concerns = Concerns(path, dirfd);
    if (concerns) {
        char plain[PATH_MAX];
        Plain(path, dirfd, plain, sizeof plain);
        const int error = Counted(Open, plain);
        if (error) FAIL_WITH(error);
    }
    REAL(openat);
    const int fd = real_openat(dirfd, path, flags, mode);
    if (fd >= 0) Mark(fd, concerns);
    return fd;
}

static mode_t ModeOf(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(args, int) : 0;
}

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    return OpenIn(AT_FDCWD, path, flags, mode);
}
int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    return OpenIn(AT_FDCWD, path, flags, mode);
}
int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    return OpenIn(dirfd, path, flags, mode);
}
int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    return OpenIn(dirfd, path, flags, mode);
}
int __open_2(const char* path, int flags) {
    return OpenIn(AT_FDCWD, path, flags, 0);
}
int __open64_2(const char* path, int flags) {
    return OpenIn(AT_FDCWD, path, flags, 0);
}
int __openat_2(int dirfd, const char* path, int flags) {
    return OpenIn(dirfd, path, flags, 0);
}
int __openat64_2(int dirfd, const char* path, int flags) {
    return OpenIn(dirfd, path, flags, 0);
}
int creat(const char* path, mode_t mode) {
    return OpenIn(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}
int creat64(const char* path, mode_t mode) {
    return OpenIn(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}

/* ---- calls on a descriptor ------------------------------------------------ */

static int FdCounted(enum Family family, int fd) {
    if (!FdConcerns(fd)) return 0;
    char name[PATH_MAX];
    return Counted(family, FdName(fd, name, sizeof name));
}

ssize_t write(int fd, const void* bytes, size_t size) {
    const int error = FdCounted(Write, fd);
    if (error) FAIL_WITH(error);
    REAL(write);
    return real_write(fd, bytes, size);
}
ssize_t pwrite(int fd, const void* bytes, size_t size, off_t at) {
    const int error = FdCounted(Write, fd);
    if (error) FAIL_WITH(error);
    REAL(pwrite);
    return real_pwrite(fd, bytes, size, at);
}
ssize_t pwrite64(int fd, const void* bytes, size_t size, off64_t at) {
    const int error = FdCounted(Write, fd);
    if (error) FAIL_WITH(error);
    REAL(pwrite64);
    return real_pwrite64(fd, bytes, size, at);
}
int fsync(int fd) {
    const int error = FdCounted(Sync, fd);
    if (error) FAIL_WITH(error);
    REAL(fsync);
    return real_fsync(fd);
}
int fdatasync(int fd) {
    const int error = FdCounted(Sync, fd);
    if (error) FAIL_WITH(error);
    REAL(fdatasync);
    return real_fdatasync(fd);
}
int sync_file_range(int fd, off64_t at, off64_t length, unsigned int flags) {
    const int error = FdCounted(Hint, fd);
    if (error) FAIL_WITH(error);
    REAL(sync_file_range);
    return real_sync_file_range(fd, at, length, flags);
}
int fchmod(int fd, mode_t mode) {
    const int error = FdCounted(Chmod, fd);
    if (error) FAIL_WITH(error);
    REAL(fchmod);
    return real_fchmod(fd, mode);
}
int close(int fd) {
    const int error = FdCounted(Close, fd);
    Mark(fd, 0);
    REAL(close);
    const int closed = real_close(fd);
    if (error) FAIL_WITH(error);
    return closed;
}
/* A copy of a descriptor in the folder is in the folder too. */
int dup(int fd) {
    REAL(dup);
    const int copy = real_dup(fd);
    if (copy >= 0) Mark(copy, FdConcerns(fd));
    return copy;
}
int dup2(int fd, int to) {
    REAL(dup2);
    const int copy = real_dup2(fd, to);
    if (copy >= 0 && copy != fd) Mark(copy, FdConcerns(fd));
    return copy;
}
int dup3(int fd, int to, int flags) {
    REAL(dup3);
    const int copy = real_dup3(fd, to, flags);
    if (copy >= 0) Mark(copy, FdConcerns(fd));
    return copy;
}

/* ---- calls on paths ------------------------------------------------------ */

static int PathsCounted(enum Family family, int fromDir, const char* from, int toDir,
                        const char* to) {
    const int concerns = Concerns(from, fromDir) || (to && Concerns(to, toDir));
    if (!concerns) return 0;
    char plain[PATH_MAX];
    Plain(to ? to : from, to ? toDir : fromDir, plain, sizeof plain);
    return Counted(family, plain);
}

int link(const char* from, const char* to) {
    const int error = PathsCounted(Link, AT_FDCWD, from, AT_FDCWD, to);
    if (error) FAIL_WITH(error);
    REAL(link);
    return real_link(from, to);
}
int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    const int error = PathsCounted(Link, fromDir, from, toDir, to);
    if (error) FAIL_WITH(error);
    REAL(linkat);
    return real_linkat(fromDir, from, toDir, to, flags);
}
int rename(const char* from, const char* to) {
    const int error = PathsCounted(Rename, AT_FDCWD, from, AT_FDCWD, to);
    if (error) FAIL_WITH(error);
    REAL(rename);
    return real_rename(from, to);
}
int renameat(int fromDir, const char* from, int toDir, const char* to) {
    const int error = PathsCounted(Rename, fromDir, from, toDir, to);
    if (error) FAIL_WITH(error);
    REAL(renameat);
    return real_renameat(fromDir, from, toDir, to);
}
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    const int error = PathsCounted(Rename, fromDir, from, toDir, to);
    if (error) FAIL_WITH(error);
    REAL(renameat2);
    return real_renameat2(fromDir, from, toDir, to, flags);
}
int chmod(const char* path, mode_t mode) {
    const int error = PathsCounted(Chmod, AT_FDCWD, path, AT_FDCWD, NULL);
    if (error) FAIL_WITH(error);
    REAL(chmod);
    return real_chmod(path, mode);
}
int fchmodat(int dirfd, const char* path, mode_t mode, int flags) {
    const int error = PathsCounted(Chmod, dirfd, path, AT_FDCWD, NULL);
    if (error) FAIL_WITH(error);
    REAL(fchmodat);
    return real_fchmodat(dirfd, path, mode, flags);
}

/* Lets a program linked with the library make sure it is there. */
int failcall_loaded(void) {
    return 1;
}
