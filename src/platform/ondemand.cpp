// ondemand.cpp - a memory file written by a producer thread while it is read.
//
// The producer appends with write(); the reader reads what is made with
// pread() at its own position, so the two never share a file offset. The
// counts (made, wanted) and the flags are kept under one mutex. The stream
// and the producer each own the record; the last of the two to let go of it
// frees it, so closing the stream never waits for the producer (which may
// be blocked reading a slow page): a producer that finds the stream closed
// stops at its next write or read.
#include "platform/ondemand.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <pthread.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/fdio.h"
#include "platform/files.h"
#include "platform/process.h"

struct OnDemand {
    std::mutex mu;
    std::condition_variable made_more, wanted_more;
    int fd = -1;
    size_t bound = 0;
    size_t made = 0;            // bytes in the file (the producer adds)
    size_t wanted = 0;          // the furthest byte the reader asked for
    bool done = false;          // the producer has returned
    bool over = false;          // the output would have passed the bound
    bool waits = true;          // false: the producer runs on the reader's thread
    std::atomic<bool> closed{false};
    int owners = 1;
    ProducerJob job{};
    std::string name;
    size_t pos = 0;             // the reader's position (the reader's own)
};

namespace {

// Lets go of d; the last owner frees it.
void release(OnDemand* d, std::unique_lock<std::mutex>& lk) {
    bool last = --d->owners == 0;
    lk.unlock();
    if (!last) return;
    if (d->fd >= 0) ::close(d->fd);
    delete d;
}

void* producer_main(void* arg) {
    auto* d = static_cast<OnDemand*>(arg);
    d->job.run(d->job.job, d);
    std::unique_lock<std::mutex> lk(d->mu);
    d->done = true;
    d->made_more.notify_all();
    release(d, lk);
    return nullptr;
}

// How far the producer is ahead of what the reader asked for.
size_t lead(const OnDemand* d) { return d->made > d->wanted ? d->made - d->wanted : 0; }

// How far it may run ahead: as far as the reader has read, from 64 KiB up
// to ON_DEMAND_LEAD, so that the first screen does not wait on a producer
// busy with a megabyte nobody asked for yet.
size_t lead_limit(const OnDemand* d) {
    return std::clamp(d->wanted, ON_DEMAND_FIRST_LEAD, ON_DEMAND_LEAD);
}

// The reader asks for the bytes before `until`: a producer waiting for the
// reader to catch up goes on once its lead is down to half. Lock held.
void want(OnDemand* d, size_t until) {
    if (until <= d->wanted) return;
    d->wanted = until;
    if (lead(d) < lead_limit(d) / 2) d->wanted_more.notify_one();
}

// Waits until the file holds the bytes before `until` or the producer is
// done; the lock is held. False on Ctrl-C (a page read from a pipe may stall).
bool wait_made(OnDemand* d, std::unique_lock<std::mutex>& lk, size_t until) {
    want(d, until);
    while (d->made < until && !d->done) {
        if (interrupt_pending) {
            errno = EINTR;
            return false;
        }
        d->made_more.wait_for(lk, std::chrono::milliseconds(50));
    }
    return true;
}

ssize_t od_read(void* cookie, char* buf, size_t size) {
    auto* d = static_cast<OnDemand*>(cookie);
    std::unique_lock<std::mutex> lk(d->mu);
    // The whole buffer is asked for, so that the producer stays a lead ahead
    // of it; the read returns as soon as one byte is there.
    want(d, d->pos + size);
    if (!wait_made(d, lk, d->pos + 1)) return -1;
    size_t avail = d->made > d->pos ? d->made - d->pos : 0;
    bool over = d->over;
    lk.unlock();
    if (avail == 0) {
        if (over && d->job.too_big) d->job.too_big(d->name.c_str());
        return 0;
    }
    ssize_t n;
    do n = ::pread(d->fd, buf, std::min(size, avail), off_t(d->pos));
    while (n < 0 && errno == EINTR);
    if (n > 0) d->pos += size_t(n);
    return n;
}

int od_seek(void* cookie, off64_t* offset, int whence) {
    auto* d = static_cast<OnDemand*>(cookie);
    std::unique_lock<std::mutex> lk(d->mu);
    off64_t base = 0;
    if (whence == SEEK_CUR) {
        base = off64_t(d->pos);
    } else if (whence == SEEK_END) {
        if (!wait_made(d, lk, SIZE_MAX)) return -1;
        base = off64_t(d->made);
    } else if (whence != SEEK_SET) {
        errno = EINVAL;
        return -1;
    }
    off64_t to = base + *offset;
    if (to < 0) {
        errno = EINVAL;
        return -1;
    }
    // A position beyond what is made makes the producer go on up to there.
    if (!wait_made(d, lk, size_t(to))) return -1;
    d->pos = size_t(to);
    *offset = to;
    return 0;
}

int od_close(void* cookie) {
    auto* d = static_cast<OnDemand*>(cookie);
    std::unique_lock<std::mutex> lk(d->mu);
    d->closed = true;
    d->wanted_more.notify_one();
    release(d, lk);
    return 0;
}

}  // namespace

Stream* on_demand_stream(ProducerJob job, size_t bound) {
    auto* d = new OnDemand;
    d->job = job;
    d->name = job.name ? job.name : "";
    d->bound = bound;
    d->fd = memfd_create("vweaver-document", MFD_CLOEXEC);
    cookie_io_functions_t io{od_read, nullptr, od_seek, od_close};
    FILE* f = d->fd >= 0 ? fopencookie(d, "r", io) : nullptr;
    if (!f) {
        int e = errno;
        if (d->fd >= 0) ::close(d->fd);
        delete d;
        errno = e;
        return nullptr;
    }
    // The producer takes no signal: Ctrl-C, a resize and the terminal's
    // signals are the reader's.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    pthread_t t;
    d->owners = 2;
    bool started = pthread_create(&t, nullptr, producer_main, d) == 0;
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (started) {
        pthread_detach(t);
    } else {
        // No thread: the whole output is made now, as a plain memory file.
        d->waits = false;
        producer_main(d);
    }
    return stream_adopt(f, true);
}

bool on_demand_write(OnDemand* d, const void* p, size_t n) {
    if (d->closed) return false;
    std::unique_lock<std::mutex> lk(d->mu);
    if (d->over || n > d->bound - d->made) {
        d->over = true;
        return false;
    }
    lk.unlock();
    if (!write_fully(d->fd, static_cast<const char*>(p), n)) return false;
    lk.lock();
    d->made += n;
    d->made_more.notify_all();
    // A lead ahead: wait until the reader has taken half of it.
    if (d->waits && lead(d) >= lead_limit(d))
        d->wanted_more.wait(lk, [d] { return d->closed || lead(d) < lead_limit(d) / 2; });
    return !d->closed;
}

bool on_demand_closed(OnDemand* d) { return d->closed; }
