# Newer clang (19 and later, used for the sanitizer builds) rejects one unused
# constructor template in Debian's JUCE 7.0.5 headers. For those builds we
# load a copy of the modules with that constructor removed; everything else is
# what find_package(JUCE) would set up.

find_path(ULKA_JUCE_CMAKE_DIR JUCEModuleSupport.cmake
  PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/cmake/JUCE-7.0.5 /usr/lib/cmake/JUCE-7.0.5 REQUIRED NO_DEFAULT_PATH)
set(_ulka_juce_source /usr/share/juce/modules)
set(_ulka_juce_copy "${CMAKE_BINARY_DIR}/juce-modules")
set(_ulka_header "${_ulka_juce_copy}/juce_audio_processors/processors/juce_AudioPluginInstance.h")

if(NOT EXISTS "${_ulka_juce_copy}/.patched")
  file(REMOVE_RECURSE "${_ulka_juce_copy}")
  file(COPY "${_ulka_juce_source}/" DESTINATION "${_ulka_juce_copy}")
  file(READ "${_ulka_header}" _ulka_text)
  string(REPLACE
    "    template <size_t numLayouts>\n    AudioPluginInstance (const short channelLayoutList[numLayouts][2]) : AudioProcessor (channelLayoutList) {}\n"
    "" _ulka_patched "${_ulka_text}")
  if(_ulka_patched STREQUAL _ulka_text)
    message(FATAL_ERROR "Could not patch ${_ulka_header}")
  endif()
  file(WRITE "${_ulka_header}" "${_ulka_patched}")
  file(TOUCH "${_ulka_juce_copy}/.patched")
endif()

if(NOT TARGET juce::juceaide)
  add_executable(juce::juceaide IMPORTED)
  set_target_properties(juce::juceaide PROPERTIES
    IMPORTED_LOCATION "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/juce/juceaide")
endif()

set(JUCE_MODULES_DIR "${_ulka_juce_copy}" CACHE INTERNAL "The path to JUCE modules")
include("${ULKA_JUCE_CMAKE_DIR}/JUCEModuleSupport.cmake")
include("${ULKA_JUCE_CMAKE_DIR}/JUCEUtils.cmake")

foreach(_ulka_module
    juce_core juce_events juce_data_structures juce_audio_basics juce_audio_formats juce_graphics
    juce_gui_basics juce_gui_extra juce_audio_processors juce_audio_devices juce_audio_utils
    juce_audio_plugin_client)
  juce_add_module("${_ulka_juce_copy}/${_ulka_module}" ALIAS_NAMESPACE juce)
endforeach()
