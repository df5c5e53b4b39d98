# What a user gets from the build: the install rules, the Debian package and the
# README's pictures of palvoro.
include(${CMAKE_CURRENT_LIST_DIR}/install.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/screenshots.cmake)
