# The DXF reader and the whole import-dxf process on a generated mixed 100 MB drawing, each beside
# its floor, and an independent pure-Python DXF library's reading time on a 10 MB version.
add_executable(dxf_import_bench ${CMAKE_CURRENT_SOURCE_DIR}/dxf_import_bench.cpp)
target_link_libraries(dxf_import_bench PRIVATE quillane_import benchmark::benchmark)
if(TARGET quillane-cli)
  add_dependencies(dxf_import_bench quillane-cli)
  target_compile_definitions(dxf_import_bench PRIVATE
    QUILLANE_CLI_PATH="$<TARGET_FILE:quillane-cli>")
endif()
target_link_options(dxf_import_bench PRIVATE ${QUILLANE_LINK_ACROSS_FILES})
