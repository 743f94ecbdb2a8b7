# JUCE is compiled once per build into one of two static libraries: a headless
# one (core, events, data structures, audio basics and formats) for the DSP
# tests, and a full one for everything that needs the processor or the GUI.
# Our own libraries compile against the headers only (ulka_juce_api), so an
# executable links exactly one copy of JUCE.

pkg_check_modules(ULKA_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisenc vorbisfile ogg zlib libpng libjpeg)

set(ULKA_JUCE_FULL_MODULES
  juce_core juce_events juce_data_structures juce_audio_basics juce_audio_formats
  juce_graphics juce_gui_basics juce_gui_extra juce_audio_processors juce_audio_devices
  juce_audio_utils)
set(ULKA_JUCE_HEADLESS_MODULES
  juce_core juce_events juce_data_structures juce_audio_basics juce_audio_formats)

add_library(ulka_juce_api INTERFACE)
target_include_directories(ulka_juce_api SYSTEM INTERFACE "${JUCE_MODULES_DIR}")
target_compile_features(ulka_juce_api INTERFACE cxx_std_17)
# JUCE's configuration, the same for every build of its modules and for ours.
set(ULKA_JUCE_OPTIONS
  JUCE_USE_CURL=0
  JUCE_WEB_BROWSER=0
  JUCE_USE_MP3AUDIOFORMAT=1
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_REPORT_APP_USAGE=0
  JUCE_VST3_CAN_REPLACE_VST2=0
  JUCE_STRICT_REFCOUNTEDPOINTER=1)
target_compile_definitions(ulka_juce_api INTERFACE
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  $<IF:$<CONFIG:Debug>,DEBUG=1 _DEBUG=1,NDEBUG=1 _NDEBUG=1>
  ${ULKA_JUCE_OPTIONS})
foreach(module IN LISTS ULKA_JUCE_FULL_MODULES)
  target_compile_definitions(ulka_juce_api INTERFACE JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()

function(ulka_make_juce_library name)
  add_library(${name} STATIC)
  foreach(module IN LISTS ARGN)
    target_link_libraries(${name} PRIVATE juce::${module})
  endforeach()
  target_link_libraries(${name}
    PUBLIC ulka_juce_api PkgConfig::ULKA_CODECS
    PRIVATE juce::juce_recommended_config_flags)
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
endfunction()

ulka_make_juce_library(ulka_juce_headless ${ULKA_JUCE_HEADLESS_MODULES})
ulka_make_juce_library(ulka_juce_full ${ULKA_JUCE_FULL_MODULES})
# The host test loads the built plug-in through JUCE's own VST3 hosting.
target_compile_definitions(ulka_juce_full PUBLIC JUCE_PLUGINHOST_VST3=1)

# Warnings for our own code (JUCE's headers come in as system headers).
add_library(ulka_warnings INTERFACE)
target_compile_options(ulka_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)
