/*
 * Writes the open-data export, opens it for serving and describes it in a readme. write_export()
 * takes rows from the store through gzip into a partial file, hashing the packed bytes on the way,
 * then renames a digest file and the export into place. open_export() accepts the export only when
 * inode and size match those in the digest file, which is how a reader notices a replacement under
 * way without sharing a lock with the writer. The remaining functions work out when the next
 * export is due and put that schedule into words.
 */
#include "server/api/open_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "common/protocol/paths.h"
#include "common/util/sha256.h"
#include "common/util/utc_time.h"
#include "server/api/result_json.h"
#include "server/http/gzip_stream.h"

namespace calorimon::server {
namespace {

// How often open_export looks again when the file and its digest disagree (a new export is
// being renamed into place).
constexpr int OPEN_TRIES = 5;
// Five tries have four pauses between them, so a lasting mismatch holds the caller for about 80 ms
// before open_export() gives up.
constexpr useconds_t OPEN_RETRY_US = 20'000;

// Reads errno when called, so call it right after the failing step, or put a saved value back
// first as write_rows() does.
std::string errno_text(const std::string& doing) {
    return doing + ": " + std::strerror(errno);
}

// Writes all the bytes; false (errno set) when the file refused some.
bool write_all(int fd, std::string_view bytes) {
    // A write may take just part of the bytes, so the view shrinks by what was taken and the loop
    // goes on with the rest. An interrupted call is repeated with nothing removed.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Returns the folder of a file, "." when it names none.
std::string folder_of(const std::string& file) {
    const auto slash = file.rfind('/');
    // "results.gz" gives ".", "/results.gz" gives "/" and "/data/results.gz" gives "/data". The
    // root needs its own case because cutting at position 0 would leave an empty name.
    return slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
}

// Writes `bytes` to a new file at `path`, synced; the failure's text, if any.
std::optional<std::string> write_synced(const std::string& path, std::string_view bytes) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.open()) {
        return errno_text("cannot create " + path);
    }
    if (!write_all(fd.get(), bytes) || ::fsync(fd.get()) != 0) {
        return errno_text("cannot write " + path);
    }
    return std::nullopt;
}

// The compressed file being written, with its digest and size so far.
struct Partial {
    Fd fd;
    Sha256 digest;
    std::uint64_t bytes = 0;
    // Kept here because the walk and the gzip stream still run code between the failed write and
    // the error text, which could change errno.
    int write_errno = 0;

    // Receives the output of gzip, so digest and size describe the compressed file as stored, not
    // the JSON lines. Returning false tells the gzip stream that the write failed.
    bool take(std::string_view packed) {
        digest.update(packed);
        bytes += packed.size();
        if (!write_all(fd.get(), packed)) {
            write_errno = errno;
            return false;
        }
        return true;
    }
};

// Streams the walk's rows through gzip into the partial file.
ExportOutcome write_rows(ExportWalk& walk, Partial& partial, const std::string& path,
                         const std::function<bool()>& go_on) {
    // The stream holds a reference to `partial`, which therefore has to outlive it.
    GzipStream gzip([&partial](std::string_view packed) { return partial.take(packed); });
    bool stopped = false;
    std::string line;
    // Returning false ends the walk. That happens for two reasons, a stop asked for by go_on and a
    // failed write, and `stopped` tells them apart afterwards.
    auto walked = walk.each([&](const ExportedResult& row) {
        if (go_on && !go_on()) {
            stopped = true;
            return false;
        }
        line = exported_json(row);
        line += '\n';
        return gzip.write(line);
    });
    if (auto* problem = std::get_if<StoreFailure>(&walked)) {
        return ExportFailure{"store: " + problem->message};
    }
    if (stopped) {
        return ExportStopped{};
    }
    // finish() has to come before partial.bytes is read and before the caller closes the digest,
    // since gzip still holds back data and its trailer until then.
    if (std::get<Walked>(walked).stopped || !gzip.finish()) {
        errno = partial.write_errno;
        return ExportFailure{errno_text("cannot write " + path)};
    }
    // The digest is left empty here; write_export() fills it in once the hash is finished.
    return ExportWritten{std::get<Walked>(walked).rows, partial.bytes, {}};
}

// Syncs the partial file, keeps its digest beside `file` and renames it over `file`.
std::optional<std::string> put_in_place(Partial& partial, const std::string& path,
                                        const std::string& file, const std::string& digest) {
    struct stat written {};
    // The data is synced before any rename, so that a power cut cannot leave the final name
    // pointing at contents that had not reached the disk. The inode read here stays true
    // afterwards, because a rename keeps it.
    if (::fsync(partial.fd.get()) != 0 || ::fstat(partial.fd.get(), &written) != 0) {
        return errno_text("cannot sync " + path);
    }
    partial.fd.reset(-1);
    // The digest names the file it belongs to, so a reader that opened the file before the
    // rename below never takes the new digest for the old file.
    std::ostringstream kept;
    // One line of digest, inode and size parted by spaces, the order in which read_kept_digest()
    // parses them.
    kept << digest << ' ' << static_cast<unsigned long long>(written.st_ino) << ' '
         << static_cast<unsigned long long>(written.st_size) << '\n';
    const std::string digest_path = digest_file(file);
    const std::string digest_partial = digest_path + ".partial-" + std::to_string(::getpid());
    if (auto problem = write_synced(digest_partial, kept.str())) {
        ::unlink(digest_partial.c_str());
        return problem;
    }
    // The digest goes first. Until the second rename the old export stands beside the new digest,
    // and open_export() sees the differing inode and tries again.
    if (::rename(digest_partial.c_str(), digest_path.c_str()) != 0) {
        ::unlink(digest_partial.c_str());
        return errno_text("cannot rename " + digest_partial);
    }
    if (::rename(path.c_str(), file.c_str()) != 0) {
        return errno_text("cannot rename " + path);
    }
    // Renames change the folder, not the file, so the folder needs its own sync for the new names
    // to last through a power cut.
    Fd folder(::open(folder_of(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.open() || ::fsync(folder.get()) != 0) {
        return errno_text("cannot sync the folder of " + file);
    }
    return std::nullopt;
}

// What the digest file says: the digest, and the inode and size of the file it was taken of.
struct KeptDigest {
    std::string digest;
    unsigned long long inode = 0;
    unsigned long long size = 0;
};

// A digest file that is missing, empty or malformed gives nothing, which open_export() treats like
// a mismatch and retries.
std::optional<KeptDigest> read_kept_digest(const std::string& file) {
    Fd fd(::open(digest_file(file).c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.open()) {
        return std::nullopt;
    }
    // Room enough for the line: 64 digest characters, two numbers of up to 20 digits each, two
    // spaces and a newline make 107.
    char text[256];
    const ssize_t got = ::read(fd.get(), text, sizeof text - 1);
    if (got <= 0) {
        return std::nullopt;
    }
    std::istringstream in(std::string(text, static_cast<std::size_t>(got)));
    KeptDigest kept;
    if (!(in >> kept.digest >> kept.inode >> kept.size) || kept.digest.size() != 64) {
        return std::nullopt;
    }
    return kept;
}

// Removes what exports that ended without finishing (a crash, a power cut) left beside `file`:
// its partial files and those of its digest. Called under the export lock, so none is being
// written.
void remove_leftovers(const std::string& file) {
    const std::filesystem::path path(file);
    // Two prefixes are needed because the digest's partial name has ".sha256" before ".partial-",
    // so the export's own prefix does not match it.
    const std::string names[] = {
        path.filename().string() + ".partial-",
        std::filesystem::path(digest_file(file)).filename().string() + ".partial-"};
    std::error_code ec;
    std::filesystem::directory_iterator entries(folder_of(file), ec);
    for (; !ec && entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
        const std::string name = entries->path().filename().string();
        for (const std::string& prefix : names) {
            // The name must be the prefix followed by digits alone, as a process id gives.
            // "results.ndjson.gz.partial-123" is removed, while "results.ndjson.gz.partial-old"
            // stays.
            if (name.rfind(prefix, 0) == 0 && name.size() > prefix.size() &&
                name.find_first_not_of("0123456789", prefix.size()) == std::string::npos) {
                // A separate error code, so that one file that cannot be removed does not end the
                // loop, which stops on `ec`.
                std::error_code removed;
                std::filesystem::remove(entries->path(), removed);
            }
        }
    }
}

}  // namespace

// The writer, the reader and the clean-up all get the name from here, so they agree on it.
std::string digest_file(const std::string& file) {
    return file + ".sha256";
}

ExportOutcome write_export(Store& store, const std::string& file,
                           const std::function<bool()>& go_on) {
    // Begins the export in the store before any file is touched, so a busy store or a failing one
    // leaves the folder as it was.
    auto begun = store.begin_export();
    if (std::holds_alternative<ExportBusy>(begun)) {
        return ExportBusy{};
    }
    if (auto* problem = std::get_if<StoreFailure>(&begun)) {
        return ExportFailure{"store: " + problem->message};
    }
    auto walk = std::move(std::get<std::unique_ptr<ExportWalk>>(begun));
    // Has to run before the partial file is created, since that file's name matches the pattern
    // removed here.
    remove_leftovers(file);
    const std::string path = file + ".partial-" + std::to_string(::getpid());
    Partial partial;
    partial.fd.reset(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!partial.fd.open()) {
        return ExportFailure{errno_text("cannot create " + path)};
    }
    ExportOutcome outcome = write_rows(*walk, partial, path, go_on);
    if (auto* written = std::get_if<ExportWritten>(&outcome)) {
        // Taken after write_rows() has finished the gzip stream, so the hash covers the trailer
        // too.
        written->digest = hex_digest(partial.digest.finish());
        if (auto problem = put_in_place(partial, path, file, written->digest)) {
            outcome = ExportFailure{*problem};
        }
    }
    // Whatever went wrong or stopped the export, the partial file goes; after success its name no
    // longer exists, as it was renamed.
    if (!std::holds_alternative<ExportWritten>(outcome)) {
        ::unlink(path.c_str());
    }
    return outcome;
}

std::variant<OpenExport, NoExport, ExportFailure> open_export(const std::string& file) {
    for (int attempt = 0; attempt < OPEN_TRIES; ++attempt) {
        if (attempt > 0) {
            ::usleep(OPEN_RETRY_US);
        }
        // The export is opened before its digest is read. The descriptor stays on that one file
        // even if a new export is renamed over the name, so the checks below and the later reading
        // concern the same bytes.
        auto fd = std::make_shared<Fd>(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
        if (!fd->open()) {
            if (errno == ENOENT) {
                return NoExport{};
            }
            return ExportFailure{errno_text("cannot open " + file)};
        }
        struct stat opened {};
        if (::fstat(fd->get(), &opened) != 0) {
            return ExportFailure{errno_text("cannot read " + file)};
        }
        const auto kept = read_kept_digest(file);
        if (kept && kept->inode == static_cast<unsigned long long>(opened.st_ino) &&
            kept->size == static_cast<unsigned long long>(opened.st_size)) {
            // HTTP wants an entity tag in double quotes, so they are made part of the value.
            return OpenExport{std::move(fd), static_cast<std::uint64_t>(opened.st_size),
                              static_cast<std::int64_t>(opened.st_mtim.tv_sec),
                              "\"" + kept->digest + "\""};
        }
    }
    return ExportFailure{"the digest kept for " + file + " does not match it"};
}

// With age_ms 3,600,000 and an export 600,000 ms old, the answer is 3,000,000. A modification time
// in the future counts as age 0, so the wait is at most age_ms.
std::int64_t export_due_in_ms(std::optional<std::int64_t> modified_ms, std::int64_t now_ms,
                              std::int64_t age_ms) {
    if (!modified_ms) {
        return 0;
    }
    const std::int64_t age = now_ms - *modified_ms;
    return age >= age_ms ? 0 : age_ms - std::max<std::int64_t>(age, 0);
}

// Any failure of stat gives nothing, not just a missing file, and export_due_in_ms() takes nothing
// as due now.
std::optional<std::int64_t> export_modified_ms(const std::string& file) {
    struct stat found {};
    if (::stat(file.c_str(), &found) != 0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(found.st_mtim.tv_sec) * 1000 +
           found.st_mtim.tv_nsec / 1'000'000;
}

namespace {

// Returns "N hours", "N minutes" or "N seconds", whichever is whole and largest.
std::string duration_text(std::int64_t ms) {
    // Part seconds are dropped first. 7,200,000 ms gives "2 hours", 5,400,000 ms gives "90
    // minutes" because it is no whole number of hours, and 61,000 ms gives "61 seconds".
    const std::int64_t seconds = ms / 1000;
    if (seconds >= 3600 && seconds % 3600 == 0) {
        return std::to_string(seconds / 3600) + (seconds == 3600 ? " hour" : " hours");
    }
    if (seconds >= 60 && seconds % 60 == 0) {
        return std::to_string(seconds / 60) + (seconds == 60 ? " minute" : " minutes");
    }
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

}  // namespace

std::string export_readme(std::int64_t fresh_ms, std::optional<std::int64_t> written_ms) {
    std::string out =
        "Calorimon open data\n"
        "===================\n"
        "\n"
        "What: " +
        std::string(EXPORT_PATH) +
        " holds every plausible result this service has received, oldest\n"
        "first: one JSON object per line (NDJSON, UTF-8), one line per result, the whole file\n"
        "compressed with gzip. Results found implausible and results their owner deleted are\n"
        "left out; session ids never appear.\n"
        "\n"
        "Each line has these members, in this order:\n";
    // The list comes from the code that describes the export's lines, so a member added there
    // appears here without a change to this text.
    for (const auto& [name, what] : exported_members()) {
        out += "  " + name + ": " + what + "\n";
    }
    out +=
        "\n"
        "The load record is in each line that has one: it is most of the file's bytes, and it is\n"
        "what the steady state, power and thermal resistance are worked out from, so leaving it\n"
        "out would leave the figures unchecked. Lines of results sent without one are short.\n"
        "A later layout raises \"schemaVersion\"; members are only added within one version.\n"
        "\n"
        "Licence: the data is dedicated to the public domain under CC0 1.0 Universal (CC0 1.0\n"
        "Public Domain Dedication): you may copy, change and use it for any purpose without\n"
        "asking. https://creativecommons.org/publicdomain/zero/1.0/\n"
        "\n"
        "When: the service writes the file again once it is " +
        duration_text(fresh_ms) +
        " old and results arrived or were\n"
        "deleted since, never more often; and once a day in any case, and when it starts without\n"
        "one. " +
        (written_ms ? "The copy served now was written at " + utc_time_text(*written_ms) + ".\n"
                    : std::string("No copy has been written yet.\n")) +
        "Its Last-Modified header tells when the copy served was written, and its ETag is the\n"
        "SHA-256 of the file's bytes (ask with If-None-Match to fetch it only when it changed).\n"
        "A result sent or deleted since then shows in the next one.\n"
        "\n"
        "Example: curl -s https://HOST" +
        std::string(EXPORT_PATH) + " | gunzip | head -n 1\n";
    return out;
}

}  // namespace calorimon::server
