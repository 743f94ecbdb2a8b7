# The instrument's own code, one static library per layer. Sources are picked
# up by folder so that new files need no edit here.

function(ulka_layer name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
  if(NOT sources)
    set(sources "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(WRITE "${sources}" "// nothing here yet\n")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ulka_juce_api PRIVATE ulka_warnings)
  # The JUCE implementation comes from the executable (ULKA_JUCE_LIB property),
  # so it is linked after our libraries; the plug-in compiles JUCE itself.
  target_link_libraries(${name} INTERFACE $<TARGET_PROPERTY:ULKA_JUCE_LIB>)
endfunction()

# Links an executable with some of our libraries and one JUCE implementation
# library: ulka_link_executable(target juce_lib our_lib...).
function(ulka_link_executable target juce_lib)
  set_target_properties(${target} PROPERTIES ULKA_JUCE_LIB ${juce_lib})
  target_link_libraries(${target} PRIVATE ${ARGN} ${juce_lib})
endfunction()

# Embedded resources: fonts now, the factory bank, manual and picture later.
file(GLOB ULKA_RESOURCE_FILES CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/resources/fonts/*.ttf"
  "${PROJECT_SOURCE_DIR}/resources/*.json"
  "${PROJECT_SOURCE_DIR}/resources/*.png")
juce_add_binary_data(ulka_resources NAMESPACE UlkaBinaryData HEADER_NAME UlkaBinaryData.h
  SOURCES ${ULKA_RESOURCE_FILES})
set_target_properties(ulka_resources PROPERTIES POSITION_INDEPENDENT_CODE ON)
# JUCE's generator step depends only on its list of file names; make it
# depend on the files themselves, so an edited manual or bank is embedded again.
add_custom_command(OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_ulka_resources/JuceLibraryCode/BinaryData1.cpp"
  APPEND DEPENDS ${ULKA_RESOURCE_FILES})

# The layers, each linking only the ones below it:
#   core        parameter table and layout, sequencer records and scheduler
#   engine      voices, sampler, master effects
#   library     file and state formats, safe XML reading, MIDI learn map
#   instrument  the processor, host state and presets (the factory bank is embedded)
#   editor      the window
# Only app/ knows both the processor and the window.
ulka_layer(ulka_core core)
ulka_layer(ulka_engine engine)
ulka_layer(ulka_library library)
ulka_layer(ulka_instrument instrument)
ulka_layer(ulka_editor editor)

target_link_libraries(ulka_engine PUBLIC ulka_core)
target_link_libraries(ulka_library PUBLIC ulka_core ulka_engine)
target_link_libraries(ulka_instrument PUBLIC ulka_core ulka_engine ulka_library ulka_resources)
target_link_libraries(ulka_editor PUBLIC ulka_instrument ulka_resources)
