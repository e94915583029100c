# Centre lines: accuracy against thickened Hershey strokes, and their time per glyph and per font.
add_executable(centre_lines_bench ${CMAKE_CURRENT_SOURCE_DIR}/centre_lines_bench.cpp)
target_link_libraries(centre_lines_bench PRIVATE quillane_import benchmark::benchmark)
target_include_directories(centre_lines_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
