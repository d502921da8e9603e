#pragma once

#include <string>
#include <variant>

#include "stress/webgpu.h"

namespace calorimon {

// The WebGPU entry points the GPU load uses, looked up in a library loaded at run time.
struct WebGpuApi {
    decltype(&::wgpuCreateInstance) createInstance = nullptr;
    decltype(&::wgpuInstanceRequestAdapter) instanceRequestAdapter = nullptr;
    decltype(&::wgpuInstanceProcessEvents) instanceProcessEvents = nullptr;
    decltype(&::wgpuInstanceRelease) instanceRelease = nullptr;
    decltype(&::wgpuAdapterGetInfo) adapterGetInfo = nullptr;
    decltype(&::wgpuAdapterInfoFreeMembers) adapterInfoFreeMembers = nullptr;
    decltype(&::wgpuAdapterRequestDevice) adapterRequestDevice = nullptr;
    decltype(&::wgpuAdapterRelease) adapterRelease = nullptr;
    decltype(&::wgpuDeviceCreateShaderModule) deviceCreateShaderModule = nullptr;
    decltype(&::wgpuDeviceCreateComputePipeline) deviceCreateComputePipeline = nullptr;
    decltype(&::wgpuDeviceCreateBuffer) deviceCreateBuffer = nullptr;
    decltype(&::wgpuDeviceCreateBindGroup) deviceCreateBindGroup = nullptr;
    decltype(&::wgpuDeviceGetQueue) deviceGetQueue = nullptr;
    decltype(&::wgpuDeviceCreateCommandEncoder) deviceCreateCommandEncoder = nullptr;
    decltype(&::wgpuDeviceRelease) deviceRelease = nullptr;
    decltype(&::wgpuShaderModuleRelease) shaderModuleRelease = nullptr;
    decltype(&::wgpuComputePipelineGetBindGroupLayout) computePipelineGetBindGroupLayout = nullptr;
    decltype(&::wgpuComputePipelineRelease) computePipelineRelease = nullptr;
    decltype(&::wgpuBindGroupLayoutRelease) bindGroupLayoutRelease = nullptr;
    decltype(&::wgpuBindGroupRelease) bindGroupRelease = nullptr;
    decltype(&::wgpuBufferGetMappedRange) bufferGetMappedRange = nullptr;
    decltype(&::wgpuBufferGetConstMappedRange) bufferGetConstMappedRange = nullptr;
    decltype(&::wgpuBufferMapAsync) bufferMapAsync = nullptr;
    decltype(&::wgpuBufferUnmap) bufferUnmap = nullptr;
    decltype(&::wgpuBufferDestroy) bufferDestroy = nullptr;
    decltype(&::wgpuBufferRelease) bufferRelease = nullptr;
    decltype(&::wgpuQueueWriteBuffer) queueWriteBuffer = nullptr;
    decltype(&::wgpuQueueSubmit) queueSubmit = nullptr;
    decltype(&::wgpuQueueOnSubmittedWorkDone) queueOnSubmittedWorkDone = nullptr;
    decltype(&::wgpuQueueRelease) queueRelease = nullptr;
    decltype(&::wgpuCommandEncoderBeginComputePass) commandEncoderBeginComputePass = nullptr;
    decltype(&::wgpuCommandEncoderCopyBufferToBuffer) commandEncoderCopyBufferToBuffer = nullptr;
    decltype(&::wgpuCommandEncoderFinish) commandEncoderFinish = nullptr;
    decltype(&::wgpuCommandEncoderRelease) commandEncoderRelease = nullptr;
    decltype(&::wgpuComputePassEncoderSetPipeline) computePassEncoderSetPipeline = nullptr;
    decltype(&::wgpuComputePassEncoderSetBindGroup) computePassEncoderSetBindGroup = nullptr;
    decltype(&::wgpuComputePassEncoderDispatchWorkgroups) computePassEncoderDispatchWorkgroups =
        nullptr;
    decltype(&::wgpuComputePassEncoderEnd) computePassEncoderEnd = nullptr;
    decltype(&::wgpuComputePassEncoderRelease) computePassEncoderRelease = nullptr;
    decltype(&::wgpuCommandBufferRelease) commandBufferRelease = nullptr;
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
