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

# One test executable per subsystem folder under tests/, each case listed by CTest.
function(kagura_tests dir)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target kagura_tests_${dir})
  add_executable(${target} ${sources})
  kagura_warnings(${target})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE kagura_app GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy\\;SDL_VIDEODRIVER=dummy")
endfunction()
