# The Debian package: `cpack -G DEB` in the build folder, or scripts/package.sh, which
# builds with Debian's compiler flags first. One package, palvoro, with both programs.
set(PV_PACKAGE_MAINTAINER "De makers van palvoro <makers@palvoro.invalid>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME palvoro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "De makers van palvoro")
set(CPACK_PACKAGE_CONTACT "${PV_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "paint program and converter for 16-colour VGA pictures")
set(CPACK_PACKAGE_DESCRIPTION
    "palvoro is a mouse-driven paint program with Dutch texts for 640 x 480 pictures
in 16 colours: lines, boxes, filled boxes and freehand strokes, undo and
scrolling, and a file browser for loading and saving uncompressed ILBM (.LBM)
files. It runs on a PC of its own, shown in a window, with DOS drives on
folders of your choice.

morvane converts a 16-colour ILBM, PCX or palette PNG picture into assembler
(MASM, NASM, GNU as) or C source that holds its four bit planes, or its colour
map.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PV_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
include(CPack)

# Builds the package from this build, unpacks it into a scratch root and checks what a
# user would get. A sanitizer build is no package.
if(NOT PV_SANITIZE AND TARGET palvoro AND TARGET morvane)
  add_test(NAME package.install
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/package/package_install.sh
                   ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
  set_tests_properties(package.install PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
endif()
