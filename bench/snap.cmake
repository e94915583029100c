# Object snap over small and very large entity lists, the pointer in a busy area.
add_executable(snap_bench ${CMAKE_CURRENT_SOURCE_DIR}/snap_bench.cpp)
target_link_libraries(snap_bench PRIVATE quillane_commands benchmark::benchmark)
