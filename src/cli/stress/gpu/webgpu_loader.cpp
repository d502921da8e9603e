/*
 * Finds a WebGPU library at run time and turns it into a table of typed function pointers. The
 * default search tries a file beside the executable, then the dynamic loader's own search, and
 * both go through the same open, resolve and report path. A failure travels as text in the
 * returned variant, and the first outcome, good or bad, is kept for the process.
 */
#include "cli/stress/gpu/webgpu_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <string_view>

namespace calorimon {

namespace {

std::string last_dl_error(std::string_view fallback) {
    const char* text = dlerror();
    return text != nullptr ? std::string(text) : std::string(fallback);
}

// Looks entry points up one by one, keeping the first failure.
class Resolver {
  public:
    explicit Resolver(void* handle) : handle_(handle) {}

    template <typename Function>
    void operator()(const char* name, Function& out) {
        if (error_) {
            return;
        }
        // Clears any stale loader error, so that the text read after a failed lookup belongs to
        // this symbol.
        dlerror();
        void* symbol = dlsym(handle_, name);
        if (symbol == nullptr) {
            error_ = last_dl_error(std::string("undefined symbol: ") + name);
            return;
        }
        out = reinterpret_cast<Function>(symbol);
    }

    const std::optional<std::string>& error() const { return error_; }

  private:
    void* handle_;
    std::optional<std::string> error_;
};

void resolve_all(Resolver& r, WebGpuApi& api) {
// The first list entry becomes r("wgpuCreateInstance", api.create_instance); and the field's type
// selects the cast.
#define CALORIMON_WEBGPU_RESOLVE(field, symbol, result, parameters) r(#symbol, api.field);
    CALORIMON_WEBGPU_ENTRY_POINTS(CALORIMON_WEBGPU_RESOLVE)
#undef CALORIMON_WEBGPU_RESOLVE
}

// Returns the folder holding the running executable, or nullopt when it cannot be read.
std::optional<std::string> executable_dir() {
    std::array<char, 4096> buffer{};
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) {
        return std::nullopt;
    }
    // readlink writes no terminator, so the length has to come from n.
    const std::string path(buffer.data(), static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return std::nullopt;
    }
    return path.substr(0, slash);
}

bool file_exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

WebGpuLibrary load_default() {
    std::optional<std::string> beside_error;
    if (const auto dir = executable_dir()) {
        const std::string beside = *dir + "/" + WEBGPU_LIBRARY_NAME;
        if (file_exists(beside)) {
            WebGpuLibrary loaded = load_webgpu_library(beside);
            if (std::holds_alternative<WebGpuApi>(loaded)) {
                return loaded;
            }
            // Kept because a library that is present but broken explains more than a failed search
            // does.
            beside_error = std::get<std::string>(loaded);
        }
    }
    WebGpuLibrary searched = load_webgpu_library(WEBGPU_LIBRARY_NAME);
    if (beside_error && std::holds_alternative<std::string>(searched)) {
        return *beside_error;
    }
    return searched;
}

}  // namespace

WebGpuLibrary load_webgpu_library(const std::string& path) {
    dlerror();
    // RTLD_NOW makes unresolved functions fail here instead of at a first call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return last_dl_error(path + ": cannot be loaded");
    }
    WebGpuApi api;
    Resolver resolver(handle);
    resolve_all(resolver, api);
    if (resolver.error()) {
        // The error text is the resolver's own string, so it outlives the handle.
        dlclose(handle);
        return *resolver.error();
    }
    return api;
}

const WebGpuLibrary& webgpu_library() {
    static const WebGpuLibrary library = load_default();
    return library;
}

}  // namespace calorimon
