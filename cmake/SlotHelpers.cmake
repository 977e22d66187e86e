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
  gtest_discover_tests(${T_NAME}
    PROPERTIES LABELS ${T_LABEL}
    DISCOVERY_TIMEOUT 60)
endfunction()

# slot_glob(<var> <dir> <pattern>): sources of a directory, picked up as files are added.
macro(slot_glob var dir pattern)
  file(GLOB ${var} CONFIGURE_DEPENDS "${dir}/${pattern}")
endmacro()
