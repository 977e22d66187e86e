# The checks on the machine folders' declarations, each over a small tree of its own. CTest runs
#   cmake -DSLOT_CMAKE_DIR=<source>/cmake -P machine_declarations_test.cmake
# which reads each tree by running itself again with -DREAD_TREE=<tree>, as the build reads
# machines/: a tree it refuses must name the folder at fault.
cmake_minimum_required(VERSION 3.25)
if(DEFINED READ_TREE)
  include("${SLOT_CMAKE_DIR}/SlotMachines.cmake")
  slot_read_machines("${READ_TREE}" M)
  message("order: ${M_NUMBERS}")
  return()
endif()

set(_tree "${CMAKE_CURRENT_BINARY_DIR}/machine_declarations_tree")
set(_failed "")

# check(<case> <expected> [<path> <text>]...): a tree of two families (video: S021, and S017 built
# on it; cabinets: S006) with each <path> under it written with <text> ("\n" between lines), read
# by the build's reader; its output must hold <expected>.
function(check name expected)
  file(REMOVE_RECURSE "${_tree}")
  file(MAKE_DIRECTORY "${_tree}/video/family" "${_tree}/cabinets/family")
  set(_files
      video/s021/machine.cmake "slot_machine(NUMBER 21 FAMILY video)"
      video/s017/machine.cmake "slot_machine(NUMBER 17 FAMILY video BUILDS_ON 21)"
      cabinets/s006/machine.cmake "slot_machine(NUMBER 6 FAMILY cabinets)"
      ${ARGN})
  list(LENGTH _files _count)
  math(EXPR _last "${_count} - 1")
  foreach(k RANGE 0 ${_last} 2)
    math(EXPR _text_at "${k} + 1")
    list(GET _files ${k} _path)
    list(GET _files ${_text_at} _text)
    file(WRITE "${_tree}/${_path}" "${_text}\n")
  endforeach()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSLOT_CMAKE_DIR=${SLOT_CMAKE_DIR} -DREAD_TREE=${_tree} -P ${CMAKE_CURRENT_LIST_FILE}
    RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  # The reader's messages wrap long lines: compare them as one line.
  string(REGEX REPLACE "[ \n]+" " " _out "${_out}")
  string(FIND "${_out}" "${expected}" _at)
  set(_refused FALSE)
  if(NOT _result EQUAL 0)
    set(_refused TRUE)
  endif()
  string(FIND "${expected}" "order: " _is_order)
  if(_at EQUAL -1 OR (_is_order EQUAL 0 AND _refused))
    message(SEND_ERROR "${name}: expected '${expected}', got (exit ${_result}): ${_out}")
    set(_failed "${_failed};${name}" PARENT_SCOPE)
  endif()
endfunction()

check("every machine after the machines it builds on, then by number" "order: 6;21;17")
check("a machine folder without a declaration" "machines/video/s023 declares no machine"
      video/s023/S023.cpp "int x;")
check("a machine.cmake that declares nothing" "machines/video/s021/machine.cmake declares no machine"
      video/s021/machine.cmake "# S021")
check("a folder that declares its machine twice" "machines/video/s021/machine.cmake: the machine is declared twice"
      video/s021/machine.cmake "slot_machine(NUMBER 21 FAMILY video)\nslot_machine(NUMBER 21 FAMILY video)")
check("one number declared by two folders"
      "machines/video/s021 declares machine 21, which machines/cabinets/s021 declares already"
      cabinets/s021/machine.cmake "slot_machine(NUMBER 21 FAMILY cabinets)")
check("a number its folder does not spell" "machines/video/s022/machine.cmake: declares machine 23, whose folder is s023, not s022"
      video/s022/machine.cmake "slot_machine(NUMBER 23 FAMILY video)")
check("a number spelt with its folder's zeros" "machines/video/s022/machine.cmake: NUMBER '022' is no catalogue number"
      video/s022/machine.cmake "slot_machine(NUMBER 022 FAMILY video)")
check("another family's name" "machines/video/s022/machine.cmake: declares FAMILY 'cabinets', but the folder is in the family video"
      video/s022/machine.cmake "slot_machine(NUMBER 22 FAMILY cabinets)")
check("a machine built on one no folder declares" "machines/video/s017 builds on machine 19, which no folder declares"
      video/s017/machine.cmake "slot_machine(NUMBER 17 FAMILY video BUILDS_ON 19)")
check("machines built on each other" "build on each other in a circle: machines/video/s017, machines/video/s021"
      video/s021/machine.cmake "slot_machine(NUMBER 21 FAMILY video BUILDS_ON 17)")
check("a builds_on.txt left from before" "machines/video/s017/builds_on.txt is read no more"
      video/s017/builds_on.txt "s021")
check("a folder under machines/ without family/" "machines/toys is no family"
      toys/s030/machine.cmake "slot_machine(NUMBER 30 FAMILY toys)")

file(REMOVE_RECURSE "${_tree}")
if(_failed)
  message(FATAL_ERROR "failed:${_failed}")
endif()
