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
