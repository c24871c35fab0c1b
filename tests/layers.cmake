# The layers hold. A file of a layer that includes a header of a layer
# above it, or of the screen column from the model, does not compile: each
# probe below must fail to build. The control, a layer including one below
# it, must build. k52 and the radio simulator need no curses library.
set(probe_dir ${CMAKE_CURRENT_BINARY_DIR}/layer_probes)
set(probes
  "objects:ui/toolkit/zwindows.h:fails"    # the model and the toolkit
  "files:dialogs/help.h:fails"             # the model and a dialog
  "link:screens/radio.h:fails"             # the model and a screen
  "k52:ui/page.h:fails"                    # k52 and the page loop
  "image:channels/channel1.h:fails"        # a layer and the one above it
  "ui:screens/channel_grid.h:fails"        # the page loop and a screen
  "screens:objects/rules.h:builds")        # the control
foreach(probe ${probes})
  string(REPLACE ":" ";" parts ${probe})
  list(GET parts 0 layer)
  list(GET parts 1 header)
  list(GET parts 2 expect)
  string(MAKE_C_IDENTIFIER "${layer}_includes_${header}" name)
  file(WRITE ${probe_dir}/${name}.cpp "#include \"${header}\"\n")
  add_library(probe_${name} OBJECT EXCLUDE_FROM_ALL ${probe_dir}/${name}.cpp)
  target_link_libraries(probe_${name} PRIVATE tq58_${layer})
  add_test(NAME build.Layers.${name}
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target probe_${name})
  set_tests_properties(build.Layers.${name} PROPERTIES RESOURCE_LOCK build_tree)
  if(expect STREQUAL "fails")
    set_tests_properties(build.Layers.${name} PROPERTIES WILL_FAIL TRUE)
  endif()
endforeach()

add_test(NAME build.Layers.ModelProgramsNeedNoCurses
         COMMAND sh -c "! readelf -d \"$1\" \"$2\" | grep -i -e curses -e tinfo" sh
                 $<TARGET_FILE:k52> $<TARGET_FILE:tq58-radiosim>)
