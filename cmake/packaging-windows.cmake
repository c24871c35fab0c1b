# The Windows packages, made by CPack in the build tree: a zip to unpack
# anywhere (tq58-<version>-win64.zip) and an NSIS installer
# (tq58-<version>-win64-setup.exe) into Program Files, with a Start-menu
# entry that opens TQ58 in a console of 80 x 25 in the user's
# Documents\TQ58 and a "TQ58 command prompt" with k52 on its PATH. Both
# hold the two programs, the default data files, the help text and its
# index beside them (where the programs look), the launchers, and the
# README and the manuals as text with CR LF line ends.
#
#   cmake --build build-windows --target package
#
# Included from the root CMakeLists.txt for Windows builds.

set(TQ58_WIN_PACKAGING_SRC ${CMAKE_SOURCE_DIR}/packaging/windows)
set(TQ58_WIN_DOC_OUT ${CMAKE_BINARY_DIR}/doc)

# The README and the manual pages as text for Notepad: CR LF line ends, the
# manuals set by groff without overstriking.
find_program(GROFF groff REQUIRED)
set(TQ58_WIN_DOCS ${TQ58_WIN_DOC_OUT}/README.txt)
add_custom_command(
  OUTPUT ${TQ58_WIN_DOC_OUT}/README.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TQ58_WIN_DOC_OUT}
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/README.md -DOUT=${TQ58_WIN_DOC_OUT}/README.txt
          -P ${TQ58_WIN_PACKAGING_SRC}/crlf.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/README.md ${TQ58_WIN_PACKAGING_SRC}/crlf.cmake
  COMMENT "Writing README.txt")
foreach(program tq58 k52)
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
  configure_file(${CMAKE_SOURCE_DIR}/man/${program}.1.in ${page} @ONLY)
  set(text ${TQ58_WIN_DOC_OUT}/${program}.txt)
  add_custom_command(
    OUTPUT ${text}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TQ58_WIN_DOC_OUT}
    COMMAND ${GROFF} -t -man -Tascii -Wchar -P-c -P-b -P-u ${page} > ${text}.lf
    COMMAND ${CMAKE_COMMAND} -DIN=${text}.lf -DOUT=${text} -P ${TQ58_WIN_PACKAGING_SRC}/crlf.cmake
    DEPENDS ${page} ${TQ58_WIN_PACKAGING_SRC}/crlf.cmake
    COMMENT "Writing the manual of ${program} as text")
  list(APPEND TQ58_WIN_DOCS ${text})
endforeach()
add_custom_target(windows_docs ALL DEPENDS ${TQ58_WIN_DOCS})

# Everything in the one folder of the install: the programs find their data
# beside themselves.
install(TARGETS tq58 k52 RUNTIME DESTINATION . COMPONENT windows)
install(FILES ${TQ58_DATA_OUT}/DEFAULTV.K52 ${TQ58_DATA_OUT}/defaultu.k52 ${TQ58_DATA_OUT}/TQ58.HLP
        ${TQ58_DATA_OUT}/TQ58.HDX ${TQ58_WIN_DOCS}
        ${TQ58_WIN_PACKAGING_SRC}/tq58-start.cmd ${TQ58_WIN_PACKAGING_SRC}/tq58-prompt.cmd
        DESTINATION . COMPONENT windows)

set(CPACK_PACKAGE_NAME "TQ58")
set(CPACK_PACKAGE_VENDOR "TQ58")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "TQ58, the programming software of the KR-52 radio, and k52")
set(CPACK_PACKAGE_FILE_NAME "tq58-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "TQ58")
set(CPACK_GENERATOR "ZIP;NSIS")
set(CPACK_STRIP_FILES TRUE)
# Only what the component above holds: the Unix install rules (bin/,
# share/) are not for Windows.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};windows;/")

set(CPACK_NSIS_PACKAGE_NAME "TQ58")  # also the Start-menu folder
set(CPACK_NSIS_DISPLAY_NAME "TQ58 ${PROJECT_VERSION}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MODIFY_PATH OFF)  # the system PATH stays as it is
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY ".")
set(CPACK_NSIS_INSTALLED_ICON_NAME "tq58.exe")
# The Start-menu entries: TQ58 through its launcher (80 x 25, the user's
# Documents\TQ58), and a command prompt with k52 on its PATH. The
# uninstaller removes them with the files it installed; the user's data
# files, settings and upload history (Documents\TQ58, %APPDATA%\TQ58,
# %LOCALAPPDATA%\TQ58) stay.
set(CPACK_NSIS_CREATE_ICONS_EXTRA "
  CreateShortCut '$SMPROGRAMS\\\\$STARTMENU_FOLDER\\\\TQ58.lnk' '$INSTDIR\\\\tq58-start.cmd' '' '$INSTDIR\\\\tq58.exe' 0
  CreateShortCut '$SMPROGRAMS\\\\$STARTMENU_FOLDER\\\\TQ58 command prompt.lnk' '$WINDIR\\\\System32\\\\cmd.exe' '/k \\\"$INSTDIR\\\\tq58-prompt.cmd\\\"' '$WINDIR\\\\System32\\\\cmd.exe' 0
")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "
  Delete '$SMPROGRAMS\\\\$MUI_TEMP\\\\TQ58.lnk'
  Delete '$SMPROGRAMS\\\\$MUI_TEMP\\\\TQ58 command prompt.lnk'
")
configure_file(${TQ58_WIN_PACKAGING_SRC}/cpack-options.cmake.in ${CMAKE_BINARY_DIR}/cpack-options.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/cpack-options.cmake)
include(CPack)

# The packages under Wine: the zip runs wherever it is unpacked, the
# installer installs and uninstalls silently.
set(TQ58_WIN_PACKAGE_BASE ${CMAKE_BINARY_DIR}/tq58-${PROJECT_VERSION}-win64)
add_test(NAME win.package.Make COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target package)
set_tests_properties(win.package.Make PROPERTIES FIXTURES_SETUP windows_packages RESOURCE_LOCK build_tree)
add_test(NAME win.package.ZipAndInstaller
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/tq58_package_test.sh ${TQ58_WIN_PACKAGE_BASE}.zip
                 ${TQ58_WIN_PACKAGE_BASE}-setup.exe ${PROJECT_VERSION})
set_tests_properties(win.package.ZipAndInstaller PROPERTIES FIXTURES_REQUIRED windows_packages TIMEOUT 300)

# tq58.exe end to end: the harness of the Linux build (TQ58_LINUX_BUILD,
# as for k52.exe) drives it under Wine in a pseudo-terminal beside the
# Linux tq58 and the radio simulator. COM1 of the prefix is the
# simulator's while it runs: the k52.exe link test takes it too.
# A printer command for those tests: its input into a file.
add_executable(tq58_print_sink ${CMAKE_SOURCE_DIR}/tests/windows/tq58_print_sink.cpp)
if(TQ58_LINUX_BUILD AND EXISTS ${TQ58_LINUX_BUILD}/bin/tq58exe_e2e_tests)
  add_test(NAME win.e2e.Tq58Exe COMMAND ${TQ58_LINUX_BUILD}/bin/tq58exe_e2e_tests)
  set_tests_properties(win.e2e.Tq58Exe PROPERTIES
                       ENVIRONMENT "TQ58_EXE=$<TARGET_FILE:tq58>;TQ58_PRINT_SINK=$<TARGET_FILE:tq58_print_sink>"
                       TIMEOUT 600 RESOURCE_LOCK wine_com1)
else()
  add_test(NAME win.e2e.Tq58ExeNeedsTheLinuxBuild
           COMMAND ${CMAKE_COMMAND} -E echo "no Linux build to drive tq58.exe with: set TQ58_LINUX_BUILD (./test.sh builds both)")
  set_tests_properties(win.e2e.Tq58ExeNeedsTheLinuxBuild PROPERTIES WILL_FAIL TRUE)
endif()
