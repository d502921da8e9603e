# `cpack -G DEB` in the build folder makes two Debian packages from one build: calorimon (the tool,
# its WebGPU library and manual page) and calorimon-server (the service, its manual page, its
# systemd unit and /etc/default/calorimon-server). Each file is installed into one of the
# components "tool" and "server".
set(CALORIMON_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

find_program(GZIP gzip REQUIRED)
# calorimon_man_page(<file> <section> <component>): the hand-written page of packaging/, compressed
# at build time and installed with the component.
function(calorimon_man_page file section component)
  set(compressed ${PROJECT_BINARY_DIR}/man/${file}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${GZIP} -n -9 -c ${CALORIMON_PACKAGING_DIR}/${file} > ${compressed}
    DEPENDS ${CALORIMON_PACKAGING_DIR}/${file}
    COMMENT "Manual page ${file}")
  add_custom_target(man_${file} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section}
          COMPONENT ${component})
endfunction()

calorimon_man_page(calorimon.1 1 tool)
set(CPACK_COMPONENTS_ALL tool)
if(CALORIMON_SERVER)
  calorimon_man_page(calorimon-server.8 8 server)
  # Debian's places for a unit and its settings, outside the /usr prefix.
  install(FILES ${CALORIMON_PACKAGING_DIR}/calorimon-server.service
          DESTINATION /lib/systemd/system COMPONENT server)
  # Readable by root only: it may hold the PostgreSQL password.
  install(FILES ${CALORIMON_PACKAGING_DIR}/calorimon-server.default
          DESTINATION /etc/default RENAME calorimon-server
          PERMISSIONS OWNER_READ OWNER_WRITE COMPONENT server)
  list(APPEND CPACK_COMPONENTS_ALL server)
endif()

set(CPACK_PACKAGE_NAME calorimon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Calorimon")
set(CPACK_PACKAGE_CONTACT "Calorimon developers <dev@calorimon.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE calorimon)
# Linked libraries are found by dpkg-shlibdeps over each package's own files; the ones loaded at
# run time are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Each package's description: its summary line, then the text.
set(CPACK_DEBIAN_TOOL_PACKAGE_NAME calorimon)
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_TOOL_DESCRIPTION
    "measure CPU and GPU temperatures under load and compare cooling
Calorimon loads the CPU and the GPU for a chosen time, reads the temperatures at idle and
under load and posts the result to the Calorimon result service for comparison.")
set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS "libvulkan1, ca-certificates")
set(CPACK_DEBIAN_TOOL_PACKAGE_RECOMMENDS "mesa-vulkan-drivers, pciutils, xdg-utils")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME calorimon-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_DESCRIPTION
    "result service of Calorimon, the cooling comparison tool
calorimon-server stores the results and debug logs that calorimon posts and serves their
pages and comparisons, keeping them in SQLite or PostgreSQL. The package runs it at boot as
calorimon-server.service, a sandboxed systemd unit with a dynamic user.")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    "${CALORIMON_PACKAGING_DIR}/conffiles;${CALORIMON_PACKAGING_DIR}/postinst;${CALORIMON_PACKAGING_DIR}/prerm;${CALORIMON_PACKAGING_DIR}/postrm")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
