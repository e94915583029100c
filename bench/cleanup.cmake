# The cleanup pass on imported-drawing sizes.
add_executable(cleanup_bench ${CMAKE_CURRENT_SOURCE_DIR}/cleanup_bench.cpp)
target_link_libraries(cleanup_bench PRIVATE quillane_processing benchmark::benchmark)
