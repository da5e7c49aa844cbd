# Each library states what it may link; the rules are checked at configure
# time over everything the library brings in, not only its own link line: a
# library that links a widget library through another one breaks its rule as
# surely as one that links it directly. ARCHITECTURE.md lists the rules.
#
# tervanelo_layer_rule(<target> "<what the rule says>" <regex of forbidden links>)
# records a rule; tervanelo_check_layer_rules() checks them all once every
# target exists (libraries link targets defined in later folders). Every
# library of the products needs a rule: one without is refused by name, so
# that a new library cannot escape the checks by having none. Libraries of
# the folders in TERVANELO_LAYER_FREE_DIRS (relative to the project, default
# tests and bench) are the test programs' own and need none.

function(tervanelo_layer_rule target text forbidden)
  set_property(GLOBAL APPEND PROPERTY TERVANELO_LAYER_RULES "${target}")
  set_property(GLOBAL PROPERTY TERVANELO_LAYER_RULE_TEXT_${target} "${text}")
  set_property(GLOBAL PROPERTY TERVANELO_LAYER_RULE_FORBIDDEN_${target} "${forbidden}")
endfunction()

# The names of the links of one item, with generator expressions such as
# $<LINK_ONLY:x> (a static library's private links) reduced to their target.
function(_tervanelo_direct_links item out)
  set(_result "")
  if(TARGET ${item})
    get_target_property(_aliased ${item} ALIASED_TARGET)
    if(_aliased)
      set(item ${_aliased})
    endif()
    get_target_property(_type ${item} TYPE)
    set(_props INTERFACE_LINK_LIBRARIES)
    get_target_property(_imported ${item} IMPORTED)
    if(NOT _imported AND NOT _type STREQUAL "INTERFACE_LIBRARY")
      list(APPEND _props LINK_LIBRARIES)
    endif()
    foreach(_prop IN LISTS _props)
      get_target_property(_links ${item} ${_prop})
      if(_links)
        foreach(_link IN LISTS _links)
          string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _link "${_link}")
          string(REGEX REPLACE "^\\$<\\$<[^>]*>:(.*)>$" "\\1" _link "${_link}")
          if(_link AND NOT _link MATCHES "^\\$<|^-")
            list(APPEND _result "${_link}")
          endif()
        endforeach()
      endif()
    endforeach()
  endif()
  set(${out} "${_result}" PARENT_SCOPE)
endfunction()

# Every library target reaches, with the chain that brings each in. Both the
# link and the include checks ask for it: it is found once and kept.
function(_tervanelo_link_closure target out_links out_chains)
  get_property(_known GLOBAL PROPERTY TERVANELO_CLOSURE_LINKS_${target} SET)
  if(_known)
    get_property(_links GLOBAL PROPERTY TERVANELO_CLOSURE_LINKS_${target})
    get_property(_chains GLOBAL PROPERTY TERVANELO_CLOSURE_CHAINS_${target})
    set(${out_links} "${_links}" PARENT_SCOPE)
    set(${out_chains} "${_chains}" PARENT_SCOPE)
    return()
  endif()
  set(_seen "")
  set(_queue ${target})
  set(_chain_${target} ${target})
  while(_queue)
    list(POP_FRONT _queue _item)
    _tervanelo_direct_links(${_item} _links)
    foreach(_link IN LISTS _links)
      if(NOT _link IN_LIST _seen)
        list(APPEND _seen ${_link})
        set(_chain_${_link} "${_chain_${_item}} -> ${_link}")
        list(APPEND _queue ${_link})
      endif()
    endforeach()
  endwhile()
  set(_chains "")
  foreach(_link IN LISTS _seen)
    list(APPEND _chains "${_chain_${_link}}")
  endforeach()
  set_property(GLOBAL PROPERTY TERVANELO_CLOSURE_LINKS_${target} "${_seen}")
  set_property(GLOBAL PROPERTY TERVANELO_CLOSURE_CHAINS_${target} "${_chains}")
  set(${out_links} "${_seen}" PARENT_SCOPE)
  set(${out_chains} "${_chains}" PARENT_SCOPE)
endfunction()

# The library targets defined in `dir` and the folders under it.
function(_tervanelo_libraries dir out)
  set(_result "")
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_target IN LISTS _targets)
    get_target_property(_type ${_target} TYPE)
    if(_type MATCHES "^(STATIC|SHARED|MODULE|OBJECT|INTERFACE)_LIBRARY$")
      list(APPEND _result ${_target})
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_subdir IN LISTS _subdirs)
    _tervanelo_libraries(${_subdir} _more)
    list(APPEND _result ${_more})
  endforeach()
  set(${out} "${_result}" PARENT_SCOPE)
endfunction()

function(_tervanelo_check_every_library_has_a_rule)
  get_property(_ruled GLOBAL PROPERTY TERVANELO_LAYER_RULES)
  if(DEFINED TERVANELO_LAYER_FREE_DIRS)
    set(_free ${TERVANELO_LAYER_FREE_DIRS})
  else()
    set(_free tests bench)
  endif()
  _tervanelo_libraries(${PROJECT_SOURCE_DIR} _libraries)
  foreach(_library IN LISTS _libraries)
    if(_library IN_LIST _ruled)
      continue()
    endif()
    get_target_property(_dir ${_library} SOURCE_DIR)
    file(RELATIVE_PATH _relative ${PROJECT_SOURCE_DIR} ${_dir})
    if(_relative STREQUAL "")
      set(_relative ".")
    endif()
    set(_exempt FALSE)
    foreach(_folder IN LISTS _free)
      if(_relative STREQUAL _folder OR _relative MATCHES "^${_folder}/")
        set(_exempt TRUE)
      endif()
    endforeach()
    if(NOT _exempt)
      message(FATAL_ERROR "${_library} (in ${_relative}) has no layer rule: give it one "
                          "with tervanelo_layer_rule beside its add_library, and a row in "
                          "ARCHITECTURE.md")
    endif()
  endforeach()
endfunction()

function(tervanelo_check_layer_rules)
  _tervanelo_check_every_library_has_a_rule()
  get_property(_targets GLOBAL PROPERTY TERVANELO_LAYER_RULES)
  foreach(_target IN LISTS _targets)
    if(NOT TARGET ${_target})
      message(FATAL_ERROR "A layer rule names ${_target}, which is not a target")
    endif()
    get_property(_text GLOBAL PROPERTY TERVANELO_LAYER_RULE_TEXT_${_target})
    get_property(_forbidden GLOBAL PROPERTY TERVANELO_LAYER_RULE_FORBIDDEN_${_target})
    _tervanelo_link_closure(${_target} _links _chains)
    foreach(_chain IN LISTS _chains)
      string(REGEX REPLACE "^.* -> " "" _link "${_chain}")
      if(_link MATCHES "${_forbidden}")
        message(FATAL_ERROR "${_target} breaks its rule (${_text}): ${_chain}")
      endif()
    endforeach()
  endforeach()
endfunction()

# The forbidden links of the rules that recur.
set(TERVANELO_GUI_LINKS "Qt5::(Gui|Widgets|OpenGL|PrintSupport|Svg)|VTK::|^vtk")
set(TERVANELO_WIDGET_LINKS "Qt5::(Widgets|OpenGL|PrintSupport)|VTK::|^vtk")
set(TERVANELO_VTK_LINKS "VTK::|^vtk")
# The file-format libraries one by one, for the rules that allow some of them.
set(TERVANELO_ZIP_LINKS "LIBZIP|libzip")
set(TERVANELO_PROJ_LINKS "PROJ::|^proj$")
set(TERVANELO_DSP_LINKS "liquid")
set(TERVANELO_CEREAL_LINKS "cereal")
set(TERVANELO_FORMAT_LINKS
  "${TERVANELO_ZIP_LINKS}|${TERVANELO_PROJ_LINKS}|${TERVANELO_DSP_LINKS}|${TERVANELO_CEREAL_LINKS}")
# The program's own libraries above the core.
set(TERVANELO_UPPER_LINKS "tervanelo_(trace_views|geometry_views|refraction_views|section_view|palette_widgets|project_files|exports|export_dialogs|licenses|app)$")

# The includes follow the same rules, checked when a library is built: every
# library and program with a rule gets a step before its build (a header-only
# library: in every build) that
# reads its #include lines (cmake/TervaneloCheckIncludes.cmake) and fails the
# build on a header owned by a library its rule forbids or it does not link,
# or on a Qt module header of a module it does not link. A library owns the
# files it lists and the folders of its sources and public include folders.
set(TERVANELO_INCLUDE_CHECK ${CMAKE_CURRENT_LIST_DIR}/TervaneloCheckIncludes.cmake)

# The absolute paths of a target's own source files (not generated ones).
function(_tervanelo_own_sources target out)
  get_target_property(_dir ${target} SOURCE_DIR)
  get_target_property(_sources ${target} SOURCES)
  set(_result "")
  if(_sources)
    foreach(_source IN LISTS _sources)
      if(_source MATCHES "^\\$<")
        continue()
      endif()
      get_filename_component(_path "${_source}" ABSOLUTE BASE_DIR "${_dir}")
      if(EXISTS "${_path}" AND NOT _path MATCHES "^${CMAKE_BINARY_DIR}/")
        list(APPEND _result "${_path}")
      endif()
    endforeach()
  endif()
  set(${out} "${_result}" PARENT_SCOPE)
endfunction()

# A target's include folders of ours (no generator expressions, no binary dir).
function(_tervanelo_source_include_dirs target property out)
  get_target_property(_dirs ${target} ${property})
  set(_result "")
  if(_dirs)
    foreach(_d IN LISTS _dirs)
      if(NOT _d MATCHES "^\\$<" AND NOT _d MATCHES "^${CMAKE_BINARY_DIR}"
         AND _d MATCHES "^${PROJECT_SOURCE_DIR}")
        get_filename_component(_d "${_d}" ABSOLUTE)
        list(APPEND _result "${_d}")
      endif()
    endforeach()
  endif()
  set(${out} "${_result}" PARENT_SCOPE)
endfunction()

# Writes content to path unless the file holds it already: the include checks
# depend on these files, and a rewrite at every configure would run them all
# again.
function(_tervanelo_write_if_changed path content)
  if(EXISTS "${path}")
    file(READ "${path}" _old)
    if("${_old}" STREQUAL "${content}")
      return()
    endif()
  endif()
  file(WRITE "${path}" "${content}")
endfunction()

function(tervanelo_check_include_rules)
  get_property(_targets GLOBAL PROPERTY TERVANELO_LAYER_RULES)
  set(_rules_dir ${CMAKE_BINARY_DIR}/include-rules)
  # Who owns what: listed files first, then folders.
  set(_owners "")
  set(_folders "")
  set(_search "")
  foreach(_target IN LISTS _targets)
    _tervanelo_own_sources(${_target} _sources_${_target})
    foreach(_source IN LISTS _sources_${_target})
      string(APPEND _owners "set(\"OWNER_FILE_${_source}\" ${_target})\n")
      get_filename_component(_folder "${_source}" DIRECTORY)
      list(APPEND _folder_candidates_${_target} "${_folder}")
    endforeach()
    _tervanelo_source_include_dirs(${_target} INTERFACE_INCLUDE_DIRECTORIES _published)
    list(APPEND _folder_candidates_${_target} ${_published})
    list(APPEND _search ${_published})
    if(_folder_candidates_${_target})
      list(REMOVE_DUPLICATES _folder_candidates_${_target})
    endif()
    foreach(_folder IN LISTS _folder_candidates_${_target})
      list(APPEND _folder_owners_${_folder} ${_target})
      list(APPEND _folders "${_folder}")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES _folders)
  list(REMOVE_DUPLICATES _search)
  set(_owned_folders "")
  foreach(_folder IN LISTS _folders)
    list(REMOVE_DUPLICATES _folder_owners_${_folder})
    list(LENGTH _folder_owners_${_folder} _n)
    # A folder several libraries share is owned through its listed files only.
    if(_n EQUAL 1)
      list(APPEND _owned_folders "${_folder}")
      string(APPEND _owners "set(\"OWNER_FOLDER_${_folder}\" ${_folder_owners_${_folder}})\n")
    endif()
  endforeach()
  string(APPEND _owners "set(OWNED_FOLDERS \"${_owned_folders}\")\n")
  string(APPEND _owners "set(SOURCE_ROOT \"${PROJECT_SOURCE_DIR}\")\n")
  _tervanelo_write_if_changed(${_rules_dir}/owners.cmake "${_owners}")

  foreach(_target IN LISTS _targets)
    get_target_property(_type ${_target} TYPE)
    set(_sources ${_sources_${_target}})
    if(NOT _sources)
      continue()
    endif()
    get_property(_text GLOBAL PROPERTY TERVANELO_LAYER_RULE_TEXT_${_target})
    get_property(_forbidden GLOBAL PROPERTY TERVANELO_LAYER_RULE_FORBIDDEN_${_target})
    _tervanelo_link_closure(${_target} _links _chains)
    set(_vtk FALSE)
    if(_links MATCHES "VTK::|(^|;)vtk")
      set(_vtk TRUE)
    endif()
    # Its own folders first, then what it links, then the rest: a header of
    # a library it may not see is still found, and refused.
    _tervanelo_source_include_dirs(${_target} INCLUDE_DIRECTORIES _own_dirs)
    set(_search_order ${_own_dirs} ${_search})
    list(REMOVE_DUPLICATES _search_order)
    string(CONCAT _rules
      "set(LIBRARY ${_target})\n"
      "set(RULE_TEXT [==[${_text}]==])\n"
      "set(FORBIDDEN \"${_forbidden}\")\n"
      "set(LINKED \"${_links}\")\n"
      "set(LINKS_VTK ${_vtk})\n"
      "set(LIBRARY_SOURCES \"${_sources}\")\n"
      "set(SEARCH_FOLDERS \"${_search_order}\")\n"
      "include(\"${_rules_dir}/owners.cmake\")\n")
    _tervanelo_write_if_changed(${_rules_dir}/${_target}.cmake "${_rules}")
    set(_stamp ${_rules_dir}/${_target}.checked)
    add_custom_command(OUTPUT ${_stamp}
      COMMAND ${CMAKE_COMMAND} -DRULES=${_rules_dir}/${_target}.cmake -DSTAMP=${_stamp}
              -DDEPFILE=${_stamp}.d -P ${TERVANELO_INCLUDE_CHECK}
      DEPENDS ${_sources} ${_rules_dir}/${_target}.cmake ${_rules_dir}/owners.cmake
              ${TERVANELO_INCLUDE_CHECK}
      DEPFILE ${_stamp}.d
      COMMENT "Checking the includes of ${_target}"
      VERBATIM)
    if(_type STREQUAL "INTERFACE_LIBRARY")
      # Nothing to build: its headers are checked with everything else.
      add_custom_target(${_target}_includes ALL DEPENDS ${_stamp})
    else()
      add_custom_target(${_target}_includes DEPENDS ${_stamp})
      add_dependencies(${_target} ${_target}_includes)
    endif()
  endforeach()
endfunction()
