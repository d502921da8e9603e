#pragma once

#include <string>
#include <variant>

#include "cli/stress/gpu/webgpu.h"

namespace calorimon {

// The WebGPU entry points the GPU load uses, looked up in a library loaded at run time.
struct WebGpuApi {
    decltype(&::wgpuCreateInstance) create_instance = nullptr;
    decltype(&::wgpuInstanceRequestAdapter) instance_request_adapter = nullptr;
    decltype(&::wgpuInstanceProcessEvents) instance_process_events = nullptr;
    decltype(&::wgpuInstanceRelease) instance_release = nullptr;
    decltype(&::wgpuAdapterGetInfo) adapter_get_info = nullptr;
    decltype(&::wgpuAdapterInfoFreeMembers) adapter_info_free_members = nullptr;
    decltype(&::wgpuAdapterRequestDevice) adapter_request_device = nullptr;
    decltype(&::wgpuAdapterRelease) adapter_release = nullptr;
    decltype(&::wgpuDeviceCreateShaderModule) device_create_shader_module = nullptr;
    decltype(&::wgpuDeviceCreateComputePipeline) device_create_compute_pipeline = nullptr;
    decltype(&::wgpuDeviceCreateBuffer) device_create_buffer = nullptr;
    decltype(&::wgpuDeviceCreateBindGroup) device_create_bind_group = nullptr;
    decltype(&::wgpuDeviceGetQueue) device_get_queue = nullptr;
    decltype(&::wgpuDeviceCreateCommandEncoder) device_create_command_encoder = nullptr;
    decltype(&::wgpuDeviceRelease) device_release = nullptr;
    decltype(&::wgpuShaderModuleRelease) shader_module_release = nullptr;
    decltype(&::wgpuComputePipelineGetBindGroupLayout) compute_pipeline_get_bind_group_layout =
        nullptr;
    decltype(&::wgpuComputePipelineRelease) compute_pipeline_release = nullptr;
    decltype(&::wgpuBindGroupLayoutRelease) bind_group_layout_release = nullptr;
    decltype(&::wgpuBindGroupRelease) bind_group_release = nullptr;
    decltype(&::wgpuBufferGetMappedRange) buffer_get_mapped_range = nullptr;
    decltype(&::wgpuBufferGetConstMappedRange) buffer_get_const_mapped_range = nullptr;
    decltype(&::wgpuBufferMapAsync) buffer_map_async = nullptr;
    decltype(&::wgpuBufferUnmap) buffer_unmap = nullptr;
    decltype(&::wgpuBufferDestroy) buffer_destroy = nullptr;
    decltype(&::wgpuBufferRelease) buffer_release = nullptr;
    decltype(&::wgpuQueueWriteBuffer) queue_write_buffer = nullptr;
    decltype(&::wgpuQueueSubmit) queue_submit = nullptr;
    decltype(&::wgpuQueueOnSubmittedWorkDone) queue_on_submitted_work_done = nullptr;
    decltype(&::wgpuQueueRelease) queue_release = nullptr;
    decltype(&::wgpuCommandEncoderBeginComputePass) command_encoder_begin_compute_pass = nullptr;
    decltype(&::wgpuCommandEncoderCopyBufferToBuffer) command_encoder_copy_buffer_to_buffer =
        nullptr;
    decltype(&::wgpuCommandEncoderFinish) command_encoder_finish = nullptr;
    decltype(&::wgpuCommandEncoderRelease) command_encoder_release = nullptr;
    decltype(&::wgpuComputePassEncoderSetPipeline) compute_pass_encoder_set_pipeline = nullptr;
    decltype(&::wgpuComputePassEncoderSetBindGroup) compute_pass_encoder_set_bind_group = nullptr;
    decltype(&::wgpuComputePassEncoderDispatchWorkgroups) compute_pass_encoder_dispatch_workgroups =
        nullptr;
    decltype(&::wgpuComputePassEncoderEnd) compute_pass_encoder_end = nullptr;
    decltype(&::wgpuComputePassEncoderRelease) compute_pass_encoder_release = nullptr;
    decltype(&::wgpuCommandBufferRelease) command_buffer_release = nullptr;
};

// The loaded library's entry points, or the dynamic loader's description of why it could not be
// loaded.
using WebGpuLibrary = std::variant<WebGpuApi, std::string>;

// The file name of the WebGPU library.
inline constexpr const char* WEBGPU_LIBRARY_NAME = "libwebgpu_wrapper.so";

// Returns the library at `path` (a bare file name goes through the default search) with every
// entry point resolved, or the loader's error text. A loaded library stays for the process's life.
WebGpuLibrary load_webgpu_library(const std::string& path);

// Returns the process's WebGPU library, loaded on first use from beside the executable or else
// through the default search; the same result on every later call.
const WebGpuLibrary& webgpu_library();

}  // namespace calorimon
