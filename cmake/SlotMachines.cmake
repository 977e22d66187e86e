# The machines, as their folders declare them. Each machine folder machines/<family>/sNNN/ holds a
# machine.cmake with one line:
#   slot_machine(NUMBER <catalogue number> FAMILY <family> [BUILDS_ON <number>...])
# Its folder is named from the number (s021 for 21), its class and registration function too
# (S021, RegisterS021), and BUILDS_ON names the machines whose code it reuses. slot_read_machines
# reads every declaration, refuses one that does not fit its folder, and orders the machines for
# registration: each after the machines it builds on, then by number. Runs in script mode too
# (cmake -P), which is how cmake/tests/machine_declarations_test.cmake drives it.

# slot_machine_name(<var> <number> [LOWER]): "S021" for 21 ("s021" with LOWER).
function(slot_machine_name var number)
  string(LENGTH "${number}" _length)
  set(_name "${number}")
  while(_length LESS 3)
    set(_name "0${_name}")
    math(EXPR _length "${_length} + 1")
  endwhile()
  if("${ARGN}" STREQUAL "LOWER")
    set(${var} "s${_name}" PARENT_SCOPE)
  else()
    set(${var} "S${_name}" PARENT_SCOPE)
  endif()
endfunction()

# A machine folder's declaration; called only by its machine.cmake, as slot_read_machines reads it.
function(slot_machine)
  if(NOT DEFINED _slot_reading)
    message(FATAL_ERROR "slot_machine() is called only from a machine folder's machine.cmake")
  endif()
  set(_where "machines/${_slot_reading}/machine.cmake")
  cmake_parse_arguments(M "" "NUMBER;FAMILY" "BUILDS_ON" ${ARGN})
  if(M_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${_where}: slot_machine() does not take '${M_UNPARSED_ARGUMENTS}'")
  endif()
  if(_slot_declared)
    message(FATAL_ERROR "${_where}: the machine is declared twice; one slot_machine() a folder")
  endif()
  if(NOT M_NUMBER MATCHES "^(0|[1-9][0-9]?[0-9]?)$")
    message(FATAL_ERROR "${_where}: NUMBER '${M_NUMBER}' is no catalogue number (0 to 999)")
  endif()
  slot_machine_name(_folder ${M_NUMBER} LOWER)
  if(NOT _folder STREQUAL _slot_folder)
    message(FATAL_ERROR "${_where}: declares machine ${M_NUMBER}, whose folder is ${_folder}, not ${_slot_folder}")
  endif()
  if(NOT M_FAMILY STREQUAL _slot_family)
    message(FATAL_ERROR "${_where}: declares FAMILY '${M_FAMILY}', but the folder is in the family ${_slot_family}")
  endif()
  foreach(base ${M_BUILDS_ON})
    if(NOT base MATCHES "^(0|[1-9][0-9]?[0-9]?)$" OR base EQUAL M_NUMBER)
      message(FATAL_ERROR "${_where}: BUILDS_ON '${base}' is no other machine's number")
    endif()
  endforeach()
  set(_slot_declared TRUE PARENT_SCOPE)
  set(_slot_number ${M_NUMBER} PARENT_SCOPE)
  set(_slot_builds_on ${M_BUILDS_ON} PARENT_SCOPE)
endfunction()

# slot_read_machines(<machines folder> <prefix>): every family folder's machines. Sets
# <prefix>_FAMILIES (the family folders' names, sorted), <prefix>_NUMBERS (the machines in
# registration order) and for each number N: <prefix>_<N>_DIR (its folder), _FAMILY, _NAME
# ("S021"), _FOLDER ("s021") and _BUILDS_ON (numbers). A folder under a family that declares no
# machine, declares one twice or one another folder declares, or names a machine that is not
# there, is a fatal error naming it.
function(slot_read_machines root prefix)
  # A folder added or removed configures again (a script run reads the tree once).
  set(_watch CONFIGURE_DEPENDS)
  if(CMAKE_SCRIPT_MODE_FILE)
    set(_watch "")
  endif()
  file(GLOB _entries LIST_DIRECTORIES true ${_watch} "${root}/*")
  set(_families "")
  set(_numbers "")
  foreach(family_dir ${_entries})
    if(NOT IS_DIRECTORY "${family_dir}")
      continue()
    endif()
    get_filename_component(_family "${family_dir}" NAME)
    if(NOT IS_DIRECTORY "${family_dir}/family")
      message(FATAL_ERROR "machines/${_family} is no family: a family folder holds family/ and one folder per machine")
    endif()
    list(APPEND _families ${_family})
    file(GLOB _machine_dirs LIST_DIRECTORIES true ${_watch} "${family_dir}/*")
    foreach(machine_dir ${_machine_dirs})
      get_filename_component(_slot_folder "${machine_dir}" NAME)
      if(NOT IS_DIRECTORY "${machine_dir}" OR _slot_folder STREQUAL "family")
        continue()
      endif()
      set(_slot_reading "${_family}/${_slot_folder}")
      set(_slot_family "${_family}")
      if(NOT EXISTS "${machine_dir}/machine.cmake")
        message(FATAL_ERROR "machines/${_slot_reading} declares no machine: it needs a machine.cmake with "
                            "slot_machine(NUMBER <number> FAMILY ${_family})")
      endif()
      if(EXISTS "${machine_dir}/builds_on.txt")
        message(FATAL_ERROR "machines/${_slot_reading}/builds_on.txt is read no more: name the machines it "
                            "builds on in machine.cmake (BUILDS_ON <number>)")
      endif()
      set(_slot_declared FALSE)
      include("${machine_dir}/machine.cmake")
      if(NOT _slot_declared)
        message(FATAL_ERROR "machines/${_slot_reading}/machine.cmake declares no machine: it calls "
                            "slot_machine(NUMBER <number> FAMILY ${_family})")
      endif()
      if(_slot_number IN_LIST _numbers)
        message(FATAL_ERROR "machines/${_slot_reading} declares machine ${_slot_number}, which "
                            "machines/${_dir_of_${_slot_number}} declares already")
      endif()
      list(APPEND _numbers ${_slot_number})
      set(_dir_of_${_slot_number} "${_slot_reading}")
      set(${prefix}_${_slot_number}_DIR "${machine_dir}" PARENT_SCOPE)
      set(${prefix}_${_slot_number}_FAMILY "${_family}" PARENT_SCOPE)
      set(${prefix}_${_slot_number}_FOLDER "${_slot_folder}" PARENT_SCOPE)
      slot_machine_name(_name ${_slot_number})
      set(${prefix}_${_slot_number}_NAME "${_name}" PARENT_SCOPE)
      set(${prefix}_${_slot_number}_BUILDS_ON "${_slot_builds_on}" PARENT_SCOPE)
      set(_bases_of_${_slot_number} ${_slot_builds_on})
    endforeach()
  endforeach()

  foreach(number ${_numbers})
    foreach(base ${_bases_of_${number}})
      if(NOT base IN_LIST _numbers)
        message(FATAL_ERROR "machines/${_dir_of_${number}} builds on machine ${base}, which no folder declares")
      endif()
    endforeach()
  endforeach()

  # Registration order: the lowest number whose bases are all placed, again and again.
  list(SORT _numbers COMPARE NATURAL)
  set(_left ${_numbers})
  set(_order "")
  while(_left)
    set(_next "")
    foreach(number ${_left})
      set(_ready TRUE)
      foreach(base ${_bases_of_${number}})
        if(NOT base IN_LIST _order)
          set(_ready FALSE)
        endif()
      endforeach()
      if(_ready)
        set(_next ${number})
        break()
      endif()
    endforeach()
    if(_next STREQUAL "")
      set(_cycle "")
      foreach(number ${_left})
        list(APPEND _cycle "machines/${_dir_of_${number}}")
      endforeach()
      list(JOIN _cycle ", " _cycle)
      message(FATAL_ERROR "these machines build on each other in a circle: ${_cycle}")
    endif()
    list(APPEND _order ${_next})
    list(REMOVE_ITEM _left ${_next})
  endwhile()

  list(SORT _families)
  set(${prefix}_FAMILIES ${_families} PARENT_SCOPE)
  set(${prefix}_NUMBERS ${_order} PARENT_SCOPE)
endfunction()

# slot_write_machine_list(<prefix> <file>): the C++ list of the machines slot_read_machines read,
# in registration order (DeclaredMachines, app/game_registry.h). Written only when it changes.
function(slot_write_machine_list prefix file)
  set(_declarations "")
  set(_rows "")
  foreach(number ${${prefix}_NUMBERS})
    set(_name ${${prefix}_${number}_NAME})
    string(APPEND _declarations "void Register${_name}(plat::Registries& registries);\n")
    string(APPEND _rows "    {${number}, \"${_name}\", \"${${prefix}_${number}_FAMILY}\", &Register${_name}},\n")
  endforeach()
  set(_text "// Generated by cmake/SlotMachines.cmake from each machine folder's machine.cmake: edit those.
#include \"game_registry.h\"

${_declarations}
namespace {
constexpr DeclaredMachine kMachines[] = {
${_rows}};
}  // namespace

std::span<const DeclaredMachine> DeclaredMachines() { return kMachines; }
")
  file(CONFIGURE OUTPUT "${file}" CONTENT "${_text}" @ONLY)
endfunction()

# slot_write_machine_number(<prefix> <number> <folder>): the machine's number and name for its C++
# code, <folder>/<sNNN>/<SNNN>Number.h (namespace sNNN: kNumber, kName). Named after the machine,
# since a machine also sees the headers of the machines it builds on. Written only when it changes.
function(slot_write_machine_number prefix number folder)
  set(_name ${${prefix}_${number}_NAME})
  set(_space ${${prefix}_${number}_FOLDER})
  set(_text "// Generated by cmake/SlotMachines.cmake from machines/${${prefix}_${number}_FAMILY}/${_space}/machine.cmake: edit that.
#pragma once
#include <string_view>

namespace ${_space} {
// The catalogue number: the lobby's, the template's (\"Prefab/NNN\") and the maths entry's.
inline constexpr int kNumber = ${number};
// The machine's name, as its root object, maths entry and log lines spell it.
inline constexpr std::string_view kName = \"${_name}\";
}  // namespace ${_space}
")
  file(CONFIGURE OUTPUT "${folder}/${_space}/${_name}Number.h" CONTENT "${_text}" @ONLY)
endfunction()
