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
  foreach(_entry nlohmann msgpack msgpack.hpp)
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

if(VEXMORA_GUI)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base)
  add_library(vexmora_wx INTERFACE)
  target_include_directories(vexmora_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(vexmora_wx INTERFACE ${wxWidgets_DEFINITIONS})
  target_compile_options(vexmora_wx INTERFACE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(vexmora_wx INTERFACE ${wxWidgets_LIBRARIES})
endif()

if(VEXMORA_MODEL)
  find_package(fmt REQUIRED)
  find_path(UTF8PROC_INCLUDE_DIR utf8proc.h REQUIRED)
  find_library(UTF8PROC_LIBRARY utf8proc REQUIRED)
  add_library(vexmora_utf8proc INTERFACE)
  target_include_directories(vexmora_utf8proc SYSTEM INTERFACE "${UTF8PROC_INCLUDE_DIR}")
  target_link_libraries(vexmora_utf8proc INTERFACE "${UTF8PROC_LIBRARY}")
endif()
