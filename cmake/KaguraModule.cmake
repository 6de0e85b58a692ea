# Warnings are errors in the game's own code.
function(kagura_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wshadow -Wfloat-conversion
    -include ${PROJECT_SOURCE_DIR}/cmake/QuietTempBuffer.h)
endfunction()

# A static library made of every source in the given folders (relative to the root).
function(kagura_library name)
  set(sources)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  kagura_warnings(${name})
endfunction()

# What each test folder links; a folder not listed links the whole game. The
# engine layer's tests get the engine alone, so a test (or an engine source)
# that reaches into the game fails to build.
set(KAGURA_TESTS_LINK_platform kagura_platform kagura_sdl)
set(KAGURA_TESTS_LAYERED_platform "platform/|support/")

# Fails the configuration when a test in a layered folder includes a project
# header from outside its layer; the files are watched so an edit re-checks them.
function(kagura_check_test_includes dir sources)
  set(allowed "${KAGURA_TESTS_LAYERED_${dir}}")
  if(NOT allowed)
    return()
  endif()
  foreach(source ${sources})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
      if(NOT header MATCHES "^(${allowed})")
        message(FATAL_ERROR "${source} includes ${header}: tests/${dir} may include only ${allowed}")
      endif()
    endforeach()
  endforeach()
endfunction()

# One test executable per subsystem folder under tests/, each case listed by CTest.
function(kagura_tests dir)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  kagura_check_test_includes(${dir} "${sources}")
  set(libraries kagura_app)
  if(DEFINED KAGURA_TESTS_LINK_${dir})
    set(libraries ${KAGURA_TESTS_LINK_${dir}})
  endif()
  set(target kagura_tests_${dir})
  add_executable(${target} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/TestEnvironment.cpp)
  kagura_warnings(${target})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${libraries} GTest::gtest_main GTest::gmock)
  # The SDL drivers come from tests/support/TestEnvironment.cpp: a list of variables here
  # would reach the discovered tests split in two.
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${dir})
endfunction()

# The layers of src/, lowest first: what the sources of each folder may include
# besides the system's and the libraries' headers. Arrows point down only; where
# a lower layer must reach a higher one it owns a small interface or callback
# that the higher one fills in.
set(KAGURA_LAYER_ORDER "app → content → battle, hub, story → services → core → platform, and story → battle")
set(KAGURA_LAYER_platform "platform/[^/]+$")
set(KAGURA_LAYER_platform_backend "platform/")
set(KAGURA_LAYER_core "platform/[^/]+$|core/")
set(KAGURA_LAYER_services "platform/[^/]+$|core/|services/")
set(KAGURA_LAYER_battle "platform/[^/]+$|core/|services/|battle/")
set(KAGURA_LAYER_hub "platform/[^/]+$|core/|services/|hub/")
set(KAGURA_LAYER_story "platform/[^/]+$|core/|services/|battle/|story/")
set(KAGURA_LAYER_content "platform/[^/]+$|core/|services/|battle/|hub/|story/|content/")
set(KAGURA_LAYER_app "platform/|core/|services/|battle/|hub/|story/|content/|app/")

# The layer of a source under src/: its folder, or the backend for a folder inside platform/.
function(kagura_layer_of source out)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${source})
  string(REGEX REPLACE "/[^/]+$" "" dir "${rel}")
  if(dir MATCHES "^platform/")
    set(dir platform_backend)
  endif()
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

# Fails the configuration when a source under src/ includes a project header
# from a layer above its own (or beside it); the files are watched so an edit
# re-checks them.
function(kagura_check_layers)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h)
  # Where each class's header lies (one module per class), to tell a forward
  # declaration of a class above from one of a class the layer may use.
  foreach(source ${sources})
    if(source MATCHES "/([A-Za-z0-9_]+)\\.h$")
      file(RELATIVE_PATH header ${PROJECT_SOURCE_DIR}/src ${source})
      list(APPEND headers_of_${CMAKE_MATCH_1} ${header})
    endif()
  endforeach()
  foreach(source ${sources})
    kagura_layer_of(${source} layer)
    set(allowed "${KAGURA_LAYER_${layer}}")
    if(NOT allowed)
      message(FATAL_ERROR "${source}: src/${layer} has no layer; give it a KAGURA_LAYER_ rule in cmake/KaguraModule.cmake")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
      if(NOT header MATCHES "^(${allowed})")
        string(REPLACE "[^/]+$" " (not its backends)" readable "${allowed}")
        string(REPLACE "|" ", " readable "${readable}")
        message(SEND_ERROR "${source} includes ${header}, against the layers (${KAGURA_LAYER_ORDER}): "
                            "src/${layer} may include only ${readable}. A lower layer reaches a higher one "
                            "through an interface or callback it owns, which the higher one fills in.")
      endif()
    endforeach()
    # A forward declaration names a class as surely as an include does.
    file(STRINGS ${source} declarations REGEX "^[ \t]*(class|struct)[ \t]+[A-Za-z0-9_]+[ \t]*;")
    foreach(line ${declarations})
      string(REGEX REPLACE "^[ \t]*(class|struct)[ \t]+([A-Za-z0-9_]+).*$" "\\2" name "${line}")
      set(reachable FALSE)
      foreach(header ${headers_of_${name}})
        if(header MATCHES "^(${allowed})")
          set(reachable TRUE)
        endif()
      endforeach()
      if(headers_of_${name} AND NOT reachable)
        list(GET headers_of_${name} 0 header)
        message(SEND_ERROR "${source} declares ${name}, the class of ${header}, against the layers "
                            "(${KAGURA_LAYER_ORDER}): src/${layer} may not name it. A lower layer reaches a "
                            "higher one through an interface or callback it owns, which the higher one fills in.")
      endif()
    endforeach()
  endforeach()
endfunction()
