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
