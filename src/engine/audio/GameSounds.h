#pragma once
// The game's sounds, synthesised so the game ships no audio files: each clip makes its samples when first
// read. Every generator is deterministic: the same call gives the same samples, bit for bit.
#include <vector>

#include "engine/audio/Clip.h"

namespace platform::audio {

/// "click": a short tick for UI buttons, mono, 0.05 s.
ClipRef MakeClickSound();
/// "coin": a bright two-note chime, mono, 0.45 s.
ClipRef MakeCoinSound();
/// "crash": a noisy metallic hit with a low thump, mono, 0.9 s.
ClipRef MakeCrashSound();
/// "boost": a rising whoosh, mono, 0.8 s.
ClipRef MakeBoostSound();
/// "gameover": a falling four-note phrase ending on a wavering tone, mono, 2 s.
ClipRef MakeGameOverSound();
/// "engine": a hum that loops without a seam, mono, 1 s; raise the source's pitch with speed.
ClipRef MakeEngineSound();
/// "thud": a dull knock for a car hitting an obstacle, mono, 0.35 s.
ClipRef MakeThudSound();
/// "gem": a quick rising three-note arpeggio for a score pickup, mono, 0.5 s.
ClipRef MakeGemSound();
/// "heal": a soft rising glide for a health pickup, mono, 0.6 s.
ClipRef MakeHealSound();
/// "explosion": a long noisy blast with a deep boom for a car's end, mono, 1.4 s.
ClipRef MakeExplosionSound();
/// "siren": a wail sweeping up and down once a second that loops without a seam, mono, 2 s; raise the
/// source's pitch and volume as its car closes in.
ClipRef MakeSirenSound();
/// "music": the background loop (see Music.cpp), stereo, seamless.
ClipRef MakeMusic();
/// All of the above.
std::vector<ClipRef> MakeGameSounds();

}  // namespace platform::audio
