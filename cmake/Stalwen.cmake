# Shared build rules: every top-level folder is one static library made of the
# sources that sit in it (not in its sub-folders), with warnings on, whose
# include folder holds its own headers and nothing else. A folder whose code
# has not arrived yet is an interface library, so that the others can
# already name it.

set(STALWEN_WARNINGS -Wall -Wextra)

function(stalwen_warnings target)
  target_compile_options(${target} PRIVATE ${STALWEN_WARNINGS})
  target_compile_definitions(${target} PRIVATE QT_NO_FOREACH)
endfunction()

# stalwen_include_folder(<target> <PUBLIC|PRIVATE|INTERFACE> header...)
#   Gives <target> an include folder of its own, build/include/<target>, with
#   one link per header at its path from the source root, so that
#   "lots/zlcunitsview.h" is found only by those who link the library that
#   owns it. A link per header rather than per folder: a folder of its own
#   would show the libraries in its sub-folders (widgets/grid) as well. A
#   header gone from the list loses its link on the next configure.
function(stalwen_include_folder target scope)
  set(folder ${PROJECT_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${folder})
  set(wanted)
  foreach(header IN LISTS ARGN)
    get_filename_component(header ${header} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${header})
    set(link ${folder}/${rel})
    list(APPEND wanted ${link})
    if(IS_SYMLINK ${link})
      file(READ_SYMLINK ${link} current)
      if(current STREQUAL header)
        continue()
      endif()
    endif()
    get_filename_component(dir ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${header} ${link} SYMBOLIC)
  endforeach()
  file(GLOB_RECURSE present LIST_DIRECTORIES false ${folder}/*)
  foreach(link IN LISTS present)
    if(NOT link IN_LIST wanted)
      file(REMOVE ${link})
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${folder})
endfunction()

# stalwen_library(<target> [EXCLUDE file...] [PUBLIC target...] [PRIVATE target...])
#   PUBLIC   what the library's headers include: its users get it as well
#   PRIVATE  what only its sources use
function(stalwen_library target)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;PUBLIC;PRIVATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  set(headers ${sources})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  if(compiled)
    add_library(${target} STATIC ${sources})
    stalwen_include_folder(${target} PUBLIC ${headers})
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    stalwen_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    stalwen_include_folder(${target} INTERFACE ${headers})
    target_link_libraries(${target} INTERFACE ${ARG_PUBLIC} ${ARG_PRIVATE})
  endif()
endfunction()
