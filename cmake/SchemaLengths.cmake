# The lengths of the schema's text columns of limited length as constants
# (SchemaLength::<Table>::<Column>), so that an input takes its column's
# length as its maximum from db/schema.sql itself and a changed column
# changes the input with it; SchemaLength::of(table, column) finds the same
# lengths by name, for grids whose columns come from a table's record.
# Written at configure time; an unchanged schema leaves the header, and so
# the build, as it was.

function(stalwen_schema_lengths target)
  set(schema ${PROJECT_SOURCE_DIR}/db/schema.sql)
  set(folder ${PROJECT_BINARY_DIR}/generated)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${schema})
  file(STRINGS ${schema} lines)
  set(text "#pragma once\n\n#include <cstring>\n\n// Generated from db/schema.sql by cmake/SchemaLengths.cmake.\nnamespace SchemaLength {\n")
  set(table "")
  set(entries "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^CREATE TABLE ([A-Za-z0-9_]+) \\($")
      set(table ${CMAKE_MATCH_1})
      string(APPEND text "namespace ${table} {\n")
    elseif(table AND line MATCHES "^\\)")
      string(APPEND text "} // namespace ${table}\n")
      set(table "")
    elseif(table AND line MATCHES "^  ([A-Za-z0-9_]+) +([Vv][Aa][Rr])?[Cc][Hh][Aa][Rr]\\(([0-9]+)\\)")
      string(APPEND text "constexpr int ${CMAKE_MATCH_1} = ${CMAKE_MATCH_3};\n")
      string(APPEND entries "        {\"${table}\", \"${CMAKE_MATCH_1}\", ${CMAKE_MATCH_3}},\n")
    endif()
  endforeach()
  string(APPEND text "\n// The length of a text column of limited length, 0 for any other column.\n"
       "inline int of(const char *pTable, const char *pColumn)\n{\n"
       "    struct Entry {\n        const char *pTable;\n        const char *pColumn;\n        int nLength;\n    };\n"
       "    static const Entry kEntries[] = {\n${entries}    };\n"
       "    for (const Entry &entry : kEntries) {\n"
       "        if (std::strcmp(entry.pTable, pTable) == 0 && std::strcmp(entry.pColumn, pColumn) == 0)\n"
       "            return entry.nLength;\n    }\n    return 0;\n}\n")
  string(APPEND text "} // namespace SchemaLength\n")
  file(WRITE ${folder}/db/schemalengths.h.new "${text}")
  configure_file(${folder}/db/schemalengths.h.new ${folder}/db/schemalengths.h COPYONLY)
  target_include_directories(${target} PUBLIC ${folder})
endfunction()
