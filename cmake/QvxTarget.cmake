# Common settings for every target of ours: warnings on, symbols hidden unless exported,
# and one precompiled header of the heavy wxWidgets includes.
function(qvx_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wno-deprecated-copy)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET default)
  if(NOT QVX_FUZZ)
    target_precompile_headers(${target} PRIVATE <wx/wx.h> <string> <vector> <map> <memory>)
  endif()
endfunction()

# Compiles the project version into a deliverable as its version record (platform/version.h).
function(qvx_add_version target)
  set(QVX_VERSION_TARGET ${target})
  foreach(part MINOR PATCH TWEAK)
    set(QVX_VERSION_${part} ${PROJECT_VERSION_${part}})
    if(QVX_VERSION_${part} STREQUAL "")
      set(QVX_VERSION_${part} 0)
    endif()
  endforeach()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.cpp.in ${source} @ONLY)
  target_sources(${target} PRIVATE ${source})
endfunction()
