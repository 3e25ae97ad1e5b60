# The JUCE modules are compiled once, into the static library lumenfall_juce.
# The system's own libraries compile against the headers only
# (lumenfall_juce_headers); test runners, benchmarks and deliverables link the
# one compiled copy. (The runner that hosts the built VST3 bundle compiles its
# own copy of juce_audio_processors alone, with the framework's VST3 hosting
# switched on: see tests/CMakeLists.txt.)

set(LUMENFALL_JUCE_MODULES
    juce_core
    juce_audio_basics
    juce_events
    juce_data_structures
    juce_graphics
    juce_gui_basics
    juce_gui_extra
    juce_opengl
    juce_audio_devices
    juce_audio_formats
    juce_audio_processors
    juce_audio_utils)

# lumenfall_juce compiles the module targets' sources; lumenfall_juce_headers
# carries the settings every translation unit that sees a module header must
# agree on (include paths, the modules' own definitions and ours).
add_library(lumenfall_juce_headers INTERFACE)
target_compile_features(lumenfall_juce_headers INTERFACE cxx_std_17)
target_compile_definitions(lumenfall_juce_headers INTERFACE
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)
foreach(module IN LISTS LUMENFALL_JUCE_MODULES)
    target_include_directories(lumenfall_juce_headers SYSTEM INTERFACE
        $<TARGET_PROPERTY:${module},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(lumenfall_juce_headers INTERFACE
        $<TARGET_PROPERTY:${module},INTERFACE_COMPILE_DEFINITIONS>)
endforeach()
target_link_libraries(lumenfall_juce_headers INTERFACE juce::juce_vst3_headers)

add_library(lumenfall_juce STATIC)
target_link_libraries(lumenfall_juce
    PRIVATE
        juce::juce_audio_utils
        juce::juce_opengl
    PUBLIC
        lumenfall_juce_headers
        juce::juce_recommended_config_flags)

# juce_graphics decodes images with the system libpng and libjpeg on Linux;
# JUCE links them only into its own juce_add_* targets, so executables that
# pull in the graphics code get them from here.
if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_link_libraries(lumenfall_juce PRIVATE juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()

# Warnings for the system's own code (not for JUCE's).
add_library(lumenfall_warnings INTERFACE)
target_compile_options(lumenfall_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wuninitialized -Wunused-parameter
    -Wsign-compare -Wreorder -Woverloaded-virtual -Wzero-as-null-pointer-constant)

# No -ffast-math anywhere. The signal code compares floating-point values for
# exact equality (ramps landing on their target, smoothers snapping), so fused
# multiply-adds must not change its results.
add_library(lumenfall_strict_fp INTERFACE)
target_compile_options(lumenfall_strict_fp INTERFACE -ffp-contract=off -fno-fast-math)
