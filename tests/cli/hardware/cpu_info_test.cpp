/*
 * Checks the functions that turn raw system text into the names and counts shown to a user: a
 * short CPU model from a brand string, the first brand and the physical cores from cpuinfo text,
 * and the system's name from release files. They work on strings alone, so the tests need no files
 * and no fixture. Input that holds no answer gives an empty value, zero or std::nullopt, depending
 * on the function.
 */
#include "cli/hardware/cpu_info.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace calorimon {
namespace {

struct BrandCase {
    std::string brand;
    std::string model;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrandCase. Without it a parameter would be printed as raw bytes.
void PrintTo(const BrandCase& c, std::ostream* os) {
    *os << '"' << c.brand << '"';
}

class CleanCpuModel : public ::testing::TestWithParam<BrandCase> {};

TEST_P(CleanCpuModel, GivesTheModel) {
    EXPECT_EQ(clean_cpu_model(GetParam().brand), GetParam().model) << GetParam().brand;
}

// Rows of a recognised family lose the generation prefix, the clock speed and the core-count
// suffix. The Pentium row shows what happens otherwise: only the marks and the surplus spaces go,
// while "CPU" and the clock speed stay.
INSTANTIATE_TEST_SUITE_P(
    Brands, CleanCpuModel,
    ::testing::Values(
        BrandCase{"Intel(R) Core(TM) i7-8700K CPU @ 3.70GHz", "Intel Core i7-8700K"},
        BrandCase{"12th Gen Intel(R) Core(TM) i7-12700H", "Intel Core i7-12700H"},
        BrandCase{"  12th Gen Intel(R) Core(TM) i7-12700H  \n", "Intel Core i7-12700H"},
        BrandCase{"Intel(R) Core(TM) Ultra 7 155H", "Intel Core Ultra 7 155H"},
        BrandCase{"Intel(R) Core(TM) Ultra 9 185H CPU @ 2.3GHz", "Intel Core Ultra 9 185H"},
        BrandCase{"Intel(R) Core(TM) Ultra 7", "Intel Core Ultra 7"},
        BrandCase{"Intel(R) Core(TM) i3-N305", "Intel Core i3-N305"},
        BrandCase{"Intel(R) Core(TM) i5-8250U, 1.6GHz", "Intel Core i5-8250U"},
        BrandCase{"Intel(R) Core(TM) i7-8 CPU @ 1.00GHz", "Intel Core i7-8"},
        BrandCase{"AMD Ryzen 7 5800X 8-Core Processor", "AMD Ryzen 7 5800X"},
        BrandCase{"AMD RYZEN 9 7950X", "AMD Ryzen 9 7950X"},
        BrandCase{"AMD Ryzen 5", "AMD Ryzen 5"},
        BrandCase{"AMD Ryzen Threadripper 3970X 32-Core Processor", "AMD Ryzen Threadripper 3970X"},
        BrandCase{"AMD Ryzen Threadripper", "AMD Ryzen Threadripper"},
        BrandCase{"AMD EPYC 7763 64-Core Processor", "AMD EPYC 7763"},
        BrandCase{"Intel(R) Xeon(R) Gold 6338 CPU @ 2.00GHz", "Intel Xeon Gold 6338"},
        BrandCase{"Intel(R) Pentium(R) CPU  G4560  @ 3.50GHz", "Intel Pentium CPU G4560 @ 3.50GHz"},
        BrandCase{"Genuine(tm) Chip", "Genuine Chip"},
        BrandCase{"-Core Processor", "-Core Processor"}, BrandCase{"   ", ""}, BrandCase{"", ""}));

constexpr const char* kTwoPackages =
    "processor\t: 0\nmodel name\t: AMD EPYC 7763 64-Core Processor\nphysical id\t: 0\n"
    "cpu cores\t: 8\n\n"
    "processor\t: 1\nmodel name\t: AMD EPYC 7763 64-Core Processor\nphysical id\t: 1\n"
    "cpu cores\t: 8\n";

TEST(FirstCpuBrand, IsTheFirstProcessorsModelName) {
    EXPECT_EQ(first_cpu_brand(kTwoPackages), "AMD EPYC 7763 64-Core Processor");
    // The value runs from the first colon to the end of the line, so later colons belong to it.
    // physical_core_count differs here: its values end at a second colon.
    EXPECT_EQ(first_cpu_brand("processor : 0\nmodel name : A: B\nprocessor : 1\nmodel name : C\n"),
              "A: B");
}

TEST(FirstCpuBrand, IsAbsentWithoutAModelNameOrWithoutProcessors) {
    EXPECT_EQ(first_cpu_brand("processor : 0\nBogoMIPS : 50.00\n"), std::nullopt);
    EXPECT_EQ(first_cpu_brand("processor : 0\nmodel name :  \n"), std::nullopt);
    EXPECT_EQ(first_cpu_brand("model name : X\n"), std::nullopt);
    EXPECT_EQ(first_cpu_brand(""), std::nullopt);
}

// per_cpu must end with a newline of its own; the one added here then makes the blank line between
// processors.
std::string logical_cpus(int count, const std::string& per_cpu) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "processor\t: " + std::to_string(i) + "\n" + per_cpu + "\n";
    }
    return text;
}

TEST(PhysicalCoreCount, PairsPackagesWithTheirCoreCounts) {
    // All sixteen logical CPUs name package 0, so its 8 cores count once rather than sixteen
    // times.
    EXPECT_EQ(physical_core_count(logical_cpus(16, "physical id\t: 0\ncpu cores\t: 8\n")), 8U);
    EXPECT_EQ(physical_core_count(kTwoPackages), 16U);
    EXPECT_EQ(physical_core_count(logical_cpus(4, "model name\t: X\n")), 0U);
    EXPECT_EQ(physical_core_count(""), 0U);
}

TEST(PhysicalCoreCount, StopsAtAValueThatIsNotANumber) {
    const std::string text =
        "physical id : 0\ncpu cores : 4\nphysical id : x\ncpu cores : 4\n"
        "physical id : 1\ncpu cores : 4\n";
    // Package 0 has given 4 cores when the id "x" ends the scan, so the 4 cores of package 1 are
    // not added.
    EXPECT_EQ(physical_core_count(text), 4U);
    EXPECT_EQ(physical_core_count("physical id : 0\ncpu cores : -4\n"), 0U);
}

TEST(PhysicalCoreCount, ValueEndsAtASecondColonAndSumsSaturate) {
    EXPECT_EQ(physical_core_count("physical id : 0\ncpu cores : 6 : extra\n"), 6U);
    const std::string huge =
        "physical id : 0\ncpu cores : 18446744073709551615\n"
        "physical id : 1\ncpu cores : 5\n";
    // The sum stays at the largest 64-bit value; wrapping round would give 4.
    EXPECT_EQ(physical_core_count(huge), 18446744073709551615U);
}

TEST(OsText, ReadsOsReleaseThenLsbRelease) {
    const std::string os_release =
        "PRETTY_NAME=\"Ubuntu 24.04 LTS\"\nNAME=\"Ubuntu\"\nVERSION_ID=\"24.04\"\n";
    EXPECT_EQ(os_text(os_release, std::nullopt), "Ubuntu 24.04");
    const std::string lsb = "DISTRIB_ID=Debian\nDISTRIB_RELEASE=12\n";
    EXPECT_EQ(os_text(std::nullopt, lsb), "Debian 12");
    // Name and version are looked up separately: the name comes from the first file, without its
    // carriage return, and the missing version from the second.
    EXPECT_EQ(os_text("NAME=Arch Linux\r\n", lsb), "Arch Linux 12");
    EXPECT_EQ(os_text(std::nullopt, std::nullopt), " ");
    EXPECT_EQ(os_text("ID=x\n", "junk"), " ");
}

TEST(ReleaseValue, TakesTheFirstLineStartingWithTheKey) {
    // The indented line does not match, because the key must start the line. Double quotes are
    // removed wherever they stand, single quotes are kept.
    EXPECT_EQ(release_value(" NAME=x\nNAME='a \"b\"'\nNAME=c", "NAME="), "'a b'");
    EXPECT_EQ(release_value("NAME=", "NAME="), "");
    EXPECT_EQ(release_value("XNAME=a", "NAME="), std::nullopt);
}

}  // namespace
}  // namespace calorimon
