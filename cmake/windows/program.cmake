# orivane.exe as a Windows program: the GUI subsystem (no console window of its own; its lines still reach a console
# or pipe it was started from, see platform/standard_streams.hpp) and its resources, compiled by the toolchain's
# windres: the manifest, the icon and the version block.
enable_language(RC)

# The repository has no icon of its own: one is made from a picture of the pie menu at build time, with the
# ImageMagick that scripts/setup installs.
find_program(imagemagick_convert NAMES convert REQUIRED)
set(icon_picture ${CMAKE_SOURCE_DIR}/docs/screenshots/pie-ring.png)
set(program_icon ${CMAKE_BINARY_DIR}/generated/orivane.ico)
add_custom_command(OUTPUT ${program_icon}
  COMMAND ${imagemagick_convert} ${icon_picture} -resize 256x256 -define icon:auto-resize=256,48,32,16 ${program_icon}
  DEPENDS ${icon_picture}
  COMMENT "Making the program's icon"
  VERBATIM)

set(program_manifest ${CMAKE_BINARY_DIR}/generated/orivane.manifest)
configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/orivane.manifest.in ${program_manifest} @ONLY)
set(program_resources ${CMAKE_BINARY_DIR}/generated/orivane.rc)
configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/orivane.rc.in ${program_resources} @ONLY)
set_source_files_properties(${program_resources} PROPERTIES OBJECT_DEPENDS "${program_icon};${program_manifest}")

target_sources(orivane PRIVATE ${program_resources})
target_link_options(orivane PRIVATE -mwindows)
