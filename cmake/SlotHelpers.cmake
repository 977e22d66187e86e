# Helpers shared by the modules.

# slot_add_tests(NAME <target> LABEL <label> SOURCES <files...> LIBS <libs...>)
# One GoogleTest binary, its cases discovered into CTest with the given label.
function(slot_add_tests)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT SLOT_WITH_TESTS OR NOT T_SOURCES)
    return()
  endif()
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  # Tests find their fixture folders from the source root, whatever path the compiler was given.
  target_compile_definitions(${T_NAME} PRIVATE SLOT_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
  set(_props LABELS ${T_LABEL})
  if(T_LABEL STREQUAL "e2e")
    # Whole-game cases play hundreds of spins through every screen; under the sanitizers, beside
    # other tests, they need longer than the default limit.
    list(APPEND _props TIMEOUT 900)
  endif()
  gtest_discover_tests(${T_NAME}
    PROPERTIES ${_props}
    DISCOVERY_TIMEOUT 60)
endfunction()

# slot_glob(<var> <dir> <pattern>): sources of a directory, picked up as files are added.
macro(slot_glob var dir pattern)
  file(GLOB ${var} CONFIGURE_DEPENDS "${dir}/${pattern}")
endmacro()

# slot_layer_library(<target> DIR <dir> LIBS <libs...> [OWN_HEADERS])
# A static library of every source under <dir> outside its tests/ folders, linking only the
# libraries below it. An interface library while the folder has no sources yet. OWN_HEADERS puts
# <dir> itself on the include path of the library and of what links it.
function(slot_layer_library target)
  cmake_parse_arguments(L "OWN_HEADERS" "DIR" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${L_DIR}/*.cpp")
  list(FILTER _srcs EXCLUDE REGEX "/tests/")
  # Fuzz targets are built apart, with clang (platform/fuzz/run.sh).
  list(FILTER _srcs EXCLUDE REGEX "/fuzz/")
  foreach(pattern ${L_EXCLUDE})
    list(FILTER _srcs EXCLUDE REGEX "${pattern}")
  endforeach()
  if(_srcs)
    add_library(${target} ${SLOT_LIBRARY_TYPE} ${_srcs})
    set(_scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    set(_scope INTERFACE)
  endif()
  target_include_directories(${target} ${_scope} ${CMAKE_SOURCE_DIR})
  if(L_OWN_HEADERS)
    target_include_directories(${target} ${_scope} ${L_DIR})
  endif()
  target_link_libraries(${target} ${_scope} ${L_LIBS})
endfunction()

# slot_dir_tests(<target> DIR <dir> LIBS <libs...>): the unit tests of <dir>/tests (not its support/).
function(slot_dir_tests target)
  cmake_parse_arguments(T "" "DIR;LABEL" "LIBS" ${ARGN})
  if(NOT SLOT_WITH_TESTS)
    return()
  endif()
  file(GLOB_RECURSE _tests CONFIGURE_DEPENDS "${T_DIR}/tests/*.cpp")
  list(FILTER _tests EXCLUDE REGEX "/tests/support/")
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  if(_tests)
    slot_add_tests(NAME ${target} LABEL ${T_LABEL} SOURCES ${_tests} LIBS ${T_LIBS})
    target_include_directories(${target} PRIVATE "${T_DIR}/tests")
  endif()
endfunction()
