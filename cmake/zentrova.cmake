# Unity builds: each target's sources compiled in batches, so the standard,
# Windows and GoogleTest headers are read once per batch rather than once per
# file (most of a tree's build was spent reading them). Files that cannot share
# a batch with their neighbours are listed in cmake/unity-skip.cmake.
option(ZENTROVA_UNITY "Compile each target's sources in batches (unity build)" ON)
set(CMAKE_UNITY_BUILD ${ZENTROVA_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
include(${CMAKE_CURRENT_LIST_DIR}/unity-skip.cmake)

# Keeps the files of ZENTROVA_UNITY_SKIP among SOURCES out of the batches.
function(zentrova_skip_unity)
  foreach(source IN LISTS ARGN)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
    if(relative IN_LIST ZENTROVA_UNITY_SKIP)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# Test programs and the test framework are built without optimisation: their
# own code is straight-line checks, optimising it took most of a tree's build,
# and the code under test keeps the tree's flags.
set(ZENTROVA_TEST_CODE_OPTIONS -O0)

# zentrova_library(NAME DIR [DEPS ...]): a static library of every .cpp under DIR
# (subfolders included), so a subsystem adds files without touching the build.
function(zentrova_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    zentrova_skip_unity(${sources})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
  endif()
  if(ARG_DEPS)
    if(sources)
      target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
      target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
  endif()
endfunction()

# zentrova_test(NAME DIR DEPS ...): one GoogleTest program of every .cpp in DIR,
# registered with CTest as one test (under Wine one process start costs ~0.5 s,
# so tests are not split per case).
function(zentrova_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(APPEND sources ${ARG_SOURCES})
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  zentrova_skip_unity(${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE ZENTROVA_FIXTURES="${ZENTROVA_FIXTURES}")
  target_compile_options(${name} PRIVATE ${ZENTROVA_TEST_CODE_OPTIONS})
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
endfunction()
