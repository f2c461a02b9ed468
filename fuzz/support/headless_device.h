#pragma once
// The game's window and device for fuzzers that draw: made once for the whole run, on SDL's
// software renderer, which needs no GL libraries whose blocks the leak checker could not tell
// from ours.

namespace fuzz {

void MakeHeadlessDevice();

}  // namespace fuzz
