# What makes TQ58 at home on a Debian system, beside the programs and their
# data.
#
# Included from the root CMakeLists.txt after the programs and the tests are
# defined.

# tq58-radiosim --version, as the other two programs have it.
if(TARGET tq58-radiosim)
  target_compile_definitions(tq58-radiosim PRIVATE TQ58_VERSION="${PROJECT_VERSION}")
endif()
