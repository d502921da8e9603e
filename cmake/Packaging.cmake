# `cpack -G DEB` in the build folder makes a Debian package of what `cmake --install` installs.
set(CPACK_PACKAGE_NAME calorimon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Calorimon")
set(CPACK_PACKAGE_CONTACT "Calorimon developers <dev@calorimon.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "measure CPU and GPU temperatures under load and compare cooling")
set(CPACK_PACKAGE_DESCRIPTION
    "Calorimon loads the CPU and the GPU for a chosen time, reads the temperatures at idle and
under load and posts the result to the Calorimon result service for comparison.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Linked libraries are found by dpkg-shlibdeps; the ones loaded at run time are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libvulkan1, ca-certificates")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "mesa-vulkan-drivers, pciutils, xdg-utils")
include(CPack)
