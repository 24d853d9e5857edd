# Shared build rules: every top-level folder is one static library made of the
# sources that sit in it (not in its sub-folders), with warnings on. A folder
# whose code has not arrived yet is an interface library, so that the others
# can already name it.

set(STALWEN_WARNINGS -Wall -Wextra)

function(stalwen_warnings target)
  target_compile_options(${target} PRIVATE ${STALWEN_WARNINGS})
  target_compile_definitions(${target} PRIVATE QT_NO_FOREACH)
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
  if(compiled)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    stalwen_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_PUBLIC} ${ARG_PRIVATE})
  endif()
endfunction()
