// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The system's own tones, as the window makes them when no other Sound is given: the Windows
// speaker function there, the PulseAudio server elsewhere. Both take Connect::OnRequest and
// connect(), so the window starts them after its first frame.
#ifdef _WIN32
#include "sound/beepsound.h"
using SystemSound = BeepSound;
#else
#include "sound/pulsesound.h"
using SystemSound = PulseSound;
#endif
