/* The audio-thread probe, preloaded into the validator: every C library call below is passed on
 * unchanged, and counted when the calling thread has armed the probe. clock_gettime is left out:
 * it runs in the vDSO without entering the kernel. */
#define _GNU_SOURCE
#include <features.h>
/* glibc's inline copies (vprintf in <stdio.h>) would make the wrappers of those names inline. */
#undef __USE_EXTERN_INLINES
#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/types.h>
#include <time.h>

/* Stands in front of C library functions by defining the same names, adds to one of three
   counters, and hands the call to the real function. The counters are shared by the whole process,
   while the switch that enables them belongs to each thread. A caller resets the counters, arms
   its thread, runs the code under test, disarms and reads the totals. Heap functions forward to
   glibc's internal names; the others look up the next definition on first use and keep it. */
typedef struct {
  uint64_t heapCalls;
  uint64_t lockCalls;
  uint64_t systemCalls;
} OstrelProbeCounts;

/* Each thread starts at 0, unarmed. The initial-exec model reaches the variable at a fixed offset
   from the thread pointer, with no helper call that could allocate and so re-enter malloc. It
   needs the library to be loaded at program start, which preloading gives. */
static __thread int armed __attribute__((tls_model("initial-exec")));
static OstrelProbeCounts counts;

/* Affects the calling thread only, so work on other threads stays out of the totals. It is a
   switch, not a nesting count: one call with 0 disarms however often it was armed. */
__attribute__((visibility("default"))) void ostrel_probe_arm(int on) {
  armed = on;
}

/* Exported by default visibility so that the validator's dlsym can find it. Call it while no
   thread is armed: reading and clearing are separate steps, and a count landing between them would
   be lost. */
__attribute__((visibility("default"))) OstrelProbeCounts ostrel_probe_counts(int reset) {
  OstrelProbeCounts now;
  now.heapCalls = __atomic_load_n(&counts.heapCalls, __ATOMIC_RELAXED);
  now.lockCalls = __atomic_load_n(&counts.lockCalls, __ATOMIC_RELAXED);
  now.systemCalls = __atomic_load_n(&counts.systemCalls, __ATOMIC_RELAXED);
  if (reset) memset(&counts, 0, sizeof counts);
  return now;
}

static void Count(uint64_t* counter) {
  /* Relaxed order is enough, since the counters are plain sums and nothing else is published
     through them. */
  if (armed) __atomic_add_fetch(counter, 1, __ATOMIC_RELAXED);
}

/* The next definition of `name`, found once. */
static void* Next(void** slot, const char* name) {
  /* Threads may race here and both look the name up; they store the same address, so no lock is
     needed. A failed lookup leaves NULL and is tried again on the next call. */
  void* fn = __atomic_load_n(slot, __ATOMIC_ACQUIRE);
  if (fn == NULL) {
    fn = dlsym(RTLD_NEXT, name);
    __atomic_store_n(slot, fn, __ATOMIC_RELEASE);
  }
  return fn;
}

/* Declares real_name in the wrapper that uses it, with a static slot for each wrapper. The inner
   braces keep fn_ local, and memcpy moves the address because ISO C defines no conversion from an
   object pointer to a function pointer. */
#define NEXT(name)                          \
  static void* slot_##name;                 \
  __typeof__(&name) real_##name;            \
  {                                         \
    void* fn_ = Next(&slot_##name, #name);  \
    memcpy(&real_##name, &fn_, sizeof fn_); \
  }

/* ---- heap: glibc's own entry points, so no lookup can recurse into malloc ---- */

extern void* __libc_malloc(size_t);
extern void* __libc_calloc(size_t, size_t);
extern void* __libc_realloc(void*, size_t);
extern void __libc_free(void*);
extern void* __libc_memalign(size_t, size_t);
extern void* __libc_valloc(size_t);
extern void* __libc_pvalloc(size_t);

void* malloc(size_t size) {
  Count(&counts.heapCalls);
  return __libc_malloc(size);
}
void* calloc(size_t n, size_t size) {
  Count(&counts.heapCalls);
  return __libc_calloc(n, size);
}
/* One count per call, whether the block grows in place, moves or is freed. */
void* realloc(void* p, size_t size) {
  Count(&counts.heapCalls);
  return __libc_realloc(p, size);
}
void free(void* p) {
  /* free(NULL) does nothing, so it is not held against the thread. */
  if (p != NULL) Count(&counts.heapCalls);
  __libc_free(p);
}
void* memalign(size_t alignment, size_t size) {
  Count(&counts.heapCalls);
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  Count(&counts.heapCalls);
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  Count(&counts.heapCalls);
  /* On a 64-bit build 4 is too small, and 24 fails because 24 & 23 is 16; 16 passes because 16 &
     15 is 0. Errors come back as the return value, and `*out` is written only on success. */
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return 22; /* EINVAL */
  void* p = __libc_memalign(alignment, size);
  if (p == NULL) return 12; /* ENOMEM */
  *out = p;
  return 0;
}
void* valloc(size_t size) {
  Count(&counts.heapCalls);
  return __libc_valloc(size);
}
void* pvalloc(size_t size) {
  Count(&counts.heapCalls);
  return __libc_pvalloc(size);
}

/* ---- locks and waits ---- */

/* One pass-through wrapper of 1 to 6 arguments, counted in `counter`. */
#define WRAP1(counter, ret, name, t1) \
  ret name(t1 a) {                    \
    Count(&counts.counter);           \
    NEXT(name)                        \
    return real_##name(a);            \
  }
/* The count comes before the lookup and the call, so a call that fails or blocks is already
   counted. */
#define WRAP2(counter, ret, name, t1, t2) \
  ret name(t1 a, t2 b) {                  \
    Count(&counts.counter);               \
    NEXT(name)                            \
    return real_##name(a, b);             \
  }
#define WRAP3(counter, ret, name, t1, t2, t3) \
  ret name(t1 a, t2 b, t3 c) {                \
    Count(&counts.counter);                   \
    NEXT(name)                                \
    return real_##name(a, b, c);              \
  }
#define WRAP4(counter, ret, name, t1, t2, t3, t4) \
  ret name(t1 a, t2 b, t3 c, t4 d) {              \
    Count(&counts.counter);                       \
    NEXT(name)                                    \
    return real_##name(a, b, c, d);               \
  }
#define WRAP6(counter, ret, name, t1, t2, t3, t4, t5, t6) \
  ret name(t1 a, t2 b, t3 c, t4 d, t5 e, t6 f) {          \
    Count(&counts.counter);                               \
    NEXT(name)                                            \
    return real_##name(a, b, c, d, e, f);                 \
  }
/* The variable arguments carry the return type, name and parameter types: LOCK1(int, sem_post,
   sem_t*) defines int sem_post(sem_t* a), counted in lockCalls. */
#define LOCK1(...) WRAP1(lockCalls, __VA_ARGS__)
#define LOCK2(...) WRAP2(lockCalls, __VA_ARGS__)
#define LOCK3(...) WRAP3(lockCalls, __VA_ARGS__)
#define SYS1(...) WRAP1(systemCalls, __VA_ARGS__)
#define SYS2(...) WRAP2(systemCalls, __VA_ARGS__)
#define SYS3(...) WRAP3(systemCalls, __VA_ARGS__)
#define SYS4(...) WRAP4(systemCalls, __VA_ARGS__)
#define SYS6(...) WRAP6(systemCalls, __VA_ARGS__)

/* Try variants, signals and posts count like blocking locks. Unlocking is not wrapped, so a lock
   and unlock pair adds one. */
LOCK1(int, pthread_mutex_lock, pthread_mutex_t*)
LOCK1(int, pthread_mutex_trylock, pthread_mutex_t*)
LOCK2(int, pthread_mutex_timedlock, pthread_mutex_t*, const struct timespec*)
LOCK1(int, pthread_rwlock_rdlock, pthread_rwlock_t*)
LOCK1(int, pthread_rwlock_wrlock, pthread_rwlock_t*)
LOCK1(int, pthread_rwlock_tryrdlock, pthread_rwlock_t*)
LOCK1(int, pthread_rwlock_trywrlock, pthread_rwlock_t*)
LOCK1(int, pthread_spin_lock, pthread_spinlock_t*)
LOCK1(int, pthread_spin_trylock, pthread_spinlock_t*)
LOCK2(int, pthread_cond_wait, pthread_cond_t*, pthread_mutex_t*)
LOCK3(int, pthread_cond_timedwait, pthread_cond_t*, pthread_mutex_t*, const struct timespec*)
LOCK1(int, pthread_cond_signal, pthread_cond_t*)
LOCK1(int, pthread_cond_broadcast, pthread_cond_t*)
LOCK1(int, sem_wait, sem_t*)
LOCK1(int, sem_trywait, sem_t*)
LOCK2(int, sem_timedwait, sem_t*, const struct timespec*)
LOCK1(int, sem_post, sem_t*)
LOCK2(int, pthread_join, pthread_t, void**)

/* ---- system-call wrappers ---- */

struct pollfd;
/* Only pointers to these structures pass through, so incomplete types are enough. */
struct stat;

/* open and openat take a mode only with O_CREAT or O_TMPFILE; passing it on always is harmless. */
int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const unsigned mode = va_arg(args, unsigned);
  va_end(args);
  Count(&counts.systemCalls);
  NEXT(open)
  return real_open(path, flags, mode);
}
/* A symbol of its own: callers that use open64 do not go through the wrapper of open. */
int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const unsigned mode = va_arg(args, unsigned);
  va_end(args);
  Count(&counts.systemCalls);
  NEXT(open64)
  return real_open64(path, flags, mode);
}
int openat(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const unsigned mode = va_arg(args, unsigned);
  va_end(args);
  Count(&counts.systemCalls);
  NEXT(openat)
  return real_openat(dir, path, flags, mode);
}
int ioctl(int fd, unsigned long request, ...) {
  va_list args;
  va_start(args, request);
  /* Fetched at pointer width whatever the request takes, and passed on without being interpreted. */
  void* arg = va_arg(args, void*);
  va_end(args);
  Count(&counts.systemCalls);
  NEXT(ioctl)
  return real_ioctl(fd, request, arg);
}
long syscall(long number, ...) {
  va_list args;
  va_start(args, number);
  long a[6];
  /* Six is the most arguments a Linux system call takes, so all six slots are forwarded without
     looking at the number. Every such call counts as a system call, even one that waits on a lock. */
  for (int i = 0; i < 6; ++i) a[i] = va_arg(args, long);
  va_end(args);
  Count(&counts.systemCalls);
  NEXT(syscall)
  return real_syscall(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}

/* Failing calls count too: the validator's control relies on close(-1) adding one. The stdio
   entries count calls, not kernel entries, so an fwrite that only fills a buffer still adds one. */
SYS1(int, close, int)
SYS3(ssize_t, read, int, void*, size_t)
SYS3(ssize_t, write, int, const void*, size_t)
SYS4(ssize_t, pread, int, void*, size_t, off_t)
SYS4(ssize_t, pwrite, int, const void*, size_t, off_t)
SYS2(int, fstat, int, struct stat*)
SYS2(int, stat, const char*, struct stat*)
SYS2(int, lstat, const char*, struct stat*)
SYS2(int, access, const char*, int)
SYS2(int, mkdir, const char*, unsigned)
SYS2(int, rename, const char*, const char*)
SYS1(int, unlink, const char*)
SYS1(int, fsync, int)
SYS6(void*, mmap, void*, size_t, int, int, int, off_t)
SYS2(int, munmap, void*, size_t)
SYS3(int, mprotect, void*, size_t, int)
SYS3(int, madvise, void*, size_t, int)
SYS2(int, nanosleep, const struct timespec*, struct timespec*)
SYS4(int, clock_nanosleep, clockid_t, int, const struct timespec*, struct timespec*)
SYS1(int, usleep, unsigned)
SYS1(unsigned, sleep, unsigned)
SYS3(int, poll, struct pollfd*, unsigned long, int)
SYS4(int, epoll_wait, int, void*, int, int)
SYS4(ssize_t, send, int, const void*, size_t, int)
SYS4(ssize_t, recv, int, void*, size_t, int)
SYS1(long, sysconf, int)
SYS2(int, kill, pid_t, int)
SYS2(FILE*, fopen, const char*, const char*)
SYS2(FILE*, fopen64, const char*, const char*)
SYS2(FILE*, fdopen, int, const char*)
SYS1(int, fclose, FILE*)
SYS1(int, fflush, FILE*)
SYS4(size_t, fread, void*, size_t, size_t, FILE*)
SYS4(size_t, fwrite, const void*, size_t, size_t, FILE*)
SYS2(int, fputs, const char*, FILE*)
SYS1(int, puts, const char*)
SYS3(int, vfprintf, FILE*, const char*, va_list)
SYS2(int, vprintf, const char*, va_list)

int sched_yield(void) {
  /* Written by hand because the WRAP macros start at one argument. */
  Count(&counts.systemCalls);
  NEXT(sched_yield)
  return real_sched_yield();
}
pid_t getpid(void) {
  Count(&counts.systemCalls);
  NEXT(getpid)
  return real_getpid();
}
pid_t gettid(void) {
  Count(&counts.systemCalls);
  NEXT(gettid)
  return real_gettid();
}
/* Has no count of its own: the call to vfprintf lands in the wrapper above, which adds one. A
   Count here would make each fprintf count twice. */
int fprintf(FILE* stream, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = vfprintf(stream, format, args);
  va_end(args);
  return n;
}
/* Counted through the vprintf wrapper in the same way. The va_list form is used because C cannot
   pass `...` on directly. */
int printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = vprintf(format, args);
  va_end(args);
  return n;
}
