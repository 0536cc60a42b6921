# The heavy wxWidgets includes, precompiled once for libraries and plug-ins (position-independent)
# and once for executables: GCC refuses a header compiled with the other setting. A copy per
# target cost about 190 MB of disk and ten seconds of a core for each of some sixty targets.
function(qvx_warning_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wno-deprecated-copy)
endfunction()

if(NOT QVX_FUZZ)
  foreach(kind pic pie)
    add_library(qvx_pch_${kind} OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
    # The same options as every user of the header: -Wpedantic changes what the compiler predefines.
    qvx_warning_options(qvx_pch_${kind})
    target_precompile_headers(qvx_pch_${kind} PRIVATE <wx/wx.h> <string> <vector> <map> <memory>)
  endforeach()
  set_target_properties(qvx_pch_pie PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(qvx_pch_pie PRIVATE -fPIE)
endif()

# Common settings for every target of ours: warnings on, symbols hidden unless exported,
# and the shared precompiled header.
function(qvx_target_defaults target)
  qvx_warning_options(${target})
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET default)
  if(NOT QVX_FUZZ)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_precompile_headers(${target} REUSE_FROM qvx_pch_pie)
    else()
      target_precompile_headers(${target} REUSE_FROM qvx_pch_pic)
    endif()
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
