/*
 * Checks how raw GPU names are reduced to the name results are grouped under. A known vendor
 * prefix, a trailing revision and outer spaces are dropped, while names that only resemble those
 * patterns must come through unchanged. A second test feeds results back in to show that the
 * reduction is stable.
 */
#include "server/domain/gpu_name.h"

#include <gtest/gtest.h>

namespace calorimon::server {
namespace {

TEST(GpuGroupName, GroupsOneCardUnderOneName) {
    // Removal must leave a model behind: "NVIDIA Corporation (rev a1)" loses its revision but
    // keeps the vendor, as nothing follows it, and a lone "(rev a1)" stays whole. The revision
    // "abcde" is too long, and "a-1" holds a hyphen.
    const struct {
        const char* raw;
        const char* grouped;
    } cases[] = {
        {"NVIDIA Corporation GA102 [GeForce RTX 3080] (rev a1)", "GA102 [GeForce RTX 3080]"},
        {"NVIDIA Corporation GA102 [GeForce RTX 3080]", "GA102 [GeForce RTX 3080]"},
        {"GA102 [GeForce RTX 3080] (rev a1)", "GA102 [GeForce RTX 3080]"},
        {"  GA102 [GeForce RTX 3080]  ", "GA102 [GeForce RTX 3080]"},
        {"Advanced Micro Devices, Inc. [AMD/ATI] Navi 21 [Radeon RX 6800 XT] (rev c1)",
         "Navi 21 [Radeon RX 6800 XT]"},
        {"Advanced Micro Devices, Inc. [AMD] Raphael (rev 01)", "Raphael"},
        {"Intel Corporation Alder Lake-P GT2 [Iris Xe Graphics] (rev 0c)",
         "Alder Lake-P GT2 [Iris Xe Graphics]"},
        {"Intel Corporation DG2 [Arc A770] (rev 08)", "DG2 [Arc A770]"},
        // only a whole vendor name followed by the model goes
        {"NVIDIA Corporation", "NVIDIA Corporation"},
        {"NVIDIA Corporation (rev a1)", "NVIDIA Corporation"},
        {"NVIDIA CorporationX GA102", "NVIDIA CorporationX GA102"},
        {"NVIDIA GeForce RTX 4090", "NVIDIA GeForce RTX 4090"},
        // only a short revision of letters and digits at the very end goes
        {"GA102 (rev a1) [GeForce]", "GA102 (rev a1) [GeForce]"},
        {"GA102 (rev abcde)", "GA102 (rev abcde)"},
        {"GA102 (rev )", "GA102 (rev )"},
        {"GA102 (rev a-1)", "GA102 (rev a-1)"},
        {"(rev a1)", "(rev a1)"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gpu_group_name(c.raw), c.grouped) << c.raw;
    }
}

TEST(GpuGroupName, GivesTheSameNameAgain) {
    for (const char* raw : {"NVIDIA Corporation TU106 [GeForce RTX 2060] (rev a1)",
                            "Advanced Micro Devices, Inc. [AMD/ATI] Ellesmere (rev e7)"}) {
        // Grouping a name that was already grouped must not move it to another group.
        const std::string once = gpu_group_name(raw);
        EXPECT_EQ(gpu_group_name(once), once);
    }
}

}  // namespace
}  // namespace calorimon::server
