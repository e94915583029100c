# Offsetting one long stroke of lines and arcs, selected as a whole.
add_executable(offset_bench ${CMAKE_CURRENT_SOURCE_DIR}/offset_bench.cpp)
target_link_libraries(offset_bench PRIVATE quillane_processing benchmark::benchmark)
# Every glyph of DejaVu Sans and Serif offset by ±0.5, timed, then judged against Boost's buffer.
add_executable(offset_glyph_bench ${CMAKE_CURRENT_SOURCE_DIR}/offset_glyph_bench.cpp)
target_link_libraries(offset_glyph_bench PRIVATE quillane_import benchmark::benchmark)
target_include_directories(offset_glyph_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
