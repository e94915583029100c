# Converting an installed font into a set, beside FreeType's own cost of reading the same glyphs.
add_executable(truetype_bench ${CMAKE_CURRENT_SOURCE_DIR}/truetype_bench.cpp)
target_link_libraries(truetype_bench PRIVATE quillane_import Freetype::Freetype benchmark::benchmark)
