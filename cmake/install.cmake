# The translations, the man page, the install rules and the Debian package (cpack -G DEB).
#
# Everything here is also built by a plain build, so that the tests find the catalogues in
# ${UDCSPLIT_LOCALE_DIR} and CI can check the man page that is installed.
include(GNUInstallDirs)

find_program(UDCSPLIT_MSGFMT msgfmt REQUIRED)
find_program(UDCSPLIT_GZIP gzip REQUIRED)

# One catalogue per po/<language>.po.
set(UDCSPLIT_LOCALE_DIR ${PROJECT_BINARY_DIR}/locale)
file(GLOB UDCSPLIT_PO_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/po/*.po)
set(UDCSPLIT_CATALOGUES)
foreach(po ${UDCSPLIT_PO_FILES})
  get_filename_component(language ${po} NAME_WE)
  set(mo ${UDCSPLIT_LOCALE_DIR}/${language}/LC_MESSAGES/udcsplit.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${UDCSPLIT_LOCALE_DIR}/${language}/LC_MESSAGES
    COMMAND ${UDCSPLIT_MSGFMT} --check -o ${mo} ${po}
    DEPENDS ${po} VERBATIM)
  list(APPEND UDCSPLIT_CATALOGUES ${mo})
  install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
endforeach()

# The man page carries the project's version; it is installed compressed, as Debian wants it.
set(UDCSPLIT_MAN_PAGE ${PROJECT_BINARY_DIR}/doc/udcsplit.1)
configure_file(${PROJECT_SOURCE_DIR}/doc/udcsplit.1 ${UDCSPLIT_MAN_PAGE} @ONLY)
add_custom_command(OUTPUT ${UDCSPLIT_MAN_PAGE}.gz
  COMMAND ${UDCSPLIT_GZIP} -9nkf ${UDCSPLIT_MAN_PAGE}
  DEPENDS ${UDCSPLIT_MAN_PAGE} VERBATIM)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/doc/changelog.gz
  COMMAND ${UDCSPLIT_GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > changelog.gz
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/doc
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog)
add_custom_target(udcsplit_data ALL DEPENDS ${UDCSPLIT_CATALOGUES} ${UDCSPLIT_MAN_PAGE}.gz
  ${PROJECT_BINARY_DIR}/doc/changelog.gz)

install(TARGETS udcsplit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${UDCSPLIT_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/completion/udcsplit
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
  ${PROJECT_SOURCE_DIR}/examples/INPUT.TXT ${PROJECT_SOURCE_DIR}/packaging/copyright
  ${PROJECT_BINARY_DIR}/doc/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME udcsplit)
set(CPACK_PACKAGE_VENDOR "The udcsplit developers")
set(CPACK_PACKAGE_CONTACT "The udcsplit developers <udcsplit@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "split UDC notations of a catalogue file into records")
set(CPACK_PACKAGE_DESCRIPTION
  "udcsplit reads a cataloguer's file of Universal Decimal Classification\n"
  "notations, one library item a line, and writes one record per component of\n"
  "every notation: the main-table number and its auxiliaries. Components that\n"
  "need a person's attention go to a file of their own, and every decision is\n"
  "written to a detailed log. It asks its six questions in a console dialog, or\n"
  "takes them as options in scripts and pipelines.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The binary opens yaz, libxml2 and utf8proc only when a run reads or writes MARC records, so
# dpkg-shlibdeps, which reads what it is linked with, cannot see them: Debian's packages of the
# three sonames (libyaz.so.5, libxml2.so.2, libutf8proc.so.2), yaz and libxml2 at least at the
# versions built against, are named here and joined by what dpkg-shlibdeps finds. utf8proc's
# pkg-config version is that of its soname, not of Debian's package, so none is named.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libyaz5 (>= ${YAZ_VERSION}), libxml2 (>= ${LIBXML2_VERSION}), libutf8proc2")
include(CPack)
