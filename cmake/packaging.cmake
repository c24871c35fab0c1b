# What makes TQ58 at home on a Debian system, beside the programs and their
# data: manual pages, bash completion, documentation, a desktop entry and an
# AppStream file, stripped programs on install, and the .deb package.
#
# Everything is built into the build tree in the layout of an install
# (share/man/man1, share/bash-completion/completions, ...), so that the
# programs and the tests find it there as they find the data.
#
# Included from the root CMakeLists.txt after the programs and the tests are
# defined.

# The component ID of the desktop entry, the AppStream file and the icon (a
# reverse domain name, lower case), and the package's maintainer.
set(TQ58_APP_ID "org.tq58.tq58" CACHE STRING "Desktop and AppStream ID of TQ58")
set(TQ58_PACKAGE_MAINTAINER "TQ58 maintainers <tq58@example.org>" CACHE STRING
    "Maintainer field of the Debian package")

# The programs installed in bin/.
set(TQ58_PROGRAMS tq58 k52 tq58-radiosim)
find_program(GZIP gzip REQUIRED)

# tq58-radiosim --version, as the other two programs have it.
target_compile_definitions(tq58-radiosim PRIVATE TQ58_VERSION="${PROJECT_VERSION}")

set(TQ58_SHARE_OUT ${CMAKE_BINARY_DIR}/share)
set(TQ58_PACKAGING_SRC ${CMAKE_SOURCE_DIR}/packaging)

# Manual pages: roff in man/, the version filled in, compressed as Debian
# keeps them (gzip -n: the same bytes at every build). The pages name the
# installed files under the prefix they are installed to, which a package
# sets only at install time (/usr for cpack): the build tree's pages name the
# configured prefix, and the install writes its own with the prefix then.
set(TQ58_MAN_OUT ${TQ58_SHARE_OUT}/man/man1)
set(TQ58_MAN_PAGES)
foreach(program IN LISTS TQ58_PROGRAMS)
  set(template ${CMAKE_BINARY_DIR}/man/${program}.1.in)
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
  set(TQ58_MAN_PREFIX "@TQ58_MAN_PREFIX@")
  configure_file(${CMAKE_SOURCE_DIR}/man/${program}.1.in ${template} @ONLY)
  set(TQ58_MAN_PREFIX ${CMAKE_INSTALL_PREFIX})
  configure_file(${template} ${page} @ONLY)
  add_custom_command(
    OUTPUT ${TQ58_MAN_OUT}/${program}.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TQ58_MAN_OUT}
    COMMAND ${GZIP} -9n -c ${page} > ${TQ58_MAN_OUT}/${program}.1.gz
    DEPENDS ${page}
    COMMENT "Compressing the manual page ${program}(1)")
  list(APPEND TQ58_MAN_PAGES ${TQ58_MAN_OUT}/${program}.1.gz)
  install(CODE "
    set(TQ58_MAN_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    # Staged in a folder of this install's own: two installs of one build
    # tree at once (the install test beside cpack's) must not write one file.
    string(MD5 install_key \"\$ENV{DESTDIR}|\${CMAKE_INSTALL_PREFIX}\")
    set(staged \"${CMAKE_BINARY_DIR}/man/install/\${install_key}/${program}.1\")
    configure_file(\"${template}\" \"\${staged}\" @ONLY)
    execute_process(COMMAND \"${GZIP}\" -9nf \"\${staged}\" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"\${staged} could not be compressed\")
    endif()
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1\" TYPE FILE
         FILES \"\${staged}.gz\")")
endforeach()

# Bash completion: k52 writes its own from its command definitions (in the
# root file); one file serves tq58 and tq58-radiosim, under both names, as
# bash-completion loads a command's completion by the command's name.
set(TQ58_COMPLETION_OUT ${TQ58_SHARE_OUT}/bash-completion/completions)
add_custom_command(
  OUTPUT ${TQ58_COMPLETION_OUT}/tq58 ${TQ58_COMPLETION_OUT}/tq58-radiosim
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TQ58_COMPLETION_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy ${TQ58_PACKAGING_SRC}/tq58.bash-completion ${TQ58_COMPLETION_OUT}/tq58
  COMMAND ${CMAKE_COMMAND} -E create_symlink tq58 ${TQ58_COMPLETION_OUT}/tq58-radiosim
  DEPENDS ${TQ58_PACKAGING_SRC}/tq58.bash-completion
  COMMENT "Copying the bash completion of tq58 and tq58-radiosim")
install(FILES ${TQ58_COMPLETION_OUT}/tq58 ${TQ58_COMPLETION_OUT}/tq58-radiosim
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# Documentation: the README, compressed, and the help text the program
# shows (a link to the one in the data directory).
set(TQ58_DOC_OUT ${TQ58_SHARE_OUT}/doc/tq58)
add_custom_command(
  OUTPUT ${TQ58_DOC_OUT}/README.md.gz ${TQ58_DOC_OUT}/TQ58.HLP
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TQ58_DOC_OUT}
  COMMAND ${GZIP} -9n -c ${CMAKE_SOURCE_DIR}/README.md > ${TQ58_DOC_OUT}/README.md.gz
  COMMAND ${CMAKE_COMMAND} -E create_symlink ../../tq58/TQ58.HLP ${TQ58_DOC_OUT}/TQ58.HLP
  DEPENDS ${CMAKE_SOURCE_DIR}/README.md
  COMMENT "Writing the documentation directory")
install(FILES ${TQ58_DOC_OUT}/README.md.gz ${TQ58_DOC_OUT}/TQ58.HLP DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The licence in the form Debian reads (a machine-readable copyright file),
# the Debian changelog, and lintian's notes on what it would take for a fault.
set(TQ58_CHANGELOG_GZ ${TQ58_DOC_OUT}/changelog.gz)
add_custom_command(
  OUTPUT ${TQ58_CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TQ58_DOC_OUT}
  COMMAND ${GZIP} -9n -c ${TQ58_PACKAGING_SRC}/changelog > ${TQ58_CHANGELOG_GZ}
  DEPENDS ${TQ58_PACKAGING_SRC}/changelog
  COMMENT "Compressing the changelog")
configure_file(${TQ58_PACKAGING_SRC}/copyright ${TQ58_DOC_OUT}/copyright COPYONLY)
install(FILES ${TQ58_CHANGELOG_GZ} ${TQ58_DOC_OUT}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${TQ58_PACKAGING_SRC}/tq58.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME tq58)

# The desktop entry (a terminal program), its icon and the AppStream file
# software centres list it by.
set(TQ58_DESKTOP ${TQ58_SHARE_OUT}/applications/${TQ58_APP_ID}.desktop)
set(TQ58_METAINFO ${TQ58_SHARE_OUT}/metainfo/${TQ58_APP_ID}.metainfo.xml)
set(TQ58_ICON ${TQ58_SHARE_OUT}/icons/hicolor/scalable/apps/${TQ58_APP_ID}.svg)
configure_file(${TQ58_PACKAGING_SRC}/tq58.desktop.in ${TQ58_DESKTOP} @ONLY)
configure_file(${TQ58_PACKAGING_SRC}/tq58.metainfo.xml.in ${TQ58_METAINFO} @ONLY)
configure_file(${TQ58_PACKAGING_SRC}/tq58.svg ${TQ58_ICON} COPYONLY)
install(FILES ${TQ58_DESKTOP} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TQ58_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TQ58_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

add_custom_target(packaging_files ALL DEPENDS
  ${TQ58_MAN_PAGES} ${TQ58_COMPLETION_OUT}/tq58 ${TQ58_COMPLETION_OUT}/tq58-radiosim
  ${TQ58_DOC_OUT}/README.md.gz ${TQ58_DOC_OUT}/TQ58.HLP ${TQ58_CHANGELOG_GZ})

# Installed programs carry no debug information or symbol table, whether
# installed with --strip or not: strip runs on the installed copies, as
# Debian's dh_strip does. The programs in the build tree keep theirs.
if(NOT CMAKE_STRIP)
  message(FATAL_ERROR "No strip program found: the installed programs would keep their debug information")
endif()
foreach(program IN LISTS TQ58_PROGRAMS)
  install(CODE "
    set(bindir \"${CMAKE_INSTALL_BINDIR}\")
    if(NOT IS_ABSOLUTE \"\${bindir}\")
      set(bindir \"\${CMAKE_INSTALL_PREFIX}/\${bindir}\")
    endif()
    set(installed \"\$ENV{DESTDIR}\${bindir}/$<TARGET_FILE_NAME:${program}>\")
    message(STATUS \"Stripping: \${installed}\")
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment --remove-section=.note
                            \"\${installed}\" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"\${installed} could not be stripped\")
    endif()")
endforeach()

# The Debian package: cpack -G DEB (or the "package" target) in the build
# tree. The programs go under /usr, as a package installs them; the
# dependencies come from the programs themselves (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tq58)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The TQ58 developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programming software for the KR-52 portable radio")
set(CPACK_PACKAGE_DESCRIPTION [=[
TQ58 reads the settings of a KR-52 portable two-way radio over a serial
cable, edits its channels, tones, groups, keys and signalling codes in a
full-screen text interface, keeps them in .K52 data files, prints a report
and programs the radio back.

The package also holds k52, which works on the same data files from the
command line (settings as YAML, channels as CSV, checks, reports, upload
and download), and tq58-radiosim, a radio simulator on a pseudo-terminal
for trying it all without a radio.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TQ58_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Files, Print sends the report to "lp" unless tq58.ini says otherwise.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# The tests of the install and of the package, on this build tree.
add_test(NAME install.InstalledLikeADebianProgram
         COMMAND ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR} ${TQ58_APP_ID})
add_test(NAME install.DebianPackageHoldsEveryInstalledFile
         COMMAND ${CMAKE_SOURCE_DIR}/tests/install/package_test.sh ${CMAKE_BINARY_DIR} ${TQ58_APP_ID})
set_tests_properties(install.InstalledLikeADebianProgram install.DebianPackageHoldsEveryInstalledFile
                     PROPERTIES TIMEOUT 120)
# The end-to-end tests complete file names with the scripts in the build tree.
add_dependencies(e2e_tests packaging_files k52_completion)
