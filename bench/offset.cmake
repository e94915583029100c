# Offsetting one long stroke of lines and arcs, selected as a whole.
add_executable(offset_bench ${CMAKE_CURRENT_SOURCE_DIR}/offset_bench.cpp)
target_link_libraries(offset_bench PRIVATE quillane_processing benchmark::benchmark)
