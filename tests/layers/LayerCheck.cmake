# Configures small trees against the layer check of cmake/KaguraModule.cmake: one
# that keeps the layers passes, and each way of naming a layer above (an include,
# a forward declaration) stops the configuration with the rule it breaks.
# cmake -DROOT=<repository> -DWORK=<scratch folder> -P LayerCheck.cmake
# A file is given as path=text, "~" standing for a line break and "@" for a semicolon.
function(configure_tree name expect_fail expect_text)
  set(tree ${WORK}/${name})
  file(REMOVE_RECURSE ${tree})
  foreach(pair ${ARGN})
    string(REPLACE "=" ";" parts "${pair}")
    list(GET parts 0 path)
    list(GET parts 1 text)
    string(REPLACE "~" "\n" text "${text}")
    string(REPLACE "@" ";" text "${text}")
    file(WRITE ${tree}/${path} "${text}\n")
  endforeach()
  file(WRITE ${tree}/CMakeLists.txt "cmake_minimum_required(VERSION 3.20)\nproject(layers NONE)\n"
       "include(${ROOT}/cmake/KaguraModule.cmake)\nkagura_check_layers()\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${tree} -B ${tree}/build RESULT_VARIABLE result
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \n\t]+" " " said "${err}")
  if(expect_fail AND result EQUAL 0)
    message(SEND_ERROR "${name}: configured, but it crosses the layers")
  elseif(NOT expect_fail AND NOT result EQUAL 0)
    message(SEND_ERROR "${name}: refused: ${said}")
  elseif(expect_fail AND NOT said MATCHES "${expect_text}")
    message(SEND_ERROR "${name}: refused without naming the rule (${expect_text}): ${said}")
  endif()
endfunction()

set(story "src/story/Dialogue.h=#pragma once~class Dialogue {}@")
set(core_base "src/core/Base.h=#pragma once~class Base {}@")
configure_tree(downwards FALSE ""
  "${story}" "${core_base}" "src/story/Uses.h=#include \"core/Base.h\"~class Base@~class Dialogue@")
configure_tree(include_up TRUE "src/core/Up.h includes story/Dialogue.h, against the layers .*src/core may include only"
  "${story}" "src/core/Up.h=#include \"story/Dialogue.h\"")
configure_tree(declaration_up TRUE "src/core/Up.h declares Dialogue, the class of story/Dialogue.h, against the layers"
  "${story}" "src/core/Up.h=#pragma once~class Dialogue@")
configure_tree(struct_sideways TRUE "src/hub/Side.h declares Dialogue, the class of story/Dialogue.h"
  "${story}" "src/hub/Side.h=#pragma once~  struct Dialogue@")
