# Pen-up travel of a long paragraph in font order, nearest-first and nearest-first with 2-opt.
add_executable(pen_order_bench ${CMAKE_CURRENT_SOURCE_DIR}/pen_order_bench.cpp)
target_link_libraries(pen_order_bench PRIVATE quillane_output quillane_import benchmark::benchmark)
