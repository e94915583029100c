# Viewport redraw against the floor of one QPainter drawLines call with the same segments.
if(TARGET quillane_shell)
  add_executable(render_bench ${CMAKE_CURRENT_SOURCE_DIR}/render_bench.cpp)
  target_link_libraries(render_bench PRIVATE quillane_shell benchmark::benchmark)
endif()
