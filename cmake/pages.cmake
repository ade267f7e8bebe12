# The built pages in dist/ are gzip-compressed into a generated source at build time, by a tool that runs on the
# build machine. A cross build cannot run its own executables here, so it builds the tool for the host.
if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(host_tool_dir ${CMAKE_BINARY_DIR}/host-embed-pages)
  ExternalProject_Add(embed_pages_host
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/cmake/embed_pages
    BINARY_DIR ${host_tool_dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${host_tool_dir}/embed_pages)
  set(embed_pages_command ${host_tool_dir}/embed_pages)
  set(embed_pages_target embed_pages_host)
else()
  add_subdirectory(${CMAKE_SOURCE_DIR}/cmake/embed_pages ${CMAKE_BINARY_DIR}/embed_pages)
  set(embed_pages_command embed_pages)
  set(embed_pages_target embed_pages)
endif()

set(pages_source ${CMAKE_BINARY_DIR}/generated/embedded_pages.cpp)
add_custom_target(pages_bundle ALL
  COMMAND ${embed_pages_command} ${CMAKE_SOURCE_DIR}/dist ${pages_source}
  BYPRODUCTS ${pages_source}
  COMMENT "Embedding dist/"
  VERBATIM)
add_dependencies(pages_bundle ${embed_pages_target})

add_library(orivane_pages STATIC ${pages_source})
add_dependencies(orivane_pages pages_bundle)
target_include_directories(orivane_pages PUBLIC ${CMAKE_SOURCE_DIR}/src)
