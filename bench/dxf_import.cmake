# The DXF reader on a generated 100 MB drawing, beside a floor that only splits and parses it.
add_executable(dxf_import_bench ${CMAKE_CURRENT_SOURCE_DIR}/dxf_import_bench.cpp)
target_link_libraries(dxf_import_bench PRIVATE quillane_import benchmark::benchmark)
