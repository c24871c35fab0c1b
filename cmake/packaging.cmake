# What makes TQ58 at home on a Debian system, beside the programs and their
# data.
#
# Included from the root CMakeLists.txt after the programs and the tests are
# defined.

# tq58-radiosim --version, as the other two programs have it.
if(TARGET tq58-radiosim)
  target_compile_definitions(tq58-radiosim PRIVATE TQ58_VERSION="${PROJECT_VERSION}")
endif()

# Bash completion: k52 writes its own from its command definitions (in the
# root file); one file serves tq58 and tq58-radiosim, under both names, as
# bash-completion loads a command's completion by the command's name. Built
# into the build tree as they are installed.
set(TQ58_COMPLETION_OUT ${CMAKE_BINARY_DIR}/share/bash-completion/completions)
add_custom_command(
  OUTPUT ${TQ58_COMPLETION_OUT}/tq58 ${TQ58_COMPLETION_OUT}/tq58-radiosim
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TQ58_COMPLETION_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/tq58.bash-completion ${TQ58_COMPLETION_OUT}/tq58
  COMMAND ${CMAKE_COMMAND} -E create_symlink tq58 ${TQ58_COMPLETION_OUT}/tq58-radiosim
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/tq58.bash-completion
  COMMENT "Copying the bash completion of tq58 and tq58-radiosim")
install(FILES ${TQ58_COMPLETION_OUT}/tq58 ${TQ58_COMPLETION_OUT}/tq58-radiosim
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
add_custom_target(packaging_files ALL DEPENDS ${TQ58_COMPLETION_OUT}/tq58 ${TQ58_COMPLETION_OUT}/tq58-radiosim)

# The end-to-end tests complete file names with the scripts in the build tree.
if(TARGET e2e_tests)
  add_dependencies(e2e_tests packaging_files)
  if(TARGET k52_completion)
    add_dependencies(e2e_tests k52_completion)
  endif()
endif()
