/*
 * Checks how a run gets its session id, which is "cli-" and sixteen hex digits. The preferred
 * source is a random 32-byte key, kept as hex text in the user's state folder and hashed. When no
 * key can be read or made, the id is a hash of host name and CPU model instead, and the keyed flag
 * tells the two apart. The hashes and the key path are tested alone first, then machine_session as
 * a whole on a temporary root folder with a substitute environment and random source.
 */
#include "cli/app/session.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <map>

#include "cli/app/session_key.h"
#include "support/fixed_random.h"
#include "support/fixture.h"
#include "support/map_environment.h"

namespace calorimon {
namespace {

using Vars = std::map<std::string, std::string>;

TEST(SessionId, Djb2OfHostAndCpuModel) {
    // The hash starts at 5381 and takes h * 33 + c for each character of "abc:", ending at
    // 6385036837, or 0x17c93ee25. That is more than 32 bits hold, so a narrower type would change
    // the id. A missing CPU model counts the same as an empty one.
    EXPECT_EQ(compute_session_id("abc", std::nullopt), "cli-000000017c93ee25");
    EXPECT_EQ(compute_session_id("abc", std::string()), "cli-000000017c93ee25");
    // An empty key part still hashes the separator: 5381 * 33 + ':'.
    EXPECT_EQ(compute_session_id("", std::nullopt), "cli-000000000002b5df");
}

TEST(SessionId, StableAndSensitiveToBothParts) {
    const std::string id = compute_session_id("desk", std::string("AMD Ryzen 7 5800X"));
    EXPECT_EQ(id, compute_session_id("desk", std::string("AMD Ryzen 7 5800X")));
    EXPECT_NE(id, compute_session_id("desk2", std::string("AMD Ryzen 7 5800X")));
    EXPECT_NE(id, compute_session_id("desk", std::string("AMD Ryzen 7 5800X3D")));
    EXPECT_EQ(id.size(), 20U);
    // The search starts at 4 to skip the prefix, whose "l" and "i" are not hex digits.
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef", 4), std::string::npos);
}

TEST(SessionId, LongKeysWrapAround) {
    // 401 characters with the separator, each multiplying the hash by 33, go far beyond 64 bits.
    // The value must wrap as unsigned and still print as sixteen digits.
    const std::string id = compute_session_id(std::string(200, 'x'), std::string(200, 'y'));
    EXPECT_EQ(id.size(), 20U);
}

TEST(KeyedSessionId, IsTheFnvHashOfTheKeyInTheSameForm) {
    // The count constructor is needed because a literal would end at its first NUL byte. Both ids
    // return in the machine_session tests, where they show which key was used.
    EXPECT_EQ(keyed_session_id(std::string(32, '\0')), "cli-0c8210784d8af5a5");
    EXPECT_EQ(keyed_session_id(std::string(32, '\x01')), "cli-38df9853f4efb1c5");
}

TEST(SessionKeyPath, FollowsTheStateFolderConvention) {
    // XDG_STATE_HOME counts only as an absolute path; when relative or empty it is passed over for
    // HOME. HOME must be absolute too, or there is no path at all.
    const struct {
        std::map<std::string, std::string> vars;
        std::optional<std::string> path;
    } cases[] = {
        {{{"XDG_STATE_HOME", "/s"}, {"HOME", "/h"}}, "/s/calorimon/session-key"},
        {{{"XDG_STATE_HOME", "relative"}, {"HOME", "/h"}}, "/h/.local/state/calorimon/session-key"},
        {{{"XDG_STATE_HOME", ""}, {"HOME", "/h"}}, "/h/.local/state/calorimon/session-key"},
        {{{"HOME", "/h"}}, "/h/.local/state/calorimon/session-key"},
        {{{"HOME", "h"}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(session_key_path(MapEnvironment(c.vars)), c.path);
    }
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

unsigned mode_of(const std::string& real) {
    struct stat st {};
    // EXPECT is used because ASSERT cannot return from a function that gives a value. If stat
    // fails, the zeroed struct yields mode 0, which fails the caller's check as well.
    EXPECT_EQ(::stat(real.c_str(), &st), 0) << real;
    // The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky.
    return st.st_mode & 07777;
}

TEST(MachineSession, MakesTheKeyOnceAndUsesItAfterwards) {
    const testing::TempDir root;
    const Filesystem fs(root.path());
    const MapEnvironment env(Vars{{"HOME", "/home/u"}});
    // The single byte fills the whole key, as the 32 repeats of "01" in the stored file show.
    FixedRandom first(std::string(1, '\x01'));

    const Session made = machine_session(fs, env, first, "abc", std::nullopt);
    EXPECT_EQ(made.id, "cli-38df9853f4efb1c5");
    EXPECT_TRUE(made.keyed);
    const std::string folder = root.path() + "/home/u/.local/state/calorimon";
    EXPECT_EQ(fs.read("/home/u/.local/state/calorimon/session-key"), repeated("01", 32) + "\n");
    EXPECT_EQ(mode_of(folder + "/session-key"), 0600u);
    EXPECT_EQ(mode_of(folder), 0700u);
    // The temporary root starts empty, so the parent folders are created on the way and must be
    // private too.
    EXPECT_EQ(mode_of(root.path() + "/home/u/.local"), 0700u);

    // Random byte, host and CPU model all differ from the first run, so an equal id can come only
    // from the stored key. Zero requests show that no new key was even drawn.
    FixedRandom second(std::string(1, '\x02'));
    const Session again = machine_session(fs, env, second, "other", std::string("cpu"));
    EXPECT_EQ(again.id, made.id);
    EXPECT_TRUE(again.keyed);
    EXPECT_EQ(second.requests, 0);
}

TEST(MachineSession, FallsBackToHostAndCpuWhenNoKeyCanBeHad) {
    using Prepare = std::function<void(const testing::TempDir&)>;
    const Prepare nothing = [](const testing::TempDir&) {};
    const Vars state = {{"XDG_STATE_HOME", "/s"}};
    // Each reason is a prefix of the expected message. The row that links the state folder to
    // /proc/self stops before the system's error text, so whichever error the refused folder
    // creation gives is accepted.
    const struct {
        const char* name;
        Prepare prepare;
        Vars vars;
        bool random_works;
        std::string reason;
    } cases[] = {
        {"no state folder", nothing, {}, true, "no state folder"},
        {"state folder blocked by a file",
         [](const testing::TempDir& root) { root.write("s", "x"); }, state, true,
         "cannot create /s/calorimon: Not a directory"},
        {"state folder on a read-only file system",
         [](const testing::TempDir& root) { root.symlink("/proc/self", "s"); }, state, true,
         "cannot create /s/calorimon: "},
        {"key file unreadable",
         [](const testing::TempDir& root) {
             root.mkdir("s/calorimon");
             // Reading this file from its start fails with an input/output error, because nothing
             // is mapped at address 0. That holds for root as well, whom permission bits would not
             // stop.
             root.symlink("/proc/self/mem", "s/calorimon/session-key");
         },
         state, true, "cannot read /s/calorimon/session-key: Input/output error"},
        {"key path is a folder",
         [](const testing::TempDir& root) { root.mkdir("s/calorimon/session-key"); }, state, true,
         "/s/calorimon/session-key is not a regular file"},
        {"key file holds no key",
         [](const testing::TempDir& root) { root.write("s/calorimon/session-key", "abc\n"); },
         state, true, "/s/calorimon/session-key does not hold a session key"},
        {"no random bytes", nothing, state, false, "no random bytes"},
    };
    for (const auto& c : cases) {
        const testing::TempDir root;
        c.prepare(root);
        const Filesystem fs(root.path());
        const MapEnvironment env(c.vars);
        FixedRandom random(c.random_works ? std::optional<std::string>("k") : std::nullopt);
        const auto key = machine_session_key(fs, env, random);
        // The assertion must come before std::get, which throws if the variant holds a key
        // instead.
        ASSERT_TRUE(std::holds_alternative<KeyFailure>(key)) << c.name;
        EXPECT_EQ(std::get<KeyFailure>(key).reason.rfind(c.reason, 0), 0u)
            << c.name << ": " << std::get<KeyFailure>(key).reason;
        // The same setup then goes through the full call, which must turn the failure into the
        // host and CPU id and not pass it on.
        const Session session = machine_session(fs, env, random, "abc", std::string("cpu"));
        EXPECT_EQ(session.id, compute_session_id("abc", std::string("cpu"))) << c.name;
        EXPECT_FALSE(session.keyed) << c.name;
    }
}

TEST(MachineSession, LeavesAFileThatHoldsNoKeyAsItWas) {
    const testing::TempDir root;
    root.write("s/calorimon/session-key", "not a key\n", 0644);
    const Filesystem fs(root.path());
    FixedRandom random(std::string("k"));
    machine_session(fs, MapEnvironment(Vars{{"XDG_STATE_HOME", "/s"}}), random, "abc",
                    std::nullopt);
    EXPECT_EQ(fs.read("/s/calorimon/session-key"), "not a key\n");
    // The unusable file is noticed before any random bytes are drawn, and it is not replaced.
    EXPECT_EQ(random.requests, 0);
}

TEST(MachineSession, NoRandomBytesLeavesNoFile) {
    const testing::TempDir root;
    const Filesystem fs(root.path());
    FixedRandom random(std::nullopt);
    machine_session(fs, MapEnvironment(Vars{{"XDG_STATE_HOME", "/s"}}), random, "abc",
                    std::nullopt);
    // A file left without a key would keep later runs from storing one, since such a file is never
    // overwritten.
    EXPECT_FALSE(fs.exists("/s/calorimon/session-key"));
}

// Stores a key of zeros in the file as another run would, just before giving its own bytes.
class RacingRandom final : public RandomSource {
  public:
    explicit RacingRandom(const testing::TempDir& root) : root_(root) {}
    std::optional<std::string> bytes(std::size_t count) override {
        // Writing inside this call places the other run's key after the first look for a file and
        // before this run stores its own.
        root_.write("s/calorimon/session-key", repeated("00", 32) + "\n", 0600);
        return std::string(count, '\x01');
    }

  private:
    // Held by reference, so the folder must outlive this object; the test declares it first.
    const testing::TempDir& root_;
};

TEST(MachineSession, TakesTheKeyOfARunThatStoredOneFirst) {
    const testing::TempDir root;
    const Filesystem fs(root.path());
    RacingRandom random(root);
    const Session session = machine_session(fs, MapEnvironment(Vars{{"XDG_STATE_HOME", "/s"}}),
                                            random, "abc", std::nullopt);
    // This is the id of the stored key. Had the run kept its own bytes of 01, the id would be
    // cli-38df9853f4efb1c5.
    EXPECT_EQ(session.id, "cli-0c8210784d8af5a5");
    EXPECT_TRUE(session.keyed);
    EXPECT_EQ(fs.read("/s/calorimon/session-key"), repeated("00", 32) + "\n");
}

TEST(MachineSession, ReadsAKeyStoredByAnotherRun) {
    const testing::TempDir root;
    // The text has no newline at the end, unlike a file written by machine_session, and must be
    // accepted all the same.
    root.write("s/calorimon/session-key", repeated("00", 32), 0600);
    const Filesystem fs(root.path());
    FixedRandom random(std::string("k"));
    const Session session = machine_session(fs, MapEnvironment(Vars{{"XDG_STATE_HOME", "/s"}}),
                                            random, "abc", std::nullopt);
    EXPECT_EQ(session.id, "cli-0c8210784d8af5a5");
    EXPECT_TRUE(session.keyed);
}

}  // namespace
}  // namespace calorimon
