# Writes a module-definition file for DLL listing every function of an import library, as
# `cmake -DNM=nm -DLIBRARY=libx.a -DDLL=x.dll -DDEF=out.def -P import_def.cmake`. The names
# keep their __stdcall decoration; dlltool --kill-at takes it off the imported names.
execute_process(COMMAND ${NM} --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[0-9a-fA-F]+ T _[A-Za-z0-9_@?]+" functions "${symbols}")
set(names)
foreach(line ${functions})
  string(REGEX REPLACE "^[0-9a-fA-F]+ T _" "" name "${line}")
  list(APPEND names ${name})
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
string(JOIN "\n" exports ${names})
file(WRITE ${DEF} "LIBRARY ${DLL}\nEXPORTS\n${exports}\n")
