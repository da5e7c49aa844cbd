# Checks the #include lines of one library against its link rule; run as
#   cmake -DRULES=<library's rules file> -DSTAMP=<file> [-DDEPFILE=<file>]
#         [-DPROBE=<file> -DPROBE_AS=<folder> [-DPROBE_ONLY=ON]]
#         -P TervaneloCheckIncludes.cmake
# The rules file (written at configure time by tervanelo_check_include_rules)
# gives the library, its rule, what it links, its sources and the owner of
# every folder and file of ours. Each included header is found as the compiler
# would find it (beside the including file for a quoted name, then in the
# folders of ours), and its owner must be the library itself or a library it
# links whose name its rule allows. A Qt module header (<QtWidgets/...>, which
# Qt's root include folder lets any Qt library reach) needs that module among
# the links. The library's own headers are followed, so a forbidden include
# in one of them is found too; uic forms count by the headers of their
# promoted widgets. PROBE checks one more file as if it lay in PROBE_AS (with
# PROBE_ONLY, that file alone): the include-rule tests use it.

cmake_minimum_required(VERSION 3.16)
include(${RULES})

# Owner of a path: the file's own entry, else the deepest folder of ours that
# holds it; empty when the path is not ours (system and generated headers).
function(_owner_of path out)
  set(_owner "")
  if(DEFINED OWNER_FILE_${path})
    set(_owner "${OWNER_FILE_${path}}")
  else()
    set(_best_length 0)
    foreach(_folder IN LISTS OWNED_FOLDERS)
      string(LENGTH "${_folder}" _length)
      string(SUBSTRING "${path}" 0 ${_length} _head)
      if(_head STREQUAL _folder AND _length GREATER _best_length)
        string(SUBSTRING "${path}" ${_length} 1 _next)
        if(_next STREQUAL "/")
          set(_best_length ${_length})
          set(_owner "${OWNER_FOLDER_${_folder}}")
        endif()
      endif()
    endforeach()
  endif()
  set(${out} "${_owner}" PARENT_SCOPE)
endfunction()

set(_failures "")
set(_count 0)
set(_scanned "")

# A refusal; kept as lines, since a rule's text may hold a semicolon.
macro(_fail text)
  string(APPEND _failures "\n  ${text}")
  math(EXPR _count "${_count} + 1")
endmacro()

# Judges one include; a header of the library's own is queued for scanning.
macro(_judge name quoted from_dir where)
  set(_found "")
  if(${quoted} AND EXISTS "${from_dir}/${name}" AND NOT IS_DIRECTORY "${from_dir}/${name}")
    get_filename_component(_found "${from_dir}/${name}" ABSOLUTE)
  else()
    foreach(_dir IN LISTS SEARCH_FOLDERS)
      if(EXISTS "${_dir}/${name}" AND NOT IS_DIRECTORY "${_dir}/${name}")
        get_filename_component(_found "${_dir}/${name}" ABSOLUTE)
        break()
      endif()
    endforeach()
  endif()
  if(_found)
    _owner_of("${_found}" _owner)
    if(_owner STREQUAL LIBRARY)
      if(NOT _found IN_LIST _scanned AND NOT _found IN_LIST _queue)
        list(APPEND _queue "${_found}")
      endif()
    elseif(_owner)
      if(_owner MATCHES "${FORBIDDEN}")
        _fail("${where}: ${name} belongs to ${_owner}, which ${LIBRARY} may not use (${LIBRARY}: ${RULE_TEXT})")
      elseif(NOT _owner IN_LIST LINKED)
        _fail("${where}: ${name} belongs to ${_owner}, which ${LIBRARY} does not link (${LIBRARY}: ${RULE_TEXT})")
      endif()
    endif()
  elseif("${name}" MATCHES "^(Qt(Core|Gui|Widgets|OpenGL|PrintSupport|Svg|Test|Concurrent|Network|Xml|Sql|DBus|Multimedia|Qml|Quick))(/|$)")
    string(REGEX REPLACE "^Qt" "Qt5::" _module "${CMAKE_MATCH_1}")
    if(_module MATCHES "${FORBIDDEN}")
      _fail("${where}: ${name} is a header of ${_module}, which ${LIBRARY} may not use (${LIBRARY}: ${RULE_TEXT})")
    elseif(NOT _module IN_LIST LINKED)
      _fail("${where}: ${name} is a header of ${_module}, which ${LIBRARY} does not link (${LIBRARY}: ${RULE_TEXT})")
    endif()
  elseif("${name}" MATCHES "^vtk-[0-9.]+/" AND NOT LINKS_VTK)
    _fail("${where}: ${name} is a VTK header, and ${LIBRARY} does not link VTK (${LIBRARY}: ${RULE_TEXT})")
  endif()
endmacro()

# A file's includes; shown with its path inside the source tree.
macro(_scan file as_dir)
  file(RELATIVE_PATH _shown "${SOURCE_ROOT}" "${file}")
  if(_shown MATCHES "^\\.\\./")
    set(_shown "${file}")
  endif()
  if("${file}" MATCHES "\\.ui$")
    file(STRINGS "${file}" _lines REGEX "<header[^>]*>[^<]+</header>")
    foreach(_line IN LISTS _lines)
      string(REGEX REPLACE ".*<header[^>]*>([^<]+)</header>.*" "\\1" _name "${_line}")
      string(STRIP "${_name}" _name)
      _judge("${_name}" TRUE "${as_dir}" "${_shown} (promoted widget)")
    endforeach()
  else()
    file(STRINGS "${file}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(_line IN LISTS _lines)
      if(_line MATCHES "include[ \t]*\"([^\"]+)\"")
        _judge("${CMAKE_MATCH_1}" TRUE "${as_dir}" "${_shown}")
      elseif(_line MATCHES "include[ \t]*<([^>]+)>")
        _judge("${CMAKE_MATCH_1}" FALSE "${as_dir}" "${_shown}")
      endif()
    endforeach()
  endif()
  list(APPEND _scanned "${file}")
endmacro()

set(_queue ${LIBRARY_SOURCES})
if(PROBE_ONLY)
  set(_queue "")
endif()
if(PROBE)
  get_filename_component(_probe "${PROBE}" ABSOLUTE)
  _scan("${_probe}" "${PROBE_AS}")
endif()
while(_queue)
  list(POP_FRONT _queue _file)
  if(EXISTS "${_file}" AND NOT _file IN_LIST _scanned)
    get_filename_component(_dir "${_file}" DIRECTORY)
    _scan("${_file}" "${_dir}")
  endif()
endwhile()

if(_failures)
  message(FATAL_ERROR "${LIBRARY} includes ${_count} header(s) its rule forbids:${_failures}")
endif()

# The listed sources are dependencies of the check already; the depfile adds
# the library's own headers it reached that are not listed. (The Makefile
# generators keep every name a depfile ever gave: a listed file named here
# would be named again at each run, and once gone keep the check running.)
if(DEPFILE)
  set(_deps "")
  foreach(_file IN LISTS _scanned)
    if(_file IN_LIST LIBRARY_SOURCES)
      continue()
    endif()
    string(REPLACE " " "\\ " _file "${_file}")
    string(APPEND _deps " \\\n  ${_file}")
  endforeach()
  file(WRITE "${DEPFILE}" "${STAMP}:${_deps}\n")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
