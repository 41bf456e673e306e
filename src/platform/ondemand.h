// ondemand.h - a memory file written while it is read: a converter's output
// made on demand.
//
// A producer (a converter such as the HTML front end) runs on a thread of
// its own and appends its output to a memory file; the reader reads that
// file through an ordinary text-mode stream. A read that reaches the end of
// what is made waits for the producer; the producer keeps at most a lead
// ahead of what the reader asked for (as much as the reader has read, from
// ON_DEMAND_FIRST_LEAD up to ON_DEMAND_LEAD bytes), then waits. So a
// reader sees the first bytes as soon as they are made, whatever the size
// of the whole output, and the two run side by side after that. What is
// made stays in the file: the reader repositions anywhere in it (marks, the
// search), and a position beyond it makes the producer go on up to there.
#pragma once
#include <cstddef>

struct Stream;
struct OnDemand;

/** How far the producer runs ahead of the reader before it waits: at most 1 MiB, */
constexpr size_t ON_DEMAND_LEAD = size_t(1) << 20;
/** and at first 64 KiB. */
constexpr size_t ON_DEMAND_FIRST_LEAD = size_t(64) << 10;

/** What an on-demand stream runs. */
struct ProducerJob {
    /**
     * Runs on the producer's thread (or on the caller's when no thread can
     * be started): writes the whole output through on_demand_write, frees
     * what it holds, and returns. job is the context given here.
     */
    void (*run)(void* job, OnDemand* d);
    void* job;
    /**
     * Called on the reader's thread, with name, when a read meets the end
     * of the output because the output passed its bound; may end the
     * program. Optional.
     */
    void (*too_big)(const char* name);
    const char* name;   // copied
};

/**
 * Starts job's producer and returns a text-mode stream over its output of
 * at most bound bytes. Signals are blocked on the producer's thread. nullptr
 * (errno set) when no memory file can be made; job.run is not called then.
 */
Stream* on_demand_stream(ProducerJob job, size_t bound);

/**
 * From the producer: appends n bytes to the output, then waits while it
 * is a lead ahead of the reader. False when the producer should stop: the
 * stream was closed, the output would pass its bound (nothing is written),
 * or the write failed.
 */
bool on_demand_write(OnDemand* d, const void* p, size_t n);

/** From the producer: true once the stream is closed (the producer may stop at once). */
bool on_demand_closed(OnDemand* d);
