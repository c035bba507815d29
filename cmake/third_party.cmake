# Borrowed libraries, installed from Debian's packages (never copied into the tree).
#
# Native builds find them the ordinary way. The mingw-w64 cross build cannot search
# /usr/include (it would pick up glibc's headers), so the header-only libraries are
# reached through a staging folder that links to just their own headers.

add_library(vexmora_json INTERFACE)
add_library(vexmora_msgpack INTERFACE)
# msgpack-cxx is used header-only, without Boost.
target_compile_definitions(vexmora_msgpack INTERFACE MSGPACK_NO_BOOST)

if(CMAKE_CROSSCOMPILING AND WIN32)
  set(_stage "${CMAKE_BINARY_DIR}/host-headers")
  file(MAKE_DIRECTORY "${_stage}")
  foreach(_entry nlohmann msgpack msgpack.hpp fmt)
    if(NOT EXISTS "${_stage}/${_entry}")
      file(CREATE_LINK "/usr/include/${_entry}" "${_stage}/${_entry}" SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(vexmora_json SYSTEM INTERFACE "${_stage}")
  target_include_directories(vexmora_msgpack SYSTEM INTERFACE "${_stage}")
else()
  find_package(nlohmann_json 3.11 REQUIRED)
  target_link_libraries(vexmora_json INTERFACE nlohmann_json::nlohmann_json)
  if(NOT EXISTS /usr/include/msgpack.hpp)
    message(FATAL_ERROR "msgpack-cxx headers missing: run scripts/setup")
  endif()
endif()

# The Windows programs link static libraries that scripts/build-windows-deps builds from
# Debian's source packages into one prefix (VEXMORA_WIN_DEPS).
set(VEXMORA_WIN_DEPS "" CACHE PATH "Prefix of the Windows third-party libraries (scripts/build-windows-deps)")

if(VEXMORA_GUI AND CMAKE_CROSSCOMPILING AND WIN32)
  if(NOT EXISTS "${VEXMORA_WIN_DEPS}/bin/wx-config")
    message(FATAL_ERROR "VEXMORA_WIN_DEPS must name the prefix made by scripts/build-windows-deps")
  endif()
  # wx-config of the cross build knows the static libraries and their Windows system libraries.
  set(_wx_config "${VEXMORA_WIN_DEPS}/bin/wx-config" --prefix=${VEXMORA_WIN_DEPS} --static=yes --unicode=yes)
  execute_process(COMMAND ${_wx_config} --cxxflags core,base OUTPUT_VARIABLE _wx_cxxflags
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${_wx_config} --libs core,base OUTPUT_VARIABLE _wx_libs
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(_wx_cxxflags UNIX_COMMAND "${_wx_cxxflags}")
  separate_arguments(_wx_libs UNIX_COMMAND "${_wx_libs}")
  add_library(vexmora_wx INTERFACE)
  target_compile_options(vexmora_wx INTERFACE ${_wx_cxxflags})
  target_link_libraries(vexmora_wx INTERFACE ${_wx_libs})
elseif(VEXMORA_GUI)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base)
  add_library(vexmora_wx INTERFACE)
  target_include_directories(vexmora_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(vexmora_wx INTERFACE ${wxWidgets_DEFINITIONS})
  target_compile_options(vexmora_wx INTERFACE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(vexmora_wx INTERFACE ${wxWidgets_LIBRARIES})
endif()

if(VEXMORA_MODEL AND CMAKE_CROSSCOMPILING AND WIN32)
  # {fmt} header-only from the host's headers; utf8proc from the Windows prefix.
  add_library(vexmora_fmt INTERFACE)
  target_compile_definitions(vexmora_fmt INTERFACE FMT_HEADER_ONLY)
  target_include_directories(vexmora_fmt SYSTEM INTERFACE "${_stage}")
  add_library(fmt::fmt ALIAS vexmora_fmt)
  add_library(vexmora_utf8proc INTERFACE)
  target_compile_definitions(vexmora_utf8proc INTERFACE UTF8PROC_STATIC)
  target_include_directories(vexmora_utf8proc SYSTEM INTERFACE "${VEXMORA_WIN_DEPS}/include")
  target_link_libraries(vexmora_utf8proc INTERFACE "${VEXMORA_WIN_DEPS}/lib/libutf8proc.a")
elseif(VEXMORA_MODEL)
  find_package(fmt REQUIRED)
  find_path(UTF8PROC_INCLUDE_DIR utf8proc.h REQUIRED)
  find_library(UTF8PROC_LIBRARY utf8proc REQUIRED)
  add_library(vexmora_utf8proc INTERFACE)
  target_include_directories(vexmora_utf8proc SYSTEM INTERFACE "${UTF8PROC_INCLUDE_DIR}")
  target_link_libraries(vexmora_utf8proc INTERFACE "${UTF8PROC_LIBRARY}")
endif()
