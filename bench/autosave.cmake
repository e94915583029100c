# The autosave's work on the user-interface thread: a big set formatted and written atomically.
add_executable(autosave_bench ${CMAKE_CURRENT_SOURCE_DIR}/autosave_bench.cpp)
target_link_libraries(autosave_bench PRIVATE quillane_editor benchmark::benchmark)
