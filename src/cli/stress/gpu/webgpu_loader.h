/*
 * Describes a WebGPU library that is opened while the program runs, so callers reach it through
 * function pointers and need no link against it. One macro list feeds both the pointer table and
 * the symbol lookup, which keeps the two from drifting apart. A caller takes the shared variant
 * from webgpu_library(), checks which alternative it holds, and then either calls through the
 * table's fields or reports the text. The load is all or nothing: a table returned by the loader
 * has every listed pointer set, so its fields need no null checks of their own.
 */
#pragma once

#include <string>
#include <variant>

#include "cli/stress/gpu/webgpu.h"

namespace calorimon {

// Every WebGPU entry point the GPU load uses, as X(field, symbol, return type, (parameters)): the
// one list that declares the fields of WebGpuApi and the symbols the loader looks up.
#define CALORIMON_WEBGPU_ENTRY_POINTS(X)                                                          \
    X(create_instance, wgpuCreateInstance, WGPUInstance,                                          \
      (const WGPUInstanceDescriptor* descriptor))                                                 \
    X(instance_request_adapter, wgpuInstanceRequestAdapter, WGPUFuture,                           \
      (WGPUInstance instance, const WGPURequestAdapterOptions* options,                           \
       WGPURequestAdapterCallbackInfo callbackInfo))                                              \
    X(instance_process_events, wgpuInstanceProcessEvents, void, (WGPUInstance instance))          \
    X(instance_release, wgpuInstanceRelease, void, (WGPUInstance instance))                       \
    X(adapter_get_info, wgpuAdapterGetInfo, uint32_t,                                             \
      (WGPUAdapter adapter, WGPUAdapterInfo * info))                                              \
    X(adapter_info_free_members, wgpuAdapterInfoFreeMembers, void, (WGPUAdapterInfo info))        \
    X(adapter_request_device, wgpuAdapterRequestDevice, WGPUFuture,                               \
      (WGPUAdapter adapter, const WGPUDeviceDescriptor* descriptor,                               \
       WGPURequestDeviceCallbackInfo callbackInfo))                                               \
    X(adapter_release, wgpuAdapterRelease, void, (WGPUAdapter adapter))                           \
    X(device_create_shader_module, wgpuDeviceCreateShaderModule, WGPUShaderModule,                \
      (WGPUDevice device, const WGPUShaderModuleDescriptor* descriptor))                          \
    X(device_create_compute_pipeline, wgpuDeviceCreateComputePipeline, WGPUComputePipeline,       \
      (WGPUDevice device, const WGPUComputePipelineDescriptor* descriptor))                       \
    X(device_create_buffer, wgpuDeviceCreateBuffer, WGPUBuffer,                                   \
      (WGPUDevice device, const WGPUBufferDescriptor* descriptor))                                \
    X(device_create_bind_group, wgpuDeviceCreateBindGroup, WGPUBindGroup,                         \
      (WGPUDevice device, const WGPUBindGroupDescriptor* descriptor))                             \
    X(device_get_queue, wgpuDeviceGetQueue, WGPUQueue, (WGPUDevice device))                       \
    X(device_create_command_encoder, wgpuDeviceCreateCommandEncoder, WGPUCommandEncoder,          \
      (WGPUDevice device, const WGPUCommandEncoderDescriptor* descriptor))                        \
    X(device_release, wgpuDeviceRelease, void, (WGPUDevice device))                               \
    X(shader_module_release, wgpuShaderModuleRelease, void, (WGPUShaderModule shaderModule))      \
    X(compute_pipeline_get_bind_group_layout, wgpuComputePipelineGetBindGroupLayout,              \
      WGPUBindGroupLayout, (WGPUComputePipeline pipeline, uint32_t groupIndex))                   \
    X(compute_pipeline_release, wgpuComputePipelineRelease, void, (WGPUComputePipeline pipeline)) \
    X(bind_group_layout_release, wgpuBindGroupLayoutRelease, void,                                \
      (WGPUBindGroupLayout bindGroupLayout))                                                      \
    X(bind_group_release, wgpuBindGroupRelease, void, (WGPUBindGroup bindGroup))                  \
    X(buffer_get_mapped_range, wgpuBufferGetMappedRange, void*,                                   \
      (WGPUBuffer buffer, size_t offset, size_t size))                                            \
    X(buffer_get_const_mapped_range, wgpuBufferGetConstMappedRange, const void*,                  \
      (WGPUBuffer buffer, size_t offset, size_t size))                                            \
    X(buffer_map_async, wgpuBufferMapAsync, WGPUFuture,                                           \
      (WGPUBuffer buffer, WGPUMapMode mode, size_t offset, size_t size,                           \
       WGPUBufferMapCallbackInfo callbackInfo))                                                   \
    X(buffer_unmap, wgpuBufferUnmap, void, (WGPUBuffer buffer))                                   \
    X(buffer_destroy, wgpuBufferDestroy, void, (WGPUBuffer buffer))                               \
    X(buffer_release, wgpuBufferRelease, void, (WGPUBuffer buffer))                               \
    X(queue_write_buffer, wgpuQueueWriteBuffer, void,                                             \
      (WGPUQueue queue, WGPUBuffer buffer, uint64_t bufferOffset, const void* data, size_t size)) \
    X(queue_submit, wgpuQueueSubmit, void,                                                        \
      (WGPUQueue queue, size_t commandCount, const WGPUCommandBuffer* commands))                  \
    X(queue_on_submitted_work_done, wgpuQueueOnSubmittedWorkDone, WGPUFuture,                     \
      (WGPUQueue queue, WGPUQueueWorkDoneCallbackInfo callbackInfo))                              \
    X(queue_release, wgpuQueueRelease, void, (WGPUQueue queue))                                   \
    X(command_encoder_begin_compute_pass, wgpuCommandEncoderBeginComputePass,                     \
      WGPUComputePassEncoder,                                                                     \
      (WGPUCommandEncoder commandEncoder, const WGPUComputePassDescriptor* descriptor))           \
    X(command_encoder_copy_buffer_to_buffer, wgpuCommandEncoderCopyBufferToBuffer, void,          \
      (WGPUCommandEncoder commandEncoder, WGPUBuffer source, uint64_t sourceOffset,               \
       WGPUBuffer destination, uint64_t destinationOffset, uint64_t size))                        \
    X(command_encoder_finish, wgpuCommandEncoderFinish, WGPUCommandBuffer,                        \
      (WGPUCommandEncoder commandEncoder, const WGPUCommandBufferDescriptor* descriptor))         \
    X(command_encoder_release, wgpuCommandEncoderRelease, void,                                   \
      (WGPUCommandEncoder commandEncoder))                                                        \
    X(compute_pass_encoder_set_pipeline, wgpuComputePassEncoderSetPipeline, void,                 \
      (WGPUComputePassEncoder computePassEncoder, WGPUComputePipeline pipeline))                  \
    X(compute_pass_encoder_set_bind_group, wgpuComputePassEncoderSetBindGroup, void,              \
      (WGPUComputePassEncoder computePassEncoder, uint32_t groupIndex, WGPUBindGroup group,       \
       size_t dynamicOffsetCount, const uint32_t* dynamicOffsets))                                \
    X(compute_pass_encoder_dispatch_workgroups, wgpuComputePassEncoderDispatchWorkgroups, void,   \
      (WGPUComputePassEncoder computePassEncoder, uint32_t workgroupCountX,                       \
       uint32_t workgroupCountY, uint32_t workgroupCountZ))                                       \
    X(compute_pass_encoder_end, wgpuComputePassEncoderEnd, void,                                  \
      (WGPUComputePassEncoder computePassEncoder))                                                \
    X(compute_pass_encoder_release, wgpuComputePassEncoderRelease, void,                          \
      (WGPUComputePassEncoder computePassEncoder))                                                \
    X(command_buffer_release, wgpuCommandBufferRelease, void, (WGPUCommandBuffer commandBuffer))

// The WebGPU entry points, looked up in a library loaded at run time.
struct WebGpuApi {
// Turns one list entry into a pointer field; the adapter_get_info entry becomes uint32_t
// (*adapter_get_info)(WGPUAdapter adapter, WGPUAdapterInfo * info) = nullptr. The symbol argument
// goes unused here and matters only to the lookup. Parameter lists are wrapped in parentheses in
// the list so that their commas do not split them into further macro arguments. The signature has
// to match the library's function exactly: the lookup yields a bare address that is cast to the
// field's type, so neither the compiler nor the loader notices a difference, and a wrong one shows
// up only as undefined behaviour when called.
#define CALORIMON_WEBGPU_FIELD(field, symbol, result, parameters) \
    result(*field) parameters = nullptr;
    // The list's order is also the lookup order, so it decides which symbol is named when several
    // are absent. Adding an entry creates a field and at the same time makes its symbol mandatory:
    // a library without it is refused as a whole, even if that function would never be called. The
    // struct holds plain addresses and does not own the library, so copies are cheap and equally
    // valid while the library stays open. A default-constructed table, which is also what a
    // default-constructed WebGpuLibrary holds, has only null pointers and must not be called
    // through.
    CALORIMON_WEBGPU_ENTRY_POINTS(CALORIMON_WEBGPU_FIELD)
#undef CALORIMON_WEBGPU_FIELD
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
