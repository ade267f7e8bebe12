# The built pages in dist/ are gzip-compressed into a generated source at build time.
add_executable(embed_pages ${CMAKE_SOURCE_DIR}/cmake/embed_pages.cpp)
target_link_libraries(embed_pages PRIVATE ZLIB::ZLIB)

set(pages_source ${CMAKE_BINARY_DIR}/generated/embedded_pages.cpp)
add_custom_target(pages_bundle ALL
  COMMAND embed_pages ${CMAKE_SOURCE_DIR}/dist ${pages_source}
  BYPRODUCTS ${pages_source}
  COMMENT "Embedding dist/"
  VERBATIM)

add_library(orivane_pages STATIC ${pages_source})
add_dependencies(orivane_pages pages_bundle)
target_include_directories(orivane_pages PUBLIC ${CMAKE_SOURCE_DIR}/src)
