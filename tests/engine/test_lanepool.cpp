// The lanes of the inversion: every item of a run is done once, on a lane of
// the pool, and no item of a stage starts before every item of the stage
// before is done; many runs in a row, the lanes busy or asleep between them.

#include "lanepool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

struct PoolCase {
    unsigned lanes;
    bool busy;
};

class LanePoolRuns : public ::testing::TestWithParam<PoolCase>
{
};

TEST_P(LanePoolRuns, EveryItemOnceAndEachStageAfterTheOneBefore)
{
    const PoolCase c = GetParam();
    LanePool pool(c.lanes);
    pool.setBusy(c.busy);
    for (int run = 0; run < 300; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // Item counts that change from run to run, 0 included.
        const size_t first = run % 37, second = 1 + run % 11;
        std::vector<std::atomic<int>> doneFirst(first), doneSecond(second);
        std::atomic<size_t> firstCount{0};
        std::vector<char> sawFirstComplete(second, 0);
        std::atomic<bool> laneInRange{true};
        std::vector<LanePool::Stage> stages(2);
        stages[0].items = first;
        stages[0].body = [&](unsigned lane, size_t item) {
            laneInRange = laneInRange && lane < c.lanes;
            ++doneFirst[item];
            ++firstCount;
        };
        stages[1].items = second;
        stages[1].body = [&](unsigned lane, size_t item) {
            laneInRange = laneInRange && lane < c.lanes;
            sawFirstComplete[item] = firstCount.load() == first;
            ++doneSecond[item];
        };
        pool.run(stages);
        for (size_t i = 0; i < first; ++i)
            ASSERT_EQ(doneFirst[i].load(), 1) << i;
        for (size_t i = 0; i < second; ++i) {
            ASSERT_EQ(doneSecond[i].load(), 1) << i;
            ASSERT_TRUE(sawFirstComplete[i]) << i;
        }
        ASSERT_TRUE(laneInRange);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LanePoolRuns,
                         ::testing::Values(PoolCase{1, false}, PoolCase{2, true},
                                           PoolCase{3, false}, PoolCase{3, true},
                                           PoolCase{8, false}, PoolCase{8, true}),
                         [](const ::testing::TestParamInfo<PoolCase>& param) {
                             return std::to_string(param.param.lanes) + "lanes" +
                                    (param.param.busy ? "Busy" : "Idle");
                         });

TEST(LanePool, RangesCoverEveryIndexOnceInRangesOfAtLeastTheGrain)
{
    struct RangeCase {
        unsigned lanes;
        size_t count, grain;
    };
    const RangeCase cases[] = {{1, 0, 1},    {3, 1, 16},      {3, 1000, 7},
                               {8, 1000, 7}, {3, 1000, 1000}, {8, 1001, 64}};
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.lanes) + " lanes, " + std::to_string(c.count) + " by " +
                     std::to_string(c.grain));
        LanePool pool(c.lanes);
        std::vector<std::atomic<int>> hits(c.count);
        std::atomic<int> shortRanges{0};
        pool.forRanges(c.count, c.grain, [&](unsigned, size_t begin, size_t end) {
            if (end - begin < c.grain && end != c.count)
                ++shortRanges;
            for (size_t i = begin; i < end; ++i)
                ++hits[i];
        });
        for (size_t i = 0; i < c.count; ++i)
            ASSERT_EQ(hits[i].load(), 1) << i;
        EXPECT_EQ(shortRanges.load(), 0);
    }
}

// The caller's own work during a run, and a throw from it: the run is
// finished first, so no lane is left with its items.
TEST(LanePool, WorkWhileStartingRunsOnTheCallerAndItsExceptionAfterTheRun)
{
    LanePool pool(4);
    std::atomic<int> items{0};
    std::vector<LanePool::Stage> stages(1);
    stages[0].items = 100;
    stages[0].body = [&](unsigned, size_t) { ++items; };
    bool called = false;
    pool.run(stages, [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(items.load(), 100);

    EXPECT_THROW(pool.run(stages, [] { throw std::runtime_error("log full"); }),
                 std::runtime_error);
    EXPECT_EQ(items.load(), 200);
    pool.run(stages);
    EXPECT_EQ(items.load(), 300);
}

TEST(LanePool, MoreStagesThanItTakesAreRefused)
{
    LanePool pool(2);
    std::vector<LanePool::Stage> stages(LanePool::MaxStages + 1);
    EXPECT_THROW(pool.run(stages), std::invalid_argument);
}

} // namespace
