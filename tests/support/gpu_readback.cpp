/*
 * Reads the GPU's data buffer by copying it to a staging buffer, mapping that for the CPU and
 * copying the floats out. It works directly on the load's inner state, with its device, queue and
 * function table. The buffer can also be destroyed from here, to make later GPU work fail.
 */
#include "support/gpu_readback.h"

#include <cstring>

#include "cli/stress/gpu/gpu_stress_state.h"

namespace calorimon {

namespace {

constexpr std::uint64_t DATA_BYTES = std::uint64_t{GPU_DATA_ELEMENTS} * sizeof(float);

// Filled in by on_mapped() and polled by the reader through `done`.
struct MapReply {
    bool done = false;
    std::uint32_t status = 0;
    std::string message;
};

void on_mapped(std::uint32_t status, WGPUStringView message, void* reply, void*) {
    auto& r = *static_cast<MapReply*>(reply);
    r.status = status;
    // Copied into a string because the view need not outlive the callback.
    r.message = text_of(message);
    r.done = true;
}

void copy_to(GpuStress::State& s, WGPUBuffer staging) {
    const WgpuRef<WGPUCommandEncoder> encoder(
        s.api.device_create_command_encoder(s.device.get(), nullptr),
        s.api.command_encoder_release);
    s.api.command_encoder_copy_buffer_to_buffer(encoder.get(), s.data_buffer.get(), 0, staging, 0,
                                                DATA_BYTES);
    const WgpuRef<WGPUCommandBuffer> commands(s.api.command_encoder_finish(encoder.get(), nullptr),
                                              s.api.command_buffer_release);
    const WGPUCommandBuffer submitted = commands.get();
    // The copy is only submitted, not awaited. Mapping the staging buffer completes after the
    // queued work that uses it, so the reader still sees the copied data.
    s.api.queue_submit(s.queue.get(), 1, &submitted);
}

}  // namespace

std::variant<std::vector<float>, std::string> read_data_buffer(GpuStress& stress) {
    GpuStress::State& s = stress.state();
    if (s.options.readback != DataReadback::On) {
        return std::string("the data buffer was set up without read-back");
    }
    WGPUBufferDescriptor descriptor{};
    descriptor.label = wgpu_text("readback-buffer");
    // WebGPU lets MapRead be combined only with CopyDst, hence a separate buffer for reading.
    descriptor.usage = WGPUBufferUsage_MapRead | WGPUBufferUsage_CopyDst;
    descriptor.size = DATA_BYTES;
    const WgpuRef<WGPUBuffer> staging(s.api.device_create_buffer(s.device.get(), &descriptor),
                                      s.api.buffer_release);
    copy_to(s, staging.get());

    MapReply reply;
    WGPUBufferMapCallbackInfo callback{};
    // In this mode the callback runs while events are being processed, so the wait below is what
    // drives it; `reply` must stay alive until then.
    callback.mode = WGPUCallbackMode_AllowProcessEvents;
    callback.callback = &on_mapped;
    callback.userdata1 = &reply;
    s.api.buffer_map_async(staging.get(), WGPUMapMode_Read, 0, DATA_BYTES, callback);
    process_events_until(s, [&] { return reply.done; });
    if (reply.status != WGPUMapAsyncStatus_Success) {
        return "mapping the read-back buffer failed: " + reply.message;
    }
    const void* mapped = s.api.buffer_get_const_mapped_range(staging.get(), 0, DATA_BYTES);
    if (mapped == nullptr) {
        return std::string("the read-back buffer has no mapped range");
    }
    std::vector<float> values(GPU_DATA_ELEMENTS);
    // The values must be copied out before the unmap, which ends the validity of `mapped`.
    std::memcpy(values.data(), mapped, DATA_BYTES);
    s.api.buffer_unmap(staging.get());
    return values;
}

void destroy_data_buffer(GpuStress& stress) {
    GpuStress::State& s = stress.state();
    // Destroying frees the buffer's memory but not the reference to it, which the state still
    // holds.
    s.api.buffer_destroy(s.data_buffer.get());
}

}  // namespace calorimon
