#pragma once
// A fixed set of lanes that work through runs together: the calling thread is
// lane 0, and lanes 1 .. lanes-1 are threads started at the first run and kept
// until the pool is destroyed. A run is a short list of stages. Each stage is
// a count of items that the lanes draw one at a time from a shared counter,
// and no lane starts on a stage before every item of the one before is done.
// Work split by items therefore gives the same results on any number of
// lanes, bit for bit, as long as an item's result does not depend on which
// lane did it (per-lane partial results must be merged by an exact rule,
// such as a minimum).
//
// A run waits for its items, not for its threads: a thread that wakes late,
// or not at all, leaves its items to the others, and the calling thread alone
// can finish any run. Waiting: while the pool is busy (setBusy(true), set by
// the inversion for one external iteration) a lane out of work waits busily
// for a few microseconds, long enough to catch the next stage or run of the
// same iteration, then sleeps; a pool that is not busy sleeps at once, so its
// threads take no core between iterations and after the last.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class LanePool
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t MaxStages = 4;

    // Item `item` of a stage, done on lane `lane`. It must not throw.
    using ItemBody = std::function<void(unsigned lane, size_t item)>;
    struct Stage {
        size_t items = 0; // below 2^32
        ItemBody body;
    };
    // Cells [begin, end) or edges [begin, end), done on lane `lane`. It must
    // not throw.
    using RangeBody = std::function<void(unsigned lane, size_t begin, size_t end)>;

    // At least one lane; no thread is started before the first run.
    explicit LanePool(unsigned lanes);
    ~LanePool();
    LanePool(const LanePool&) = delete;
    LanePool& operator=(const LanePool&) = delete;

    unsigned lanes() const { return laneCount; }

    // Runs the stages (at most MaxStages) in order and returns when every
    // item is done. `whileStarting`, when given, runs on the calling thread
    // after the other lanes have been called and before it takes items
    // itself.
    void run(const std::vector<Stage>& stages, const std::function<void()>& whileStarting = {});
    // One stage: body over consecutive ranges that together cover [0, count),
    // each of at least `grain` items (the last may be shorter).
    void forRanges(size_t count, size_t grain, const RangeBody& body);
    // A stage of ranges as forRanges splits them, to be run with others.
    Stage rangeStage(size_t count, size_t grain, const RangeBody& body) const;

    // While busy, lanes out of work wait busily a little before they sleep.
    // Returns whether the pool was busy before.
    bool setBusy(bool busy);

    // Timing of the last run, for the benchmarks: its start, and when the
    // calling thread saw every item of a stage done.
    Clock::time_point lastRunStart() const { return runStart; }
    Clock::time_point stageFinished(size_t stage) const { return stageSeen[stage]; }
    // Seconds spent starting the threads, added up over the pool's life.
    double threadStartSeconds() const { return startSeconds; }

private:
    // Every counter carries the number of its run in its upper 32 bits, so
    // that a thread still inside an earlier run finds out, from atomics alone,
    // that it is late and leaves: the calling thread never waits for threads.
    struct alignas(64) StageCounters {
        std::atomic<uint64_t> next{0};  // the next item to take
        std::atomic<uint64_t> limit{0}; // the item count
        const ItemBody* body = nullptr; // read only by a lane that took an item
        alignas(64) std::atomic<uint64_t> done{0};
    };

    void startThreads();
    void threadMain(unsigned lane);
    // Takes items of every stage of run `number` on `lane`; a thread leaves
    // once the last stage's items are taken, the calling thread when they
    // are done, and any lane as soon as the run is over.
    void work(unsigned lane, uint32_t number, size_t stageCount, bool caller);
    // Returns when ready() holds, or when the pool stops; with `spin` it
    // waits busily a little before it sleeps.
    template <typename Ready> void waitFor(Ready ready, bool spin);
    void wakeSleepers();

    const unsigned laneCount;
    std::vector<std::thread> threads;
    bool threadsStarted = false;
    double startSeconds = 0.0;

    std::array<StageCounters, MaxStages> stages;
    // The run number and its stage count; a thread joins when the number
    // changes.
    alignas(64) std::atomic<uint64_t> runInfo{0};
    uint32_t runNumber = 0;
    Clock::time_point runStart;
    std::array<Clock::time_point, MaxStages> stageSeen;

    std::atomic<bool> busy{false};
    std::atomic<bool> stopping{false};
    // Sleeping lanes wait on `wake`; everything that can end a wait
    // notifies it, under `mutex`, when `sleepers` is not 0.
    std::mutex mutex;
    std::condition_variable wake;
    std::atomic<unsigned> sleepers{0};
};
