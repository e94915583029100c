# Reading and writing the single-line font formats.
add_executable(font_formats_bench ${CMAKE_CURRENT_SOURCE_DIR}/font_formats_bench.cpp)
target_link_libraries(font_formats_bench PRIVATE quillane_import benchmark::benchmark)
