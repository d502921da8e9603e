/*
 * Keeps a random key for the machine in a file under the user's state folder. machine_session_key
 * finds the path, reads the file and creates it only when nothing is there. Problems come back as
 * a KeyFailure with a reason, and an existing file is not overwritten. The file holds the key as
 * hex text, while callers get the raw bytes.
 */
#include "cli/app/session_key.h"

#include <string_view>

namespace calorimon {
namespace {

constexpr unsigned kFolderMode = 0700;
constexpr unsigned kFileMode = 0600;
constexpr std::string_view kHexDigits = "0123456789abcdef";

std::string hex_of(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        // The cast keeps the index in range where char is signed. The high half goes first: byte
        // 0xAF becomes "af".
        const auto byte = static_cast<unsigned char>(c);
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0xF];
    }
    return out;
}

// Returns the key that the file's text holds (lower-case hex digits, then a line break or not),
// or nullopt when it holds anything else.
std::optional<std::string> key_from_text(std::string_view text) {
    // Removes one line break at most; a second one, or a carriage return, fails the length check.
    if (!text.empty() && text.back() == '\n') {
        text.remove_suffix(1);
    }
    // The exact, even length also keeps text[i + 1] inside the text in the loop below.
    if (text.size() != 2 * SESSION_KEY_BYTES) {
        return std::nullopt;
    }
    std::string key;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        // A digit's position is its value: "a7" gives 10 and 7, so the byte is 167. Upper-case
        // digits are not found and reject the file.
        const std::size_t high = kHexDigits.find(text[i]);
        const std::size_t low = kHexDigits.find(text[i + 1]);
        if (high == std::string_view::npos || low == std::string_view::npos) {
            return std::nullopt;
        }
        key += static_cast<char>(high << 4 | low);
    }
    return key;
}

std::variant<std::string, KeyFailure> key_in(const FileRead& read, const std::string& path) {
    if (read.status == ReadStatus::Failed) {
        return KeyFailure{"cannot read " + path + ": " + read.error};
    }
    // Callers come here only after something was found at the path, so a file not found by the
    // read is taken to be something other than a regular file.
    if (read.status == ReadStatus::NotFound) {
        return KeyFailure{path + " is not a regular file"};
    }
    if (std::optional<std::string> key = key_from_text(read.text)) {
        return *key;
    }
    return KeyFailure{path + " does not hold a session key"};
}

// Makes a key and stores it; when another run stored one first, returns that one.
std::variant<std::string, KeyFailure> create_key(const Filesystem& fs, const std::string& path,
                                                 RandomSource& random) {
    // The path is absolute and so contains a slash to cut at.
    const std::string folder = path.substr(0, path.rfind('/'));
    const Creation folders = fs.make_folders(folder, kFolderMode);
    if (folders.status == CreateStatus::Failed) {
        return KeyFailure{"cannot create " + folder + ": " + folders.error};
    }
    const std::optional<std::string> key = random.bytes(SESSION_KEY_BYTES);
    if (!key) {
        return KeyFailure{"no random bytes to make a key from"};
    }
    const Creation file = fs.create_file(path, hex_of(*key) + "\n", kFileMode);
    if (file.status == CreateStatus::Failed) {
        return KeyFailure{"cannot create " + path + ": " + file.error};
    }
    // Another run created the file after this one looked. Its key is used and the new one dropped,
    // so both runs share one key.
    if (file.status == CreateStatus::Exists) {
        return key_in(fs.read_file(path), path);
    }
    return *key;
}

bool is_absolute(const std::optional<std::string>& path) {
    return path && !path->empty() && path->front() == '/';
}

}  // namespace

std::optional<std::string> session_key_path(const Environment& env) {
    const std::optional<std::string> state = env.get("XDG_STATE_HOME");
    if (is_absolute(state)) {
        return *state + "/calorimon/session-key";
    }
    const std::optional<std::string> home = env.get("HOME");
    if (is_absolute(home)) {
        return *home + "/.local/state/calorimon/session-key";
    }
    return std::nullopt;
}

std::variant<std::string, KeyFailure> machine_session_key(const Filesystem& fs,
                                                          const Environment& env,
                                                          RandomSource& random) {
    const std::optional<std::string> path = session_key_path(env);
    if (!path) {
        return KeyFailure{"no state folder: neither XDG_STATE_HOME nor HOME is an absolute path"};
    }
    const FileRead stored = fs.read_file(*path);
    // The read alone cannot tell a free path from one taken by something that is not a regular
    // file, so exists decides. A failed read does not lead to a new key.
    if (stored.status == ReadStatus::NotFound && !fs.exists(*path)) {
        return create_key(fs, *path, random);
    }
    return key_in(stored, *path);
}

}  // namespace calorimon
