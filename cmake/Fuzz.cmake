# The save file's fuzz target: libFuzzer feeds arbitrary bytes to the load-and-repair path,
# the code that then uses the record, and the game booted on it with the player bot. Built
# with clang, by default in the sanitizer build; CTest runs it for a fixed number of inputs
# on a copy of the seed corpus.
set(KAGURA_FUZZ_DEFAULT OFF)
if(KAGURA_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(KAGURA_FUZZ_DEFAULT ON)
endif()
option(KAGURA_FUZZ "Build the save-file fuzz target (clang's libFuzzer)" ${KAGURA_FUZZ_DEFAULT})
if(NOT KAGURA_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(WARNING "KAGURA_FUZZ needs clang's libFuzzer; the fuzz target is not built")
  return()
endif()

# Coverage feedback where the bytes go: parsing, repair, load, loot, the stat formulas.
set_source_files_properties(
  src/core/SaveData.cpp src/core/SaveJson.cpp src/core/SaveJsonRepair.cpp src/core/SaveJsonLoot.cpp
  src/core/GameControllerStatus.cpp src/platform/Storage.cpp
  PROPERTIES COMPILE_OPTIONS -fsanitize=fuzzer-no-link)

add_executable(kagura_fuzz_saveload tests/fuzz/SaveLoadFuzz.cpp)
kagura_warnings(kagura_fuzz_saveload)
target_link_libraries(kagura_fuzz_saveload PRIVATE kagura_app)
set(KAGURA_FUZZ_FLAGS -fsanitize=fuzzer)
if(NOT KAGURA_SANITIZE)
  list(APPEND KAGURA_FUZZ_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined)
endif()
target_compile_options(kagura_fuzz_saveload PRIVATE ${KAGURA_FUZZ_FLAGS})
target_link_options(kagura_fuzz_saveload PRIVATE ${KAGURA_FUZZ_FLAGS})

if(KAGURA_TESTS)
  add_test(NAME SaveLoadFuzz
    COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:kagura_fuzz_saveload>
            -DCORPUS=${PROJECT_SOURCE_DIR}/tests/fuzz/corpus -DWORK=${CMAKE_CURRENT_BINARY_DIR}/fuzz-saveload
            -DRUNS=2000 -DMAX_SECONDS=120 -P ${PROJECT_SOURCE_DIR}/tests/fuzz/RunFuzz.cmake)
endif()
