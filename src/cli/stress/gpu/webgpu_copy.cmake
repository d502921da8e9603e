# Copies the WebGPU library SOURCE into each folder of DESTINATIONS when it differs; warns and
# does nothing when the library has not been fetched.
if(NOT EXISTS "${SOURCE}")
  message(WARNING "WebGPU library not found at ${SOURCE}; run scripts/fetch-webgpu.sh "
                  "(without it the GPU load falls back to the CPU)")
  return()
endif()
foreach(dir IN LISTS DESTINATIONS)
  file(MAKE_DIRECTORY "${dir}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${SOURCE}"
                          "${dir}/libwebgpu_wrapper.so"
                  RESULT_VARIABLE copied)
  if(NOT copied EQUAL 0)
    message(FATAL_ERROR "Could not copy ${SOURCE} to ${dir}")
  endif()
endforeach()
