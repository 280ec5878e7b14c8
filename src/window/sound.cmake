# Tones through PulseAudio (libpulse-simple) and pauses; the window links it, and so does the tone test.
find_package(Threads REQUIRED)
add_library(mirokasa_sound STATIC
    pulsesound.cpp pulsesound.h
)
target_link_libraries(mirokasa_sound PUBLIC mirokasa_core PRIVATE PkgConfig::PULSE_SIMPLE Threads::Threads)
