#pragma once
// The music and the crowd beds of the stand-in sounds. Both are rendered onto a ring of the
// loop's exact length (whatever runs past the end sounds again at the start), so they repeat
// without a seam.
#include "tools/sound/dsp.h"

namespace zk::sound {

// level 0: the menu music; 1..3: the battle's tension layers. All four share key, tempo, bar
// length and chords, so any of them cross-fade or sound together without clashing.
Buf music(int level);

// Crowd beds from many layered speakers: kind 0 murmur, 1 agitated shouting, 2 and 3 two chants
// (rhythmic calls without words) on one beat. Without speech the old babble stands in.
Buf crowd_bed(Noise& n, int kind, double len);

}  // namespace zk::sound
