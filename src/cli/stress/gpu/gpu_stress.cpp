/*
 * Sets up a WebGPU device for the compute stress and keeps it busy with one dispatch at a time.
 * start_gpu_stress builds the objects in order, later steps using handles from earlier ones, and
 * run_gpu_dispatches then writes parameters, submits and waits until the stop flag clears or a
 * failure shows. Answers to requests arrive while process_events_until polls the instance, and
 * device errors land in the latch inside State. State sits on the heap, so the pointers given to
 * callbacks stay valid when a GpuStress moves.
 */
#include "cli/stress/gpu/gpu_stress.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "cli/stress/gpu/gpu_shader.h"
#include "cli/stress/gpu/gpu_stress_state.h"

namespace calorimon {

namespace {

using State = GpuStress::State;
using Started = std::variant<GpuStress, std::string>;

// 4,194,304 floats of 4 bytes make 16,777,216 bytes (16 MiB).
constexpr std::uint64_t DATA_BUFFER_BYTES = std::uint64_t{GPU_DATA_ELEMENTS} * sizeof(float);
// Must match the four floats submit_dispatch writes: time, iteration and two zeros, 16 bytes.
constexpr std::uint64_t PARAMS_BUFFER_BYTES = 4 * sizeof(float);

// A request answered through a callback: the status, the object and the implementation's text.
template <typename Handle>
struct Reply {
    bool done = false;
    std::uint32_t status = 0;
    Handle handle = nullptr;
    std::string message;
};

// The reply argument points to a local of the requesting function, which stays alive because that
// function polls until done is set. The handle arrives with a reference that the requester must
// take over.
template <typename Handle>
void on_reply(std::uint32_t status, Handle handle, WGPUStringView message, void* reply, void*) {
    auto& r = *static_cast<Reply<Handle>*>(reply);
    r.status = status;
    r.handle = handle;
    r.message = text_of(message);
    r.done = true;
}

void on_device_lost(const WGPUDevice*, std::uint32_t reason, WGPUStringView message, void* latch,
                    void*) {
    // Releasing the device or the instance at the end also ends here; that is no failure.
    if (reason == WGPUDeviceLostReason_Destroyed ||
        reason == WGPUDeviceLostReason_CallbackCancelled) {
        return;
    }
    // text_of makes an owned copy, since the message view is valid only during the callback.
    static_cast<GpuFailureLatch*>(latch)->record(GpuFailureKind::DeviceLost, text_of(message));
}

void on_uncaptured_error(const WGPUDevice*, std::uint32_t type, WGPUStringView message, void* latch,
                         void*) {
    static_cast<GpuFailureLatch*>(latch)->record(failure_kind_of_error_type(type),
                                                 text_of(message));
}

// Counts a completion whatever its status, so a wait also ends when the work failed; errors travel
// through the latch instead. The counter needs no atomic because the callback is registered for
// event processing and so runs on the thread that polls.
void on_work_done(std::uint32_t, WGPUStringView, void* state, void*) {
    ++static_cast<State*>(state)->waits_completed;
}

std::optional<std::string> request_adapter(State& s) {
    WGPURequestAdapterOptions options{};
    options.featureLevel = WGPUFeatureLevel_Undefined;
    options.powerPreference = WGPUPowerPreference_HighPerformance;
    // Restricts the search to Vulkan; a machine whose GPU is reachable only through another
    // backend gets the "No GPU adapter found" text.
    options.backendType = WGPUBackendType_Vulkan;
    Reply<WGPUAdapter> reply;
    WGPURequestAdapterCallbackInfo callback{};
    callback.mode = WGPUCallbackMode_AllowProcessEvents;
    callback.callback = &on_reply<WGPUAdapter>;
    callback.userdata1 = &reply;
    s.api.instance_request_adapter(s.instance.get(), &options, callback);
    // Has no deadline: set-up blocks here until the implementation answers.
    process_events_until(s, [&] { return reply.done; });
    // Takes ownership before the status is checked, so the early return below releases whatever
    // handle came with the reply.
    s.adapter = WgpuRef<WGPUAdapter>(reply.handle, s.api.adapter_release);
    if (reply.status != WGPURequestAdapterStatus_Success || !s.adapter) {
        return "No GPU adapter found: " + reply.message;
    }
    return std::nullopt;
}

// A failed query gives an empty name and does not stop the set-up.
std::string adapter_name_of(const State& s) {
    WGPUAdapterInfo info{};
    if (s.api.adapter_get_info(s.adapter.get(), &info) != WGPUStatus_Success) {
        return {};
    }
    // The copy has to come before the members are freed, as the view points into memory that call
    // releases.
    std::string name = text_of(info.device);
    s.api.adapter_info_free_members(info);
    return name;
}

std::optional<std::string> request_device(State& s) {
    WGPUDeviceDescriptor descriptor{};
    descriptor.label = wgpu_text("calorimon-stress");
    descriptor.deviceLostCallbackInfo.mode = WGPUCallbackMode_AllowProcessEvents;
    descriptor.deviceLostCallbackInfo.callback = &on_device_lost;
    // The latch is a member of the heap-allocated State, not a local, because this callback can
    // fire long after this function has returned, up to the release of the device.
    descriptor.deviceLostCallbackInfo.userdata1 = &s.failures;
    descriptor.uncapturedErrorCallbackInfo.callback = &on_uncaptured_error;
    descriptor.uncapturedErrorCallbackInfo.userdata1 = &s.failures;
    Reply<WGPUDevice> reply;
    WGPURequestDeviceCallbackInfo callback{};
    callback.mode = WGPUCallbackMode_AllowProcessEvents;
    callback.callback = &on_reply<WGPUDevice>;
    callback.userdata1 = &reply;
    s.api.adapter_request_device(s.adapter.get(), &descriptor, callback);
    process_events_until(s, [&] { return reply.done; });
    s.device = WgpuRef<WGPUDevice>(reply.handle, s.api.device_release);
    if (reply.status != WGPURequestDeviceStatus_Success || !s.device) {
        return "Device request failed: " + reply.message;
    }
    return std::nullopt;
}

// Checks no result here. A shader or pipeline the implementation rejects is reported as an
// uncaptured error, which fills the latch and stops the dispatch loop.
void create_pipeline(State& s) {
    const std::string_view code = stress_shader_wgsl();
    WGPUShaderSourceWGSL source{};
    // Tells the implementation which struct the chain pointer leads to; without it the WGSL text
    // would not be recognised.
    source.chain.sType = WGPUSType_ShaderSourceWGSL;
    source.code = wgpu_text(code);
    WGPUShaderModuleDescriptor module_descriptor{};
    module_descriptor.nextInChain = &source.chain;
    module_descriptor.label = wgpu_text("stress-shader");
    const WgpuRef<WGPUShaderModule> module(
        s.api.device_create_shader_module(s.device.get(), &module_descriptor),
        s.api.shader_module_release);

    WGPUComputePipelineDescriptor pipeline_descriptor{};
    pipeline_descriptor.label = wgpu_text("stress-pipeline");
    // The layout member stays null, so the implementation derives the layout from the shader;
    // create_bind_group later asks the pipeline for it. The module reference may go at the end of
    // this function, as the pipeline keeps what it needs.
    pipeline_descriptor.compute.module = module.get();
    pipeline_descriptor.compute.entryPoint = wgpu_text("main");
    s.pipeline = WgpuRef<WGPUComputePipeline>(
        s.api.device_create_compute_pipeline(s.device.get(), &pipeline_descriptor),
        s.api.compute_pipeline_release);
}

void create_buffers(State& s) {
    WGPUBufferDescriptor data{};
    data.label = wgpu_text("data-buffer");
    data.usage = WGPUBufferUsage_Storage | WGPUBufferUsage_CopyDst;
    // Copying out needs its own usage bit, and usage is fixed at creation, so the choice has to be
    // made before the buffer exists.
    if (s.options.readback == DataReadback::On) {
        data.usage |= WGPUBufferUsage_CopySrc;
    }
    data.size = DATA_BUFFER_BYTES;
    // Mapping at creation lets the CPU write the start values straight into the buffer, with no
    // separate upload.
    data.mappedAtCreation = 1;
    s.data_buffer = WgpuRef<WGPUBuffer>(s.api.device_create_buffer(s.device.get(), &data),
                                        s.api.buffer_release);
    // A buffer the implementation failed to create reports an uncaptured error of its own.
    if (void* mapped = s.api.buffer_get_mapped_range(s.data_buffer.get(), 0, DATA_BUFFER_BYTES)) {
        auto* values = static_cast<float*>(mapped);
        for (std::uint32_t i = 0; i < GPU_DATA_ELEMENTS; ++i) {
            values[i] = initial_data_value(i);
        }
    }
    // The buffer must be unmapped before a submission uses it; WebGPU rejects a submit that refers
    // to a mapped buffer.
    s.api.buffer_unmap(s.data_buffer.get());

    WGPUBufferDescriptor params{};
    params.label = wgpu_text("params-buffer");
    params.usage = WGPUBufferUsage_Uniform | WGPUBufferUsage_CopyDst;
    params.size = PARAMS_BUFFER_BYTES;
    s.params_buffer = WgpuRef<WGPUBuffer>(s.api.device_create_buffer(s.device.get(), &params),
                                          s.api.buffer_release);
}

// Needs the pipeline and both buffers to exist already. The layout must come from this very
// pipeline, because a derived layout is not interchangeable with one made elsewhere.
void create_bind_group(State& s) {
    const WgpuRef<WGPUBindGroupLayout> layout(
        s.api.compute_pipeline_get_bind_group_layout(s.pipeline.get(), 0),
        s.api.bind_group_layout_release);
    // Zero-initialised entries leave offset at 0 and the sampler and texture view null, so each
    // entry binds one buffer from start to end. Bindings 0 and 1 must agree with the shader's
    // declarations in group 0.
    std::array<WGPUBindGroupEntry, 2> entries{};
    entries[0].binding = 0;
    entries[0].buffer = s.data_buffer.get();
    entries[0].size = WGPU_WHOLE_SIZE;
    entries[1].binding = 1;
    entries[1].buffer = s.params_buffer.get();
    entries[1].size = WGPU_WHOLE_SIZE;
    WGPUBindGroupDescriptor descriptor{};
    descriptor.label = wgpu_text("stress-bind-group");
    descriptor.layout = layout.get();
    descriptor.entryCount = entries.size();
    descriptor.entries = entries.data();
    s.bind_group = WgpuRef<WGPUBindGroup>(
        s.api.device_create_bind_group(s.device.get(), &descriptor), s.api.bind_group_release);
}

// Records and submits one compute pass. The queue write comes first because queue operations take
// effect in order, so this dispatch sees its own parameters and not those of the one before.
void submit_dispatch(State& s, const GpuParams& params) {
    const std::array<float, 4> values{params.time, params.iteration, 0.0F, 0.0F};
    s.api.queue_write_buffer(s.queue.get(), s.params_buffer.get(), 0, values.data(),
                             sizeof(values));

    WGPUCommandEncoderDescriptor encoder_descriptor{};
    encoder_descriptor.label = wgpu_text("stress-encoder");
    const WgpuRef<WGPUCommandEncoder> encoder(
        s.api.device_create_command_encoder(s.device.get(), &encoder_descriptor),
        s.api.command_encoder_release);
    WGPUComputePassDescriptor pass_descriptor{};
    pass_descriptor.label = wgpu_text("stress-pass");
    const WgpuRef<WGPUComputePassEncoder> pass(
        s.api.command_encoder_begin_compute_pass(encoder.get(), &pass_descriptor),
        s.api.compute_pass_encoder_release);
    s.api.compute_pass_encoder_set_pipeline(pass.get(), s.pipeline.get());
    s.api.compute_pass_encoder_set_bind_group(pass.get(), 0, s.bind_group.get(), 0, nullptr);
    // The default is 4,194,304 / 256 = 16,384 workgroups, giving one invocation per element.
    s.api.compute_pass_encoder_dispatch_workgroups(pass.get(), s.options.workgroup_count, 1, 1);
    // The pass must end before the encoder is finished, otherwise the command buffer is invalid.
    s.api.compute_pass_encoder_end(pass.get());
    const WgpuRef<WGPUCommandBuffer> commands(s.api.command_encoder_finish(encoder.get(), nullptr),
                                              s.api.command_buffer_release);
    // queue_submit reads an array of handles, so a named variable is needed whose address can be
    // passed as an array of one.
    const WGPUCommandBuffer submitted = commands.get();
    s.api.queue_submit(s.queue.get(), 1, &submitted);
}

// Waits until the queue has finished what was submitted, or a fatal error makes that moot; once
// `running` is cleared, for at most the stop wait limit. Returns false when that limit passed.
bool wait_for_queue(State& s, const std::atomic<bool>& running) {
    using Steady = std::chrono::steady_clock;
    // Numbers this wait: the third call gets target 3 and is done once waits_completed reaches 3.
    const std::uint64_t target = ++s.waits_requested;
    WGPUQueueWorkDoneCallbackInfo callback{};
    callback.mode = WGPUCallbackMode_AllowProcessEvents;
    callback.callback = &on_work_done;
    // Passes the State and not a local, so a callback that arrives after this function gave up
    // still writes to a live counter.
    callback.userdata1 = &s;
    s.api.queue_on_submitted_work_done(s.queue.get(), callback);
    std::optional<Steady::time_point> deadline;
    bool gave_up = false;
    process_events_until(s, [&] {
        // Checked ahead of the deadline, so work found complete at the poll where the limit runs
        // out still counts as finished.
        if (s.waits_completed >= target || s.failures.failed()) {
            return true;
        }
        // The clock starts at the first poll that sees the flag cleared and is set only once.
        // While the flag stays set there is no limit, however slow the dispatch.
        if (!deadline && !running.load(std::memory_order_relaxed)) {
            deadline = Steady::now() + s.options.stop_wait_limit;
        }
        gave_up = deadline && Steady::now() >= *deadline;
        return gave_up;
    });
    return !gave_up;
}

// With the default limit the text reads "no completion within 20000 ms of the stop".
GpuFailure dispatch_timeout(const State& s) {
    return GpuFailure{GpuFailureKind::DispatchTimeout,
                      "no completion within " + std::to_string(s.options.stop_wait_limit.count()) +
                          " ms of the stop"};
}

// Keeps the objects of a device whose work never finished for the rest of the process, since
// releasing them could wait for that work. Still reachable, so no leak checker counts them.
void abandon(GpuStress stress) {
    static std::mutex mutex;
    // Allocated once and never deleted, so the destructors of the kept loads do not run at process
    // exit either.
    static auto* const kept = new std::vector<GpuStress>();
    const std::lock_guard<std::mutex> lock(mutex);
    kept->push_back(std::move(stress));
}

}  // namespace

// The special members are defined here because destroying a State needs its complete type, which
// the public header only declares. A moved-from GpuStress holds a null pointer and may only be
// destroyed or assigned to.
GpuStress::GpuStress(std::unique_ptr<State> state) : state_(std::move(state)) {}
GpuStress::GpuStress(GpuStress&&) noexcept = default;
GpuStress& GpuStress::operator=(GpuStress&&) noexcept = default;
GpuStress::~GpuStress() = default;

const std::string& GpuStress::adapter_name() const {
    return state_->adapter_name;
}

// Handles the three forms of a view: null data gives an empty string, a length of WGPU_STRLEN
// means the text ends at a NUL, and any other length is taken as given.
std::string text_of(WGPUStringView view) {
    if (view.data == nullptr) {
        return {};
    }
    if (view.length == WGPU_STRLEN) {
        return std::string(view.data);
    }
    return std::string(view.data, view.length);
}

// Processes events before the first test, so callbacks that are already due are seen without a
// pause. The predicate runs on the calling thread and alone decides when to stop; there is no
// built-in time limit.
void process_events_until(const State& state, const std::function<bool()>& done) {
    using namespace std::chrono_literals;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        state.api.instance_process_events(state.instance.get());
        if (done()) {
            return;
        }
        // Short pauses while a fast GPU finishes; longer ones during a slow dispatch, so that
        // polling takes no core away from a software adapter.
        const std::chrono::nanoseconds waited = std::chrono::steady_clock::now() - start;
        // The pause is an eighth of the time waited so far, within bounds: 80 us waited gives 10
        // us, raised to 50 us; 8 ms gives 1 ms; from 16 ms on it stays at 2 ms.
        std::this_thread::sleep_for(std::clamp<std::chrono::nanoseconds>(waited / 8, 50us, 2ms));
    }
}

float initial_data_value(std::uint32_t i) {
    // For i = 12345, x is about 1.2345 and the result about 0.2345. As i is unsigned, x is never
    // negative and the result lies in [0, 1).
    const float x = static_cast<float>(i) * 0.0001F;
    return x - std::trunc(x);
}

// Splitting first keeps both conversions small: 2.5 s becomes 2 whole seconds and 500,000,000 ns,
// which give 2 + 0.5.
float elapsed_seconds_f32(std::chrono::nanoseconds elapsed) {
    const auto whole = std::chrono::duration_cast<std::chrono::seconds>(elapsed);
    const auto nanos = elapsed - whole;
    return static_cast<float>(whole.count()) + static_cast<float>(nanos.count()) / 1.0e9F;
}

// Any early return destroys the partly filled State, which releases the handles acquired so far.
Started start_gpu_stress(const WebGpuLibrary& library, const GpuStressOptions& options) {
    if (const auto* error = std::get_if<std::string>(&library)) {
        return "No GPU adapter found: " + *error;
    }
    const WebGpuApi& api = std::get<WebGpuApi>(library);
    auto state = std::make_unique<State>(api, options);
    State& s = *state;
    s.instance = WgpuRef<WGPUInstance>(api.create_instance(nullptr), api.instance_release);
    if (!s.instance) {
        return std::string("No GPU adapter found: the WebGPU instance could not be created");
    }
    if (auto error = request_adapter(s)) {
        return *error;
    }
    s.adapter_name = adapter_name_of(s);
    if (auto error = request_device(s)) {
        return *error;
    }
    s.queue = WgpuRef<WGPUQueue>(api.device_get_queue(s.device.get()), api.queue_release);
    // The order matters: the bind group takes its layout from the pipeline and refers to both
    // buffers.
    create_pipeline(s);
    create_buffers(s);
    create_bind_group(s);
    return GpuStress(std::move(state));
}

Started start_gpu_stress() {
    return start_gpu_stress(webgpu_library(), GpuStressOptions{});
}

GpuLoopReport run_gpu_dispatches(GpuStress& stress, const std::atomic<bool>& running,
                                 const std::function<void(const GpuParams&)>& after_submit) {
    State& s = stress.state();
    const auto start = std::chrono::steady_clock::now();
    std::uint32_t iteration = 0;
    std::uint64_t dispatches = 0;
    // The latch is tested too, so errors reported during set-up can end the loop before its first
    // dispatch.
    while (running.load(std::memory_order_relaxed) && !s.failures.failed()) {
        const GpuParams params{elapsed_seconds_f32(std::chrono::steady_clock::now() - start),
                               static_cast<float>(iteration)};
        submit_dispatch(s, params);
        if (after_submit) {
            after_submit(params);
        }
        if (!wait_for_queue(s, running)) {
            // The dispatch that timed out is not counted.
            return GpuLoopReport{dispatches, dispatch_timeout(s)};
        }
        ++iteration;  // wraps at 2^32
        ++dispatches;
    }
    // After a plain stop the failure is empty; an error recorded by then is reported even if the
    // flag was cleared as well.
    return GpuLoopReport{dispatches, s.failures.failure()};
}

// Owns the load by value, so on a normal end or a device error it is released on this thread when
// the function returns. The shared flag stays alive for as long as the loop reads it.
void gpu_stress_loop(GpuStress stress, std::shared_ptr<std::atomic<bool>> running,
                     Console& console) {
    const GpuLoopReport report = run_gpu_dispatches(stress, *running);
    if (!report.failure) {
        return;
    }
    console.err(format_gpu_failure_report(*report.failure) + "\n");
    if (report.failure->kind == GpuFailureKind::DispatchTimeout) {
        // Moving the load out leaves the parameter empty, so its destructor has nothing to release
        // and cannot block on the unfinished work.
        abandon(std::move(stress));
    }
}

}  // namespace calorimon
