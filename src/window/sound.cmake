# Tones through PulseAudio (libpulse-simple) and pauses; the window links it, and so does the tone test.
find_package(Threads REQUIRED)
add_library(mirokasa_sound STATIC
    pulsesound.cpp pulsesound.h
)
# Only the headers of libpulse-simple: the library itself is loaded at run time, off the GUI thread.
target_include_directories(mirokasa_sound PRIVATE ${PULSE_SIMPLE_INCLUDE_DIRS})
target_link_libraries(mirokasa_sound PUBLIC mirokasa_core PRIVATE Threads::Threads)
