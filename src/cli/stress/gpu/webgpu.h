/*
 * Declares the handles, constants, callback signatures and structs that cross the boundary to the
 * WebGPU library. A caller zero-initialises a descriptor, fills the members it needs and passes
 * its address; answers come back through a callback named in a callback info struct, along with
 * the two userdata pointers stored there. Nothing checks these declarations against the loaded
 * library, so member order, widths and constant values must match it exactly.
 */
#pragma once

// The part of the standard WebGPU C interface the GPU load uses, declared for a library that is
// loaded at run time. Layouts follow webgpu.h as the loaded Dawn build implements it.

#include <cstddef>
#include <cstdint>

extern "C" {

// The handles point to structs that are never defined here, so they can only be passed around.
// Giving each its own struct type lets the compiler reject a buffer passed where a queue is
// expected.
typedef struct WGPUInstanceImpl* WGPUInstance;
typedef struct WGPUAdapterImpl* WGPUAdapter;
typedef struct WGPUDeviceImpl* WGPUDevice;
typedef struct WGPUQueueImpl* WGPUQueue;
typedef struct WGPUShaderModuleImpl* WGPUShaderModule;
typedef struct WGPUComputePipelineImpl* WGPUComputePipeline;
typedef struct WGPUBindGroupLayoutImpl* WGPUBindGroupLayout;
typedef struct WGPUBindGroupImpl* WGPUBindGroup;
typedef struct WGPUBufferImpl* WGPUBuffer;
typedef struct WGPUCommandEncoderImpl* WGPUCommandEncoder;
typedef struct WGPUComputePassEncoderImpl* WGPUComputePassEncoder;
typedef struct WGPUCommandBufferImpl* WGPUCommandBuffer;
// This handle and the three after it appear only as members that the load leaves null; they are
// declared so that those structs keep their layout.
typedef struct WGPUPipelineLayoutImpl* WGPUPipelineLayout;
typedef struct WGPUSurfaceImpl* WGPUSurface;
typedef struct WGPUSamplerImpl* WGPUSampler;
typedef struct WGPUTextureViewImpl* WGPUTextureView;

// Four bytes wide, unlike a C++ bool; using bool in its place would change the struct layouts.
typedef uint32_t WGPUBool;
typedef uint64_t WGPUFlags;
typedef WGPUFlags WGPUBufferUsage;
typedef WGPUFlags WGPUMapMode;

// As a view's length it means that the text is NUL-terminated and has to be measured.
constexpr size_t WGPU_STRLEN = SIZE_MAX;
// As a binding's size it means everything from the offset to the end of the buffer.
constexpr uint64_t WGPU_WHOLE_SIZE = UINT64_MAX;

// The fixed 32-bit type matches the uint32_t members and parameters that carry these values.
// Numbers repeat between groups, so a value has meaning only in its own field: 2 is a validation
// error as an error type but a destroyed device as a lost reason.
enum : uint32_t {
    WGPUBackendType_Vulkan = 6,
    WGPUPowerPreference_HighPerformance = 2,
    WGPUFeatureLevel_Undefined = 0,
    WGPUCallbackMode_AllowProcessEvents = 2,
    WGPURequestAdapterStatus_Success = 1,
    WGPURequestDeviceStatus_Success = 1,
    WGPUMapAsyncStatus_Success = 1,
    WGPUStatus_Success = 1,
    WGPUSType_ShaderSourceWGSL = 2,
    WGPUDeviceLostReason_Destroyed = 2,
    WGPUDeviceLostReason_CallbackCancelled = 3,
    WGPUErrorType_Validation = 2,
    WGPUErrorType_OutOfMemory = 3,
    WGPUErrorType_Internal = 4,
};

// Usage bits are combined with OR: Storage and CopyDst give 0x88, and adding CopySrc gives 0x8C.
constexpr WGPUBufferUsage WGPUBufferUsage_MapRead = 0x1;
constexpr WGPUBufferUsage WGPUBufferUsage_CopySrc = 0x4;
constexpr WGPUBufferUsage WGPUBufferUsage_CopyDst = 0x8;
constexpr WGPUBufferUsage WGPUBufferUsage_Uniform = 0x40;
constexpr WGPUBufferUsage WGPUBufferUsage_Storage = 0x80;
// Has the same value and underlying type as the MapRead usage bit, so the compiler does not notice
// if the two are swapped.
constexpr WGPUMapMode WGPUMapMode_Read = 0x1;

// Borrows its text, which has to stay alive for as long as the view is read.
typedef struct WGPUStringView {
    const char* data;
    size_t length;
} WGPUStringView;

// Header of an extension struct. The receiver reads sType to learn which larger struct it begins,
// then follows next until it is null.
typedef struct WGPUChainedStruct {
    struct WGPUChainedStruct* next;
    uint32_t sType;
} WGPUChainedStruct;

typedef struct WGPUFuture {
    uint64_t id;
} WGPUFuture;

// Only pointers to these two are used, and the load passes null for both, so their contents need
// no declaration.
struct WGPUInstanceDescriptor;
struct WGPULimits;

// The library calls these function types directly, so a handler's parameters must match them
// exactly. The two userdata values are those from the callback info, handed back unchanged.
typedef void (*WGPURequestAdapterCallback)(uint32_t status, WGPUAdapter adapter,
                                           WGPUStringView message, void* userdata1,
                                           void* userdata2);
typedef void (*WGPURequestDeviceCallback)(uint32_t status, WGPUDevice device,
                                          WGPUStringView message, void* userdata1, void* userdata2);
// Receives a pointer to the device handle, where the request callbacks get the handle itself.
typedef void (*WGPUDeviceLostCallback)(const WGPUDevice* device, uint32_t reason,
                                       WGPUStringView message, void* userdata1, void* userdata2);
typedef void (*WGPUUncapturedErrorCallback)(const WGPUDevice* device, uint32_t type,
                                            WGPUStringView message, void* userdata1,
                                            void* userdata2);
typedef void (*WGPUQueueWorkDoneCallback)(uint32_t status, WGPUStringView message, void* userdata1,
                                          void* userdata2);
typedef void (*WGPUBufferMapCallback)(uint32_t status, WGPUStringView message, void* userdata1,
                                      void* userdata2);

typedef struct WGPURequestAdapterOptions {
    WGPUChainedStruct* nextInChain;
    uint32_t featureLevel;
    uint32_t powerPreference;
    WGPUBool forceFallbackAdapter;
    uint32_t backendType;
    WGPUSurface compatibleSurface;
} WGPURequestAdapterOptions;

typedef struct WGPURequestAdapterCallbackInfo {
    WGPUChainedStruct* nextInChain;
    uint32_t mode;
    WGPURequestAdapterCallback callback;
    void* userdata1;
    void* userdata2;
} WGPURequestAdapterCallbackInfo;

// The library fills this struct, so members the load never reads must be declared too; a shorter
// struct would let it write past the end. The strings belong to the library until they are freed
// through its own call.
typedef struct WGPUAdapterInfo {
    WGPUChainedStruct* nextInChain;
    WGPUStringView vendor;
    WGPUStringView architecture;
    WGPUStringView device;
    WGPUStringView description;
    uint32_t backendType;
    uint32_t adapterType;
    uint32_t vendorID;
    uint32_t deviceID;
    uint32_t subgroupMinSize;
    uint32_t subgroupMaxSize;
} WGPUAdapterInfo;

typedef struct WGPUQueueDescriptor {
    WGPUChainedStruct* nextInChain;
    WGPUStringView label;
} WGPUQueueDescriptor;

typedef struct WGPUDeviceLostCallbackInfo {
    WGPUChainedStruct* nextInChain;
    uint32_t mode;
    WGPUDeviceLostCallback callback;
    void* userdata1;
    void* userdata2;
} WGPUDeviceLostCallbackInfo;

// Carries no mode, unlike the other callback infos, so it cannot share their layout.
typedef struct WGPUUncapturedErrorCallbackInfo {
    WGPUChainedStruct* nextInChain;
    WGPUUncapturedErrorCallback callback;
    void* userdata1;
    void* userdata2;
} WGPUUncapturedErrorCallbackInfo;

typedef struct WGPUDeviceDescriptor {
    WGPUChainedStruct* nextInChain;
    WGPUStringView label;
    size_t requiredFeatureCount;
    const uint32_t* requiredFeatures;
    // Null asks for the default limits.
    const struct WGPULimits* requiredLimits;
    WGPUQueueDescriptor defaultQueue;
    // Both callback infos are embedded by value, so a change in the size of either also changes
    // this struct.
    WGPUDeviceLostCallbackInfo deviceLostCallbackInfo;
    WGPUUncapturedErrorCallbackInfo uncapturedErrorCallbackInfo;
} WGPUDeviceDescriptor;

typedef struct WGPURequestDeviceCallbackInfo {
    WGPUChainedStruct* nextInChain;
    uint32_t mode;
    WGPURequestDeviceCallback callback;
    void* userdata1;
    void* userdata2;
} WGPURequestDeviceCallbackInfo;

// The chain header comes first, so its address is also that of the whole struct; this lets the
// library get from the chain pointer to the code.
typedef struct WGPUShaderSourceWGSL {
    WGPUChainedStruct chain;
    WGPUStringView code;
} WGPUShaderSourceWGSL;

typedef struct WGPUShaderModuleDescriptor {
    WGPUChainedStruct* nextInChain;
    WGPUStringView label;
} WGPUShaderModuleDescriptor;

typedef struct WGPUComputeState {
    WGPUChainedStruct* nextInChain;
    WGPUShaderModule module;
    WGPUStringView entryPoint;
    size_t constantCount;
    // Stays an untyped pointer because the load sets no constants; only its size matters to the
    // layout.
    const void* constants;
} WGPUComputeState;

typedef struct WGPUComputePipelineDescriptor {
    WGPUChainedStruct* nextInChain;
    WGPUStringView label;
    // Null requests a layout derived from the shader.
    WGPUPipelineLayout layout;
    WGPUComputeState compute;
} WGPUComputePipelineDescriptor;

typedef struct WGPUBufferDescriptor {
    WGPUChainedStruct* nextInChain;
    WGPUStringView label;
    WGPUBufferUsage usage;
    uint64_t size;
    // When nonzero, the buffer starts out mapped and WebGPU requires size to be a multiple of 4.
    WGPUBool mappedAtCreation;
} WGPUBufferDescriptor;

// Describes one resource: of buffer, sampler and textureView just one is set and the other two
// stay null.
typedef struct WGPUBindGroupEntry {
    WGPUChainedStruct* nextInChain;
    uint32_t binding;
    WGPUBuffer buffer;
    uint64_t offset;
    uint64_t size;
    WGPUSampler sampler;
    WGPUTextureView textureView;
} WGPUBindGroupEntry;

typedef struct WGPUBindGroupDescriptor {
    WGPUChainedStruct* nextInChain;
    WGPUStringView label;
    WGPUBindGroupLayout layout;
    // Gives the length of the entries array, which must stay alive until the create call returns.
    size_t entryCount;
    const WGPUBindGroupEntry* entries;
} WGPUBindGroupDescriptor;

typedef struct WGPUCommandEncoderDescriptor {
    WGPUChainedStruct* nextInChain;
    WGPUStringView label;
} WGPUCommandEncoderDescriptor;

typedef struct WGPUComputePassDescriptor {
    WGPUChainedStruct* nextInChain;
    WGPUStringView label;
    const void* timestampWrites;
} WGPUComputePassDescriptor;

typedef struct WGPUCommandBufferDescriptor {
    WGPUChainedStruct* nextInChain;
    WGPUStringView label;
} WGPUCommandBufferDescriptor;

typedef struct WGPUQueueWorkDoneCallbackInfo {
    WGPUChainedStruct* nextInChain;
    uint32_t mode;
    WGPUQueueWorkDoneCallback callback;
    void* userdata1;
    void* userdata2;
} WGPUQueueWorkDoneCallbackInfo;

// Differs from the work-done info only in its callback type.
typedef struct WGPUBufferMapCallbackInfo {
    WGPUChainedStruct* nextInChain;
    uint32_t mode;
    WGPUBufferMapCallback callback;
    void* userdata1;
    void* userdata2;
} WGPUBufferMapCallbackInfo;

}  // extern "C"
