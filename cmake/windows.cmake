# What a Windows build (cmake/mingw-w64-x86_64.cmake) takes instead of the libraries that the
# POSIX build finds with pkg-config.
#
# yaz and libxml2 are opened as DLLs by the runs that read or write MARC records
# (src/marc/yaz_library.cpp), by the names of Index Data's Windows builds of yaz, when they are
# beside udcsplit.exe or on the PATH, and utf8proc by the name its own CMake build gives the DLL
# (src/marc/unicode_nfc.cpp). Debian builds none of them for MinGW, so their functions are
# declared by Debian's own headers (libyaz-dev, libxml2-dev, libutf8proc-dev): the functions the
# program calls take and give pointers, ints and sizes, alike on both systems. Two of those
# headers name the types of iconv and ICU, which MinGW lacks, for structures the program never
# touches: cmake/windows-headers has the names.
set(UDCSPLIT_YAZ_SONAME yaz5.dll)
set(UDCSPLIT_XML2_SONAME libxml2.dll)
set(UDCSPLIT_UTF8PROC_SONAME libutf8proc.dll)
set(UDCSPLIT_HOST_INCLUDE /usr/include CACHE PATH "Where Debian's yaz and libxml2 headers are")
foreach(header yaz/marcdisp.h libxml2/libxml/parser.h utf8proc.h)
  if(NOT EXISTS ${UDCSPLIT_HOST_INCLUDE}/${header})
    message(FATAL_ERROR "${UDCSPLIT_HOST_INCLUDE}/${header} is missing: scripts/setup --windows")
  endif()
endforeach()
# Only yaz/ and utf8proc.h of the host's include folder, so that no Linux header of the C library
# is seen.
set(UDCSPLIT_YAZ_HEADERS ${PROJECT_BINARY_DIR}/yaz-headers)
file(MAKE_DIRECTORY ${UDCSPLIT_YAZ_HEADERS})
file(CREATE_LINK ${UDCSPLIT_HOST_INCLUDE}/yaz ${UDCSPLIT_YAZ_HEADERS}/yaz SYMBOLIC)
file(CREATE_LINK ${UDCSPLIT_HOST_INCLUDE}/utf8proc.h ${UDCSPLIT_YAZ_HEADERS}/utf8proc.h SYMBOLIC)
# As compile options (SHELL: keeps CMake from merging the repeated -isystem).
set(YAZ_CFLAGS -DYAZ_HAVE_XML2=1 "SHELL:-isystem ${UDCSPLIT_YAZ_HEADERS}"
  "SHELL:-isystem ${PROJECT_SOURCE_DIR}/cmake/windows-headers")
set(LIBXML2_CFLAGS "SHELL:-isystem ${UDCSPLIT_HOST_INCLUDE}/libxml2")
# The read-path benchmark links yaz itself, which a Windows build cannot: its target is never
# built there, but names this one.
add_library(PkgConfig::YAZ INTERFACE IMPORTED)
message(STATUS "MARC records are read through ${UDCSPLIT_YAZ_SONAME}, ${UDCSPLIT_XML2_SONAME} and ${UDCSPLIT_UTF8PROC_SONAME}")

# The resources of udcsplit.exe (packaging/windows/udcsplit.rc.in): the icon, made from the SVG
# in the tree with Debian's rsvg-convert (librsvg2-bin) and icotool (icoutils), the version and
# the application manifest.
enable_language(RC)
find_program(UDCSPLIT_RSVG_CONVERT rsvg-convert)
find_program(UDCSPLIT_ICOTOOL icotool)
if(NOT UDCSPLIT_RSVG_CONVERT OR NOT UDCSPLIT_ICOTOOL)
  message(FATAL_ERROR "rsvg-convert and icotool make the icon of udcsplit.exe: scripts/setup --windows")
endif()
function(udcsplit_add_windows_resources target)
  set(source ${PROJECT_SOURCE_DIR}/packaging/windows)
  set(made ${PROJECT_BINARY_DIR}/resources)
  set(pngs)
  foreach(size 16 24 32 48 64 256)
    list(APPEND pngs ${made}/udcsplit-${size}.png)
    add_custom_command(OUTPUT ${made}/udcsplit-${size}.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${made}
      COMMAND ${UDCSPLIT_RSVG_CONVERT} -w ${size} -h ${size} -o ${made}/udcsplit-${size}.png
        ${source}/udcsplit.svg
      DEPENDS ${source}/udcsplit.svg VERBATIM)
  endforeach()
  # The 256-pixel image as PNG inside the icon, as Windows Vista and later read it: a tenth of
  # the size of its bitmap.
  add_custom_command(OUTPUT ${made}/udcsplit.ico
    COMMAND ${UDCSPLIT_ICOTOOL} -c -o ${made}/udcsplit.ico ${made}/udcsplit-16.png
      ${made}/udcsplit-24.png ${made}/udcsplit-32.png ${made}/udcsplit-48.png
      ${made}/udcsplit-64.png -r ${made}/udcsplit-256.png
    DEPENDS ${pngs} VERBATIM)
  set(UDCSPLIT_DESCRIPTION "Splits UDC notations into their components")
  set(UDCSPLIT_VERSION_QUAD
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(UDCSPLIT_VERSION_QUAD_DOTS
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  set(UDCSPLIT_ICON ${made}/udcsplit.ico)
  set(UDCSPLIT_MANIFEST ${made}/udcsplit.manifest)
  configure_file(${source}/udcsplit.manifest.in ${made}/udcsplit.manifest @ONLY)
  configure_file(${source}/udcsplit.rc.in ${made}/udcsplit.rc @ONLY)
  set_source_files_properties(${made}/udcsplit.rc PROPERTIES
    OBJECT_DEPENDS "${made}/udcsplit.ico;${made}/udcsplit.manifest")
  add_custom_target(${target}_icon DEPENDS ${made}/udcsplit.ico)
  target_sources(${target} PRIVATE ${made}/udcsplit.rc)
  add_dependencies(${target} ${target}_icon)
endfunction()
