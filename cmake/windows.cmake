# What the Windows programs carry besides their code: the icon (made from
# packaging/tq58.svg at build time), a version resource, and a manifest
# that makes UTF-8 the program's code page (names pass whole between the
# program and the system, the command line too) and tells Windows the
# program knows Windows 10 and 11.
find_program(TQ58_RSVG rsvg-convert REQUIRED)
find_program(TQ58_ICOTOOL icotool REQUIRED)
set(TQ58_RES_DIR ${CMAKE_BINARY_DIR}/resources)
set(TQ58_ICON ${TQ58_RES_DIR}/tq58.ico)
set(icon_pngs "")
foreach(size 16 24 32 48 64 256)
  list(APPEND icon_pngs ${TQ58_RES_DIR}/tq58-${size}.png)
  add_custom_command(
    OUTPUT ${TQ58_RES_DIR}/tq58-${size}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TQ58_RES_DIR}
    COMMAND ${TQ58_RSVG} -w ${size} -h ${size} -o ${TQ58_RES_DIR}/tq58-${size}.png ${CMAKE_SOURCE_DIR}/packaging/tq58.svg
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/tq58.svg
    COMMENT "Drawing the icon at ${size} x ${size}")
endforeach()
add_custom_command(
  OUTPUT ${TQ58_ICON}
  COMMAND ${TQ58_ICOTOOL} -c -o ${TQ58_ICON} ${icon_pngs}
  DEPENDS ${icon_pngs}
  COMMENT "Making the Windows icon")

# tq58_windows_resources(target "description")
function(tq58_windows_resources target description)
  set(TQ58_RC_NAME ${target})
  set(TQ58_RC_DESCRIPTION ${description})
  set(TQ58_RC_ICON ${TQ58_ICON})
  set(TQ58_RC_MANIFEST ${TQ58_RES_DIR}/${target}.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/program.manifest.in ${TQ58_RC_MANIFEST} @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/program.rc.in ${TQ58_RES_DIR}/${target}.rc @ONLY)
  set_source_files_properties(${TQ58_RES_DIR}/${target}.rc PROPERTIES OBJECT_DEPENDS "${TQ58_ICON};${TQ58_RC_MANIFEST}")
  target_sources(${target} PRIVATE ${TQ58_RES_DIR}/${target}.rc)
endfunction()

tq58_windows_resources(k52 "KR-52 settings from the command line")
if(TARGET tq58)
  tq58_windows_resources(tq58 "KR-52 programming software")
endif()
