# `cmake --install build --prefix P`: the two programs, their manual pages, palvoro's
# desktop entry, icons and AppStream file, and the README and licence notes. Nothing
# else: no libraries, headers, tests or benchmarks.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

foreach(program palvoro morvane)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

add_subdirectory(${PROJECT_SOURCE_DIR}/dist ${PROJECT_BINARY_DIR}/dist)
