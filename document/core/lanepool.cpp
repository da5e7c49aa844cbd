#include "lanepool.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <system_error>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace
{

// How long a lane waits busily before it sleeps: longer than the serial steps
// between the stages and runs of one iteration, far shorter than a search,
// so that a lane waiting for the slowest search does not keep a core from
// a lane that is still searching on a loaded machine.
constexpr auto spinTime = std::chrono::microseconds(50);

inline void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

} // namespace

LanePool::LanePool(unsigned lanes) : laneCount(std::max(1u, lanes)) {}

LanePool::~LanePool()
{
    stopping.store(true);
    {
        // A lane between its last look at `stopping` and its wait sees it now.
        const std::lock_guard<std::mutex> lock(mutex);
    }
    wake.notify_all();
    for (std::thread& t : threads)
        t.join();
}

void LanePool::startThreads()
{
    const Clock::time_point start = Clock::now();
    // A thread that cannot be started leaves its items to the others.
    try {
        threads.reserve(laneCount - 1);
        for (unsigned lane = 1; lane < laneCount; ++lane)
            threads.emplace_back(&LanePool::threadMain, this, lane);
    } catch (const std::system_error&) {
    }
    startSeconds += std::chrono::duration<double>(Clock::now() - start).count();
}

bool LanePool::setBusy(bool value)
{
    return busy.exchange(value, std::memory_order_relaxed);
}

template <typename Ready> void LanePool::waitFor(Ready ready, bool spin)
{
    if (spin) {
        const Clock::time_point until = Clock::now() + spinTime;
        for (unsigned k = 1;; ++k) {
            if (ready() || stopping.load(std::memory_order_relaxed))
                return;
            relax();
            if (k % 32 == 0 && Clock::now() > until)
                break;
        }
    }
    std::unique_lock<std::mutex> lock(mutex);
    sleepers.fetch_add(1);
    wake.wait(lock, [&] { return ready() || stopping.load(); });
    sleepers.fetch_sub(1);
}

void LanePool::wakeSleepers()
{
    // Whoever changed what a sleeper waits for did so before looking here; a
    // sleeper counts itself before it looks at what it waits for. So one of
    // the two sees the other.
    if (sleepers.load() == 0)
        return;
    {
        const std::lock_guard<std::mutex> lock(mutex);
    }
    wake.notify_all();
}

void LanePool::threadMain(unsigned lane)
{
    uint32_t seen = 0;
    for (;;) {
        uint64_t info = 0;
        waitFor(
            [&] {
                info = runInfo.load();
                return uint32_t(info >> 32) != seen;
            },
            busy.load(std::memory_order_relaxed));
        if (stopping.load())
            return;
        seen = uint32_t(info >> 32);
        work(lane, seen, uint32_t(info), false);
    }
}

void LanePool::work(unsigned lane, uint32_t number, size_t stageCount, bool caller)
{
    const uint64_t tag = uint64_t(number) << 32;
    for (size_t s = 0; s < stageCount; ++s) {
        StageCounters& stage = stages[s];
        const uint64_t limit = stage.limit.load(std::memory_order_acquire);
        if ((limit & ~uint64_t(0xFFFFFFFF)) != tag)
            return; // a later run has begun
        const uint64_t complete = limit;
        for (;;) {
            uint64_t item = stage.next.load(std::memory_order_relaxed);
            bool taken = false;
            while ((item & ~uint64_t(0xFFFFFFFF)) == tag && item < limit) {
                if (stage.next.compare_exchange_weak(item, item + 1, std::memory_order_relaxed)) {
                    taken = true;
                    break;
                }
            }
            if (!taken)
                break;
            (*stage.body)(lane, size_t(uint32_t(item)));
            if (stage.done.fetch_add(1) + 1 == complete)
                wakeSleepers();
        }
        if (s + 1 == stageCount && !caller)
            return;
        // The calling thread waits for its own run: it spins, as briefly,
        // even when the pool is not busy.
        const auto over = [&] {
            const uint64_t done = stage.done.load();
            return done == complete || (done & ~uint64_t(0xFFFFFFFF)) != tag;
        };
        if (!over())
            waitFor(over, caller || busy.load(std::memory_order_relaxed));
        if (caller)
            stageSeen[s] = Clock::now();
        else if ((stage.done.load() & ~uint64_t(0xFFFFFFFF)) != tag)
            return;
    }
}

void LanePool::run(const std::vector<Stage>& list, const std::function<void()>& whileStarting)
{
    if (list.size() > MaxStages)
        throw std::invalid_argument("LanePool::run: too many stages");
    if (laneCount > 1 && !threadsStarted) {
        threadsStarted = true;
        startThreads();
    }
    // Every item of the last run is done: no lane reads these but through
    // the tagged counters, which tell a late one that its run is over.
    const uint64_t tag = uint64_t(++runNumber) << 32;
    for (size_t s = 0; s < list.size(); ++s) {
        StageCounters& stage = stages[s];
        stage.body = &list[s].body;
        stage.next.store(tag, std::memory_order_relaxed);
        stage.done.store(tag, std::memory_order_relaxed);
        stage.limit.store(tag | uint32_t(list[s].items), std::memory_order_release);
    }
    runStart = Clock::now();
    runInfo.store(tag | list.size());
    wakeSleepers();
    std::exception_ptr error;
    if (whileStarting) {
        try {
            whileStarting();
        } catch (...) {
            error = std::current_exception();
        }
    }
    work(0, runNumber, list.size(), true);
    if (error)
        std::rethrow_exception(error);
}

LanePool::Stage LanePool::rangeStage(size_t count, size_t grain, const RangeBody& body) const
{
    // A few ranges a lane, so that a lane that starts late still finds work.
    const size_t perLane = (count + 4 * size_t(laneCount) - 1) / (4 * size_t(laneCount));
    const size_t size = std::max<size_t>({1, grain, perLane});
    Stage stage;
    stage.items = (count + size - 1) / size;
    stage.body = [body, size, count](unsigned lane, size_t item) {
        body(lane, item * size, std::min(count, (item + 1) * size));
    };
    return stage;
}

void LanePool::forRanges(size_t count, size_t grain, const RangeBody& body)
{
    run({rangeStage(count, grain, body)});
}
