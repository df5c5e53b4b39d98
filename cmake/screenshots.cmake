# The README's pictures of palvoro (docs/*.png), made by working the program under the
# script host. scripts/screenshots.sh writes them; the test fails once they no longer
# show what the program shows.
add_executable(readme_screenshots ${PROJECT_SOURCE_DIR}/tools/readme_screenshots.cpp)
target_link_libraries(readme_screenshots PRIVATE paint_lib host_script)
add_test(NAME docs.readme_screenshots
         COMMAND readme_screenshots --check ${PROJECT_SOURCE_DIR}/docs)
