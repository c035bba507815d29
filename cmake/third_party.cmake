# Borrowed libraries, installed from Debian's packages (never copied into the tree).
#
# Native builds find them the ordinary way. The mingw-w64 cross build cannot search
# /usr/include (it would pick up glibc's headers), so the header-only libraries are
# reached through a staging folder that links to just their own include folders.

if(CMAKE_CROSSCOMPILING AND WIN32)
  set(_stage "${CMAKE_BINARY_DIR}/host-headers")
  file(MAKE_DIRECTORY "${_stage}")
  foreach(_dir nlohmann)
    if(NOT EXISTS "${_stage}/${_dir}")
      file(CREATE_LINK "/usr/include/${_dir}" "${_stage}/${_dir}" SYMBOLIC)
    endif()
  endforeach()
  add_library(vexmora_json INTERFACE)
  target_include_directories(vexmora_json SYSTEM INTERFACE "${_stage}")
else()
  find_package(nlohmann_json 3.11 REQUIRED)
  add_library(vexmora_json INTERFACE)
  target_link_libraries(vexmora_json INTERFACE nlohmann_json::nlohmann_json)
endif()
