#include "guardedmapping.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <mutex>

#include <sys/mman.h>
#include <unistd.h>

namespace {
// A guarded range, written by the thread that guards it and read by the
// handler on whatever thread faults: lock-free atomics alone, as a signal
// handler may use. The sequence is odd while the range is written.
struct Guard
{
    std::atomic<bool> taken{false};
    std::atomic<unsigned> sequence{0};
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> cut{false};
};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<unsigned>::is_always_lock_free && std::atomic<std::uintptr_t>::is_always_lock_free);

Guard guards[GuardedMapping::maxGuarded];
struct sigaction previous;
std::uintptr_t pageSize = 0;

// True when the address lies in a guarded range, over whose pages from the
// one of the address to the end zeros are mapped: the file is shorter.
bool zeroed(std::uintptr_t address)
{
    for (Guard &guard : guards) {
        // A range being guarded or released is no reader's.
        const unsigned sequence = guard.sequence;
        const std::uintptr_t begin = guard.begin;
        const std::uintptr_t end = guard.end;
        if (sequence % 2 != 0 || guard.sequence != sequence || address < begin || address >= end) {
            continue;
        }
        const int error = errno;
        const std::uintptr_t page = address & ~(pageSize - 1);
        const bool mapped = ::mmap(reinterpret_cast<void *>(page), end - page, PROT_READ, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) != MAP_FAILED;
        errno = error;
        if (mapped) {
            guard.cut = true;
        }
        return mapped;
    }
    return false;
}

void onBusError(int signal, siginfo_t *info, void *context)
{
    if (info->si_code == BUS_ADRERR && zeroed(reinterpret_cast<std::uintptr_t>(info->si_addr))) {
        return;
    }
    // Not ours: to the handler before this one, or, where there was none,
    // to the default, by which the fault repeated (or the signal sent
    // again) ends the process.
    if (previous.sa_flags & SA_SIGINFO) {
        previous.sa_sigaction(signal, info, context);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
    } else {
        ::sigaction(SIGBUS, &previous, nullptr);
        ::raise(signal);
    }
}

bool handlerInstalled()
{
    static std::once_flag once;
    static bool installed = false;
    std::call_once(once, [] {
        pageSize = std::uintptr_t(::sysconf(_SC_PAGESIZE));
        struct sigaction action = {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        installed = ::sigaction(SIGBUS, nullptr, &previous) == 0 && ::sigaction(SIGBUS, &action, nullptr) == 0;
    });
    return installed;
}
} // namespace

class GuardedMappingPrivate
{
public:
    QFile *file = nullptr;
    uchar *address = nullptr;
    qint64 size = 0;
    Guard *guard = nullptr;
};

GuardedMapping::GuardedMapping(QFile *file)
    : d(new GuardedMappingPrivate)
{
    const qint64 size = file->size();
    d->address = size > 0 ? file->map(0, size) : nullptr;
    if (!d->address) {
        return;
    }
    d->file = file;
    d->size = size;
    // Its reader passes over headers far apart: no pages read around them.
    ::madvise(d->address, size_t(size), MADV_RANDOM);
    if (!handlerInstalled()) {
        return;
    }
    for (Guard &guard : guards) {
        if (!guard.taken.exchange(true)) {
            d->guard = &guard;
            break;
        }
    }
    if (d->guard) {
        ++d->guard->sequence;
        d->guard->begin = reinterpret_cast<std::uintptr_t>(d->address);
        d->guard->end = reinterpret_cast<std::uintptr_t>(d->address) + std::uintptr_t(size);
        d->guard->cut = false;
        ++d->guard->sequence;
    }
}

GuardedMapping::~GuardedMapping()
{
    // Released before the range is unmapped, whose addresses another
    // mapping may take at once.
    if (d->guard) {
        ++d->guard->sequence;
        d->guard->begin = 0;
        d->guard->end = 0;
        ++d->guard->sequence;
        d->guard->taken = false;
    }
    if (d->address) {
        d->file->unmap(d->address);
    }
}

void GuardedMapping::willRead(const uchar *from, qint64 length) const
{
    // pageSize is known once anything is mapped.
    if (d->address && from >= d->address && length > 0 && from + length <= d->address + d->size) {
        const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(from) & ~(pageSize - 1);
        const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(from) + std::uintptr_t(length);
        ::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_WILLNEED);
    }
}

const uchar *GuardedMapping::data() const
{
    return d->address;
}

qint64 GuardedMapping::size() const
{
    return d->size;
}

bool GuardedMapping::isGuarded() const
{
    return d->guard;
}

bool GuardedMapping::isIntact() const
{
    return !d->guard || !d->guard->cut;
}
