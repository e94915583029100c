# The printed page: one page of a large drawing written as a vector PDF, and drawn into the preview.
if(TARGET quillane_shell)
  add_executable(print_bench ${CMAKE_CURRENT_SOURCE_DIR}/print_bench.cpp)
  target_link_libraries(print_bench PRIVATE quillane_shell benchmark::benchmark)
endif()
