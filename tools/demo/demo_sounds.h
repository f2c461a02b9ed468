#pragma once
// The demo's sounds, made as Ogg Vorbis: clicks, chimes, a looping tune per scene and a wind
// loop for the ambient channel.

#include <string>

#include "tools/demo/demo_source.h"

namespace demo {

// The sample rate of every demo sound.
inline constexpr int kDemoSoundRate = 22050;

// The encoded file; false with a reason for an unknown kind or bad numbers.
bool MakeSound(const SoundJob& job, std::string* bytes, std::string* error);

}  // namespace demo
