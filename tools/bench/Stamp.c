/* The program the benchmarks launch. Its first act is to read CLOCK_MONOTONIC;
 * it then writes that time in nanoseconds, followed by a line feed, to the
 * file named argv[0] + ".stamp" and exits 0.
 *
 * On x86-64 it is built without the C library (-static -nostdlib): its entry
 * point reads the clock before any start-up code runs, so the stamp is the
 * moment the new image begins. Elsewhere it falls back to a static main(). */

#include <fcntl.h>
#include <time.h>

#define STAMP_SUFFIX ".stamp"
enum { PathMax = 4096 };

/* Writes "<ns>\n" into buf; returns its length. */
static int FormatNanoseconds(unsigned long long ns, char* buf)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = (char)('0' + ns % 10);
        ns /= 10;
    } while (ns);
    int len = 0;
    while (n)
        buf[len++] = digits[--n];
    buf[len++] = '\n';
    return len;
}

/* argv0 + ".stamp" into path; 0 when it does not fit. */
static int StampPath(const char* argv0, char* path)
{
    int len = 0;
    for (const char* s = argv0; *s; ++s) {
        if (len >= PathMax - (int)sizeof STAMP_SUFFIX)
            return 0;
        path[len++] = *s;
    }
    for (const char* s = STAMP_SUFFIX; *s; ++s)
        path[len++] = *s;
    path[len] = '\0';
    return 1;
}

#if defined(__x86_64__) && defined(STAMP_NOSTDLIB)

static long Syscall3(long number, long a, long b, long c)
{
    long result;
    __asm__ volatile("syscall"
                     : "=a"(result)
                     : "a"(number), "D"(a), "S"(b), "d"(c)
                     : "rcx", "r11", "memory");
    return result;
}

enum { SysWrite = 1, SysOpen = 2, SysClose = 3, SysClockGettime = 228, SysExitGroup = 231 };

__attribute__((noreturn)) static void Exit(int code)
{
    for (;;)
        Syscall3(SysExitGroup, code, 0, 0);
}

__attribute__((noreturn, used)) void StampMain(long* stack)
{
    struct timespec now;
    Syscall3(SysClockGettime, CLOCK_MONOTONIC, (long)&now, 0);
    const long argc = stack[0];
    char** argv = (char**)(stack + 1);
    char path[PathMax];
    if (argc < 1 || !StampPath(argv[0], path))
        Exit(2);
    char text[32];
    const int len = FormatNanoseconds((unsigned long long)now.tv_sec * 1000000000ull + now.tv_nsec, text);
    const long fd = Syscall3(SysOpen, (long)path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        Exit(3);
    const long written = Syscall3(SysWrite, fd, (long)text, len);
    Syscall3(SysClose, fd, 0, 0);
    Exit(written == len ? 0 : 4);
}

/* The kernel enters here with argc at the stack pointer. */
__asm__(".text\n"
        ".globl _start\n"
        "_start:\n"
        "    xor %rbp, %rbp\n"
        "    mov %rsp, %rdi\n"
        "    and $-16, %rsp\n"
        "    call StampMain\n"
        "    hlt\n");

#else

#include <unistd.h>

int main(int argc, char** argv)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    char path[PathMax];
    if (argc < 1 || !StampPath(argv[0], path))
        return 2;
    char text[32];
    const int len = FormatNanoseconds((unsigned long long)now.tv_sec * 1000000000ull + now.tv_nsec, text);
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return 3;
    const ssize_t written = write(fd, text, len);
    close(fd);
    return written == len ? 0 : 4;
}

#endif
