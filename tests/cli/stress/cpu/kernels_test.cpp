// The CPU load kernels against figures computed independently by kernel_reference.py (next to
// this file): plain Python double arithmetic with the C library's functions called through
// ctypes, doing each step's operations in the same order. Exact arithmetic is compared exactly;
// results of the transcendental functions are compared within a few ulps, since C libraries may
// pick differently rounded variants on other processors.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cli/stress/cpu/cpu_workers.h"

namespace calorimon {
namespace {

using kernel::Positions;

TEST(StressKernel, TableEntriesOfWorkerThree) {
    EXPECT_EQ(kernel::table_entry(0, 3), 0x1.89374bc6a7efap-9);  // 3 × 0.001
    EXPECT_EQ(kernel::table_entry(1, 3), 0x1.00cb295e9e1b0p+0);  // 1.0001 + 3 × 0.001
    EXPECT_EQ(kernel::table_entry(1'048'575, 3), 0x1.00067dc49ba5ep+20);

    const std::vector<double> table = kernel::make_table(3);
    ASSERT_EQ(table.size(), kernel::kTableSize);
    EXPECT_EQ(table[1], kernel::table_entry(1, 3));
    EXPECT_EQ(table.back(), kernel::table_entry(1'048'575, 3));
}

TEST(StressKernel, HashesAndPositions) {
    struct Case {
        std::uint64_t n;
        std::uint64_t hash;
        Positions positions;
    };
    const Case cases[] = {
        {0, 0x0, {0, 0, 0, 0, 0}},
        {1, 0x85dbbb0b702abdd3, {0xabdd3, 0xc0aaf, 0xb702, 0xcc1b1, 0x6c882}},
        {2, 0x239f4fd8d6148a2a, {0x48a2a, 0x58522, 0xd8d61, 0x31283, 0xa0f4c}},
        {12345, 0xe06bfc1a226a70e6, {0xa70e6, 0x89a9c, 0x1a226, 0xa3cc2, 0x30b82}},
        {199'999, 0x159fbc4751abad4e, {0xbad4e, 0x46aeb, 0x4751a, 0x8e005, 0x1839}},
        {1ULL << 40, 0xf9785a11fa9fe640, {0xfe640, 0xea7f9, 0x11fa9, 0xfc7a2, 0xe8e39}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const std::uint64_t k = kernel::step_hash(c.n);
        EXPECT_EQ(k, c.hash);
        const Positions p = kernel::step_positions(k);
        EXPECT_EQ(p.a, c.positions.a);
        EXPECT_EQ(p.b, c.positions.b);
        EXPECT_EQ(p.c, c.positions.c);
        EXPECT_EQ(p.d, c.positions.d);
        EXPECT_EQ(p.e, c.positions.e);
    }
    EXPECT_EQ(kernel::smoothing_start(kernel::step_hash(0)), 0U);
    EXPECT_EQ(kernel::smoothing_start(kernel::step_hash(1)), 0xab000U);
}

TEST(StressKernel, StepValues) {
    const kernel::StepValues first = kernel::step_values(0);
    EXPECT_EQ(first.r, 0.0);
    EXPECT_EQ(first.t, 0.0);

    struct Case {
        std::uint64_t n;
        double r;
        double t;
    };
    const Case cases[] = {
        {1, 0x1.1a4a1e80a27ffp-6, 0x1.ef6e81bdbd68ep-10},
        {12345, 0x1.f9578b22a8ccbp-3, 0x1.35a837023137ap-2},
        {199'999, 0x1.e5ae277171b24p-1, -0x1.76c491ef5499cp-2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const kernel::StepValues step = kernel::step_values(c.n);
        EXPECT_DOUBLE_EQ(step.r, c.r);
        EXPECT_DOUBLE_EQ(step.t, c.t);
    }
}

TEST(StressKernel, SmoothingReplacesSixteenEntriesFromTheRunsFirst256) {
    std::vector<double> table = kernel::make_table(0);
    kernel::smooth(table, 0x5000);
    EXPECT_EQ(table[0x5000], 0x1.064cdbb3f05d0p+8);
    EXPECT_EQ(table[0x5001], 0x1.06814ad15f83ap+8);
    EXPECT_EQ(table[0x500f], 0x1.095f5e6d73a0fp+8);
    // Entry 16 of the run took part in the sums but is not replaced.
    EXPECT_EQ(table[0x5010], 0x1.404832ca57a78p+14);
    EXPECT_EQ(table[0x4fff], kernel::table_entry(0x4fff, 0));
}

TEST(StressKernel, FirstBlockOfAFreshWorkerZero) {
    std::vector<double> table = kernel::make_table(0);
    const double sum = kernel::run_block(table, 0);
    EXPECT_NEAR(sum, 0x1.003563323c52cp+17, 1e-12 * 0x1.003563323c52cp+17);  // 131178.77497057

    double table_sum = 0.0;
    for (const double v : table) {
        table_sum += v;
    }
    EXPECT_NEAR(table_sum, 0x1.381a9c44a0c96p+39, 1e-9 * 0x1.381a9c44a0c96p+39);
    EXPECT_NEAR(table[0], 0x1.47ca9c6c75d50p+6, 1e-9 * 0x1.47ca9c6c75d50p+6);
}

TEST(StressKernel, FallbackFirstPass) {
    EXPECT_EQ(kernel::fallback_multiplier(0), 1.0);
    EXPECT_DOUBLE_EQ(kernel::fallback_multiplier(12345), 0x1.78d4721027d08p+0);

    // Two renormalised elements (0 and 65,536) and their neighbours.
    std::vector<double> a(kernel::kFallbackRenormEvery + 2, 1.0001);
    std::vector<double> b(kernel::kFallbackRenormEvery + 2, 0.9999);
    kernel::fallback_pass(a, b, 0);

    EXPECT_EQ(a[1], 2.0);  // fma(1.0001, 1.0, 0.9999) under one rounding
    EXPECT_EQ(a[0], 1.0);  // 2.0 brought back into [1, 2)
    EXPECT_EQ(a[kernel::kFallbackRenormEvery], 1.0);
    EXPECT_EQ(a[kernel::kFallbackRenormEvery + 1], 2.0);
    EXPECT_DOUBLE_EQ(b[1], 0x1.001a36e2e5fadp-1);
    EXPECT_DOUBLE_EQ(b[0], 0x1.800d1b7172fd6p+0);
}

}  // namespace
}  // namespace calorimon
