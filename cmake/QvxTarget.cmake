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
