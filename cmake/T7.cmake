# Build conventions shared by every folder: warnings, sanitizers, Windows flags, where things go.
option(T7_SANITIZE "Build the native code with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

set(T7_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
set(T7_DIST_VIRTUAL_DIR ${CMAKE_BINARY_DIR}/dist-virtual)
set(T7_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(T7_TEST_DIR ${CMAKE_BINARY_DIR}/tests)
# Unstripped copies of the shipped programs and libraries, for reading crash addresses.
set(T7_SYMBOLS_DIR ${CMAKE_BINARY_DIR}/symbols)

add_library(t7_options INTERFACE)
target_compile_options(t7_options INTERFACE -Wall -Wextra -Werror)
target_include_directories(t7_options INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
target_compile_definitions(t7_options INTERFACE T7_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
if(T7_WIN32)
  target_compile_definitions(t7_options INTERFACE UNICODE _UNICODE NOMINMAX
    _WIN32_WINNT=0x0601 WINVER=0x0601 _WIN32_IE=0x0800)
  # Hardening of everything the Windows build makes: stack canaries, checked string and memory
  # calls, a relocatable image (ASLR) with its relocation table, no-execute data, and the
  # subsystem version of Windows Vista and later.
  target_compile_options(t7_options INTERFACE -fstack-protector-strong)
  target_compile_definitions(t7_options INTERFACE _FORTIFY_SOURCE=2)
  target_link_options(t7_options INTERFACE -static -static-libgcc -static-libstdc++
    -fstack-protector-strong -Wl,--dynamicbase -Wl,--nxcompat -Wl,--enable-reloc-section
    -Wl,--major-subsystem-version,6 -Wl,--minor-subsystem-version,0)
  # The canary and its handlers of our own, ahead of the toolchain's (see the source).
  add_library(t7_stack_guard STATIC ${PROJECT_SOURCE_DIR}/src/win/stack_guard_win.cpp)
  target_compile_options(t7_stack_guard PRIVATE -Wall -Wextra -Werror -fno-stack-protector)
  target_compile_definitions(t7_stack_guard PRIVATE UNICODE _UNICODE _WIN32_WINNT=0x0601)
  target_link_libraries(t7_options INTERFACE t7_stack_guard advapi32)
elseif(T7_SANITIZE)
  target_compile_options(t7_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(t7_options INTERFACE -fsanitize=address,undefined)
endif()

# t7_library(NAME [PORTABLE files...] [WIN32 files...] [DEPS libs...] [WIN32_DEPS libs...])
# PORTABLE files build everywhere and never include <windows.h>; WIN32 files only in the
# Windows build, so a stray platform include in a portable file breaks the native build.
function(t7_library name)
  cmake_parse_arguments(A "" "" "PORTABLE;WIN32;DEPS;WIN32_DEPS" ${ARGN})
  set(sources ${A_PORTABLE})
  set(deps ${A_DEPS})
  if(T7_WIN32)
    list(APPEND sources ${A_WIN32})
    list(APPEND deps ${A_WIN32_DEPS})
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC t7_options ${deps})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE t7_options ${deps})
  endif()
endfunction()

# What ships carries no symbol table: the linked file is kept unstripped in the symbols
# folder, then stripped where it lies.
function(t7_strip_shipped target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${T7_SYMBOLS_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${T7_SYMBOLS_DIR}/
    COMMAND ${CMAKE_STRIP} --strip-all $<TARGET_FILE:${target}>)
endfunction()

# Places a shipped executable or DLL in both dist folders.
function(t7_ship target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${T7_DIST_DIR})
  t7_strip_shipped(${target})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${T7_DIST_VIRTUAL_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> ${T7_DIST_VIRTUAL_DIR}/)
endfunction()

# Places an executable only in the virtual-mouse folder, under the given file name.
function(t7_ship_virtual target output_name)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${T7_DIST_VIRTUAL_DIR}
    OUTPUT_NAME ${output_name})
endfunction()

# t7_ship_data(NAME DEST relative-folder FILES files...) copies data files into both dist folders.
function(t7_ship_data name)
  cmake_parse_arguments(A "" "DEST" "FILES" ${ARGN})
  set(outputs)
  foreach(f ${A_FILES})
    get_filename_component(base ${f} NAME)
    foreach(root ${T7_DIST_DIR} ${T7_DIST_VIRTUAL_DIR})
      set(out ${root}/${A_DEST}/${base})
      add_custom_command(OUTPUT ${out} DEPENDS ${f}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${root}/${A_DEST}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${out})
      list(APPEND outputs ${out})
    endforeach()
  endforeach()
  add_custom_target(${name} ALL DEPENDS ${outputs})
endfunction()

# The test manifest lists every test binary with its kind, for scripts/test.
#   unit: native GoogleTest binary; wine: Windows GoogleTest binary; e2e: Windows GoogleTest
#   binary that drives the shipped programs (run after the wine kind, one at a time).
function(_t7_register_test kind target)
  set_property(GLOBAL APPEND PROPERTY T7_TESTS "${kind} $<TARGET_FILE:${target}>")
endfunction()

# t7_unit_test(NAME SOURCES files... DEPS libs...): native only.
function(t7_unit_test name)
  if(T7_WIN32)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE t7_options ${A_DEPS} GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${T7_TEST_DIR})
  _t7_register_test(unit ${name})
endfunction()

# t7_wine_test(NAME SOURCES ... DEPS ... [E2E]): Windows build only, run under Wine.
function(t7_wine_test name)
  if(NOT T7_WIN32)
    return()
  endif()
  cmake_parse_arguments(A "E2E" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE t7_options ${A_DEPS} GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${T7_BIN_DIR})
  if(A_E2E)
    target_link_libraries(${name} PRIVATE t7_harness)
    _t7_register_test(e2e ${name})
  else()
    _t7_register_test(wine ${name})
  endif()
endfunction()

function(t7_write_test_manifest)
  get_property(tests GLOBAL PROPERTY T7_TESTS)
  string(JOIN "\n" content ${tests})
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/test-manifest.txt CONTENT "${content}\n")
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt, so that each
# subsystem owns its own build file.
function(t7_add_subfolders)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT entries)
  foreach(e ${entries})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${e} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${e}/CMakeLists.txt)
      add_subdirectory(${e})
    endif()
  endforeach()
endfunction()

# Header-only libraries of the command-line tools. The cross compiler does not search the
# host's /usr/include, so the Windows build sees only these two folders of it.
add_library(t7_cli_headers INTERFACE)
if(T7_WIN32)
  set(_t7_host_headers ${CMAKE_BINARY_DIR}/host-headers)
  file(MAKE_DIRECTORY ${_t7_host_headers})
  foreach(dir CLI nlohmann)
    if(NOT EXISTS ${_t7_host_headers}/${dir})
      file(CREATE_LINK /usr/include/${dir} ${_t7_host_headers}/${dir} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(t7_cli_headers SYSTEM INTERFACE ${_t7_host_headers})
endif()

# What t7tool links: each subsystem adds its portable library here from its own folder.
add_library(t7_tool_deps INTERFACE)
target_link_libraries(t7_tool_deps INTERFACE t7_cli_headers t7_base)
