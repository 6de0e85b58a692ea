/*
 * Describes the game's sound effects as lists of tones and turns such a list into a clip. Each
 * recipe function layers tones by start time, either written out field by field or built by
 * helpers such as Bell, Swish and Arp, with Cat joining the lists. The four Recipes functions fix
 * the order in which the sounds are numbered. Effect does the rendering: it seeds the noise from
 * the clip's name, renders the tones and finishes them at a common peak, so the gains in a recipe
 * mainly set the balance between its own tones.
 */
#include "content/SoundEffects.h"

#include <utility>

namespace kagura::synth {
namespace {

// Effects are brought to a fixed peak.
constexpr float kEffectPeak = 0.8f;

// The noise seed comes from the name, so the same name and tones give the same clip each time,
// while renaming a clip changes its noise. The seed has to be taken before the return statement
// moves the name away.
ClipRef Effect(std::string name, const Tones& tones) {
  Noise noise(SeedOf(name));
  const Mix mix{Render(tones, noise), false};
  return Finish(std::move(name), mix, kEffectPeak);
}

// clang-format off
// ---------------------------------------------------------------------------
// Hub effects

Tones HubTap() {
  // Fields left out keep Tone's defaults, and those given must follow the order in which Tone
  // declares them or the initializer won't compile. The square falls from 2200 to 1300 Hz, ending
  // close to the 1250 Hz of the softer tone beneath it.
  return {{.wave = kSquare, .len = 0.025f, .freq = 2200.f, .freqEnd = 1300.f, .gain = 0.5f, .attack = 0.0005f,
           .decay = 0.006f, .sustain = 0.f, .release = 0.006f, .cutoff = 6000.f},
          {.len = 0.04f, .freq = 1250.f, .gain = 0.35f, .attack = 0.0005f, .decay = 0.01f, .sustain = 0.f}};
}

Tones HubRefused() {
  // The two tones are slightly out of tune on purpose of the sound: 120 against 127 Hz at the
  // start and 100 against 104 Hz at the end, so they beat roughly seven, then four times a second.
  return {{.wave = kSquare, .len = 0.28f, .freq = 120.f, .freqEnd = 100.f, .gain = 0.5f, .attack = 0.005f,
           .release = 0.05f, .cutoff = 900.f},
          {.wave = kSaw, .len = 0.28f, .freq = 127.f, .freqEnd = 104.f, .gain = 0.35f, .attack = 0.005f,
           .release = 0.05f, .cutoff = 700.f}};
}

Tones HubEquipped() { return Cat({Clink(0.f, 2100.f, 0.5f), Clink(0.07f, 2750.f, 0.35f, 0.09f)}); }

Tones HubCoins() {
  return Cat({Bell(0.f, 1568.f, 0.45f, 0.08f), Bell(0.08f, 2093.f, 0.5f, 0.2f),
              {{.wave = kSquare, .len = 0.02f, .freq = 4186.f, .gain = 0.12f, .decay = 0.005f, .sustain = 0.f}}});
}

Tones HubReward() {
  // Six notes 0.07 s apart put the last one at 5 * 0.07 = 0.35 s, exactly where the closing pair
  // enters. A step of 0 makes that pair sound together. Changing the step or the number of notes
  // means moving the 0.35 as well.
  return Cat({Arp(0.f, 0.07f, {587.3f, 659.3f, 784.f, 880.f, 987.8f, 1174.7f}, kTriangle, 0.35f, 0.12f),
              Arp(0.35f, 0.f, {1174.7f, 1760.f}, kSine, 0.3f, 0.25f)});
}

Tones HubSpecialBox() {
  // The long tone climbs one octave, 660 to 1320 Hz, and so arrives at about the 1318.5 Hz handed
  // to Sparkle.
  return Cat({Sparkle(0.f, 0.8f, 16, 1318.5f, 0.3f, 51u),
              {{.len = 0.9f, .freq = 660.f, .freqEnd = 1320.f, .gain = 0.2f, .attack = 0.3f, .release = 0.4f,
                .vibHz = 7.f, .vibDepth = 0.01f}}});
}

// ---------------------------------------------------------------------------
// Battle effects

Tones SamuraiReady() {  // a blade caught in the light
  // Swish and Whoosh return a single Tone, while Clink, Bell, Thump, Arp, Sparkle, Gong and Boom
  // return a list. Cat joins lists, so a lone Swish or a tone written out by hand needs its own
  // pair of braces here.
  return Cat({{Swish(0.f, 0.06f, 9000.f, 5000.f, 0.3f)},
              {{.len = 0.45f, .freq = 2637.f, .gain = 0.35f, .decay = 0.12f, .sustain = 0.f, .release = 0.1f,
                .vibHz = 9.f, .vibDepth = 0.004f}},
              Clink(0.f, 3100.f, 0.25f, 0.05f)});
}

Tones MikoReady() {  // a shake of the shrine bells
  // The bells enter 0.05 s apart and go up and back, 2489, 2793, 2489 Hz, which reads as one shake
  // and not as a melody.
  return Cat({Bell(0.f, 2489.f, 0.3f, 0.05f), Bell(0.05f, 2793.f, 0.3f, 0.05f), Bell(0.1f, 2489.f, 0.25f, 0.07f),
              {Whoosh(0.f, 0.16f, 6000.f, 9000.f, 0.08f)}});
}

Tones CommandConfirm() {  // a wooden tock
  return {{.len = 0.07f, .freq = 900.f, .freqEnd = 680.f, .gain = 0.5f, .attack = 0.0005f, .decay = 0.016f,
           .sustain = 0.f},
          {.wave = kTriangle, .len = 0.03f, .freq = 1820.f, .gain = 0.2f, .attack = 0.0005f, .decay = 0.006f,
           .sustain = 0.f}};
}

Tones DeepCut() {
  return Cat({{Swish(0.f, 0.38f, 6500.f, 350.f, 0.6f)}, Thump(0.02f, 110.f, 0.3f, 0.5f)});
}

Tones CriticalHit() {
  return Cat({{Swish(0.f, 0.09f, 11000.f, 3000.f, 0.6f)}, Clink(0.f, 1800.f, 0.35f, 0.08f),
              Thump(0.f, 140.f, 0.22f, 0.45f)});
}

Tones SmokePuff() {
  // The cutoff closes from 1800 to 250 Hz, so the noise grows duller as it dies away. FireBurst
  // runs its cutoff the other way to flare up.
  return {{.wave = kNoise, .len = 0.55f, .freq = float(kRate), .gain = 0.8f, .attack = 0.04f, .decay = 0.16f,
           .sustain = 0.f, .release = 0.15f, .cutoff = 1800.f, .cutoffEnd = 250.f},
          {.len = 0.3f, .freq = 90.f, .freqEnd = 50.f, .gain = 0.3f, .attack = 0.02f, .decay = 0.08f,
           .sustain = 0.f}};
}

Tones Vanish() {  // a youkai dissolving
  return {{.len = 0.75f, .freq = 900.f, .freqEnd = 120.f, .gain = 0.35f, .attack = 0.01f, .decay = 0.3f,
           .sustain = 0.f, .release = 0.2f, .vibHz = 11.f, .vibDepth = 0.05f},
          Whoosh(0.f, 0.85f, 3000.f, 200.f, 0.4f)};
}

Tones LevelUp() {  // short-short-short-long on the yo scale, closing on a chord
  // Three notes 0.11 s apart start at 0, 0.11 and 0.22 s, so both chords enter on the next beat, 3
  // * 0.11 = 0.33 s. The two chords share 1174.7 Hz and must keep the same start to be heard as
  // one.
  return Cat({Arp(0.f, 0.11f, {587.3f, 784.f, 880.f}, kSquare, 0.22f, 0.06f),
              Arp(0.33f, 0.f, {1174.7f, 880.f, 587.3f}, kSquare, 0.2f, 0.3f),
              Arp(0.33f, 0.f, {1174.7f, 1760.f}, kTriangle, 0.3f, 0.3f)});
}

Tones Dodge() { return {Whoosh(0.f, 0.26f, 400.f, 3800.f, 0.7f)}; }

Tones PowerBarCatch() {
  return Cat({Bell(0.f, 1760.f, 0.45f, 0.12f),
              {{.wave = kSquare, .len = 0.04f, .freq = 3520.f, .gain = 0.15f, .decay = 0.01f, .sustain = 0.f,
                .cutoff = 8000.f}}});
}

Tones PowerUp() {
  // Both tones climb two octaves, 220 to 880 Hz and 440 to 1760 Hz, so they begin and end an
  // octave apart. The sparkle enters at 0.35 s, before either has ended, and is given the 1760 Hz
  // that the upper one is heading for.
  const Tones rise = {{.wave = kSquare, .len = 0.4f, .freq = 220.f, .freqEnd = 880.f, .gain = 0.3f,
                       .attack = 0.01f, .release = 0.08f, .cutoff = 3000.f, .duty = 0.3f},
                      {.len = 0.45f, .freq = 440.f, .freqEnd = 1760.f, .gain = 0.3f, .attack = 0.01f, .release = 0.1f}};
  return Cat({rise, Sparkle(0.35f, 0.25f, 5, 1760.f, 0.2f, 10u)});
}

Tones Heal() {
  Tones out = Arp(0.f, 0.09f, {1046.5f, 1174.7f, 1396.9f, 1568.f, 1760.f, 2093.f}, kSine, 0.3f, 0.14f);
  // The vibrato is set while the list holds only the arpeggio's notes. The whoosh is appended
  // after the loop so that it keeps its own settings.
  for (Tone& t : out) {
    t.vibHz = 6.f;
    t.vibDepth = 0.008f;
  }
  out.push_back(Whoosh(0.f, 0.8f, 4000.f, 8000.f, 0.05f));
  return out;
}

Tones BreakShatter() {
  return Cat({{Swish(0.f, 0.32f, 10000.f, 2000.f, 0.6f)}, Sparkle(0.f, 0.22f, 7, 3200.f, 0.25f, 12u),
              Thump(0.f, 100.f, 0.3f, 0.5f)});
}

Tones HeroHurt() { return Thump(0.f, 150.f, 0.26f, 0.7f); }

Tones SealStruck() {  // the seal closing for good
  return Cat({Gong(0.f, 110.f, 0.6f, 0.42f), Bell(0.f, 880.f, 0.2f, 0.3f),
              {Whoosh(0.f, 0.6f, 300.f, 2000.f, 0.25f)}});
}

Tones Drained() {
  // The second tone starts an octave below the square, 220 against 440 Hz, but ends at 70 Hz
  // instead of 55, so the interval narrows as both sink.
  return {{.wave = kSquare, .len = 0.6f, .freq = 440.f, .freqEnd = 110.f, .gain = 0.3f, .attack = 0.01f,
           .decay = 0.3f, .sustain = 0.2f, .release = 0.15f, .cutoff = 1500.f, .cutoffEnd = 400.f,
           .vibHz = 6.f, .vibDepth = 0.03f},
          {.len = 0.6f, .freq = 220.f, .freqEnd = 70.f, .gain = 0.3f, .attack = 0.01f, .release = 0.2f}};
}

Tones BodyFalls() {
  // The second thump is the bounce: 0.15 s later, a little lower and at half the gain, 0.35
  // against 0.7.
  return Cat({Thump(0.f, 90.f, 0.35f, 0.7f), Thump(0.15f, 80.f, 0.25f, 0.35f),
              {Swish(0.f, 0.2f, 700.f, 200.f, 0.3f)}});
}

Tones AllDown() {  // a falling phrase on the in scale
  // Four notes 0.28 s apart start at 0, 0.28, 0.56 and 0.84 s. The two long tones below enter at 4
  // * 0.28 = 1.12 s, where a fifth note would fall, so their start depends on both the step and
  // the note count.
  Tones out = Arp(0.f, 0.28f, {659.3f, 523.3f, 493.9f, 440.f}, kTriangle, 0.3f, 0.12f);
  out.push_back({.at = 1.12f, .len = 0.8f, .freq = 329.6f, .gain = 0.35f, .attack = 0.02f, .decay = 0.3f,
                 .sustain = 0.3f, .release = 0.3f, .vibHz = 5.f, .vibDepth = 0.01f});
  // Half the frequency of the tone before it, 164.8 against 329.6 Hz, so it supports the final
  // note an octave down.
  out.push_back({.at = 1.12f, .len = 0.8f, .freq = 164.8f, .gain = 0.25f, .attack = 0.02f, .release = 0.4f});
  return out;
}

// ---------------------------------------------------------------------------
// Heroes' effects

Tones SwordCut() {
  return {Swish(0.f, 0.17f, 7000.f, 900.f, 0.7f),
          {.len = 0.1f, .freq = 3000.f, .freqEnd = 1200.f, .gain = 0.08f, .decay = 0.03f, .sustain = 0.f}};
}

Tones MistBurst() {
  return Cat({{Swish(0.f, 0.3f, 2500.f, 300.f, 0.6f)}, Thump(0.f, 90.f, 0.2f, 0.4f)});
}

Tones SharpSlash() { return Cat({{Swish(0.f, 0.12f, 12000.f, 3000.f, 0.6f)}, Clink(0.03f, 3600.f, 0.25f, 0.05f)}); }

Tones Dash() {
  return {Whoosh(0.f, 0.18f, 800.f, 6000.f, 0.6f),
          {.len = 0.15f, .freq = 1200.f, .freqEnd = 2400.f, .gain = 0.05f, .attack = 0.05f, .release = 0.05f}};
}

Tones SwordClash() {
  return Cat({Clink(0.f, 1500.f, 0.5f, 0.12f),
              {{.wave = kNoise, .len = 0.04f, .freq = float(kRate), .gain = 0.4f, .decay = 0.01f, .sustain = 0.f,
                .cutoff = 9000.f}}});
}

Tones SpeedCharge() {
  return {{.wave = kNoise, .len = 0.5f, .freq = 200.f, .freqEnd = 4000.f, .gain = 0.4f, .attack = 0.2f,
           .release = 0.1f, .cutoff = 5000.f},
          {.wave = kSquare, .len = 0.5f, .freq = 150.f, .freqEnd = 600.f, .gain = 0.25f, .attack = 0.1f,
           .release = 0.1f, .cutoff = 1200.f}};
}

Tones IaiFlash() {
  return {{.len = 0.09f, .freq = 5000.f, .freqEnd = 1500.f, .gain = 0.4f, .decay = 0.03f, .sustain = 0.f},
          Swish(0.f, 0.06f, 12000.f, 6000.f, 0.4f)};
}

Tones Sheathe() {  // the blade slides home and the guard knocks
  // The slide lasts 0.12 s, the click starts at that moment and the clink 0.005 s later. If the
  // slide's length changes, both later starts have to move with it, or the guard knocks before the
  // blade is home.
  return Cat({{Whoosh(0.f, 0.12f, 2500.f, 4000.f, 0.2f)},
              {{.wave = kSquare, .at = 0.12f, .len = 0.012f, .freq = 3000.f, .gain = 0.4f, .decay = 0.003f,
                .sustain = 0.f, .cutoff = 7000.f}},
              Clink(0.125f, 1400.f, 0.4f, 0.02f)});
}

Tones IaiCannon() { return Cat({Boom(0.f, 0.6f, 0.7f), {Swish(0.f, 0.1f, 9000.f, 3000.f, 0.3f)}}); }

Tones SwordPutAway() {  // steel scraping along the scabbard
  return {{.wave = kNoise, .len = 0.5f, .freq = 3000.f, .gain = 0.35f, .attack = 0.1f, .release = 0.2f,
           .cutoff = 4000.f},
          {.len = 0.5f, .freq = 2500.f, .freqEnd = 2200.f, .gain = 0.08f, .attack = 0.1f, .release = 0.2f,
           .vibHz = 13.f, .vibDepth = 0.01f}};
}

Tones IaiDraw() {
  // The quiet tone at 4800 Hz is a fifth above the 3200 Hz one (a ratio of 1.5). Its decay is
  // shorter, 0.08 against 0.14 s, so the ring loses its brightness first.
  return {Swish(0.f, 0.1f, 9000.f, 4000.f, 0.4f),
          {.len = 0.55f, .freq = 3200.f, .gain = 0.3f, .decay = 0.14f, .sustain = 0.f, .release = 0.12f,
           .vibHz = 7.f, .vibDepth = 0.004f},
          {.len = 0.4f, .freq = 4800.f, .gain = 0.1f, .decay = 0.08f, .sustain = 0.f, .release = 0.1f}};
}

Tones DivineArrows() {
  return Cat({Arp(0.f, 0.05f, {1200.f, 1600.f, 2400.f}, kSine, 0.3f, 0.06f),
              {{.wave = kSquare, .len = 0.35f, .freq = 600.f, .freqEnd = 900.f, .gain = 0.15f, .attack = 0.01f,
                .release = 0.12f, .cutoff = 3000.f, .vibHz = 12.f, .vibDepth = 0.03f, .duty = 0.125f}}});
}

Tones FireBurst() {
  return {{.wave = kNoise, .len = 0.7f, .freq = float(kRate), .gain = 0.7f, .attack = 0.12f, .decay = 0.25f,
           .sustain = 0.f, .release = 0.2f, .cutoff = 500.f, .cutoffEnd = 3000.f},
          {.wave = kSaw, .len = 0.6f, .freq = 80.f, .freqEnd = 60.f, .gain = 0.35f, .attack = 0.05f,
           .decay = 0.25f, .sustain = 0.f, .release = 0.15f, .cutoff = 800.f}};
}

Tones CrowCaw() {
  Tones out;
  // Each pass adds one call and a wing beat 0.1 s into it. The first beat runs from 0.1 to 0.22 s
  // and so ends just before the second call at 0.24 s.
  for (float at : {0.f, 0.24f}) {
    out.push_back({.wave = kSaw, .at = at, .len = 0.18f, .freq = 900.f, .freqEnd = 620.f, .gain = 0.35f,
                   .attack = 0.01f, .release = 0.05f, .cutoff = 2500.f, .vibHz = 30.f, .vibDepth = 0.05f});
    out.push_back(Whoosh(at + 0.1f, 0.12f, 600.f, 1500.f, 0.25f));
  }
  return out;
}

Tones LightningCrack() {
  return {Swish(0.f, 0.25f, 12000.f, 2500.f, 0.8f),
          {.wave = kNoise, .len = 0.5f, .freq = 400.f, .gain = 0.4f, .decay = 0.15f, .sustain = 0.f,
           .release = 0.1f, .cutoff = 300.f}};
}

Tones ElectricZap() {
  // The buzz comes from the vibrato: 40 Hz with a depth of 0.3, where the other recipes here stay
  // at or below 30 Hz and 0.08.
  return {{.wave = kSquare, .len = 0.35f, .freq = 180.f, .gain = 0.35f, .attack = 0.003f, .decay = 0.12f,
           .sustain = 0.2f, .release = 0.08f, .cutoff = 4000.f, .vibHz = 40.f, .vibDepth = 0.3f},
          {.wave = kNoise, .len = 0.3f, .freq = 1500.f, .gain = 0.25f, .decay = 0.1f, .sustain = 0.f,
           .release = 0.08f, .cutoff = 6000.f}};
}

Tones BigExplosion() { return Boom(0.f, 1.1f, 0.8f); }

Tones SpiritGather() {
  // The triangle stays a fifth above the first tone at both ends, 300 over 200 Hz and 600 over 400
  // Hz. An attack of 0.4 s in a length of 0.7 s puts the fullest point past the middle, which
  // gives the sense of gathering.
  return {{.len = 0.7f, .freq = 200.f, .freqEnd = 400.f, .gain = 0.35f, .attack = 0.4f, .release = 0.15f,
           .vibHz = 6.f, .vibDepth = 0.02f},
          {.wave = kTriangle, .len = 0.7f, .freq = 300.f, .freqEnd = 600.f, .gain = 0.15f, .attack = 0.4f,
           .release = 0.15f},
          Whoosh(0.f, 0.7f, 800.f, 2500.f, 0.2f)};
}

Tones GhostImpact() {
  return {Whoosh(0.f, 0.35f, 1500.f, 200.f, 0.5f),
          {.len = 0.3f, .freq = 300.f, .freqEnd = 80.f, .gain = 0.4f, .attack = 0.05f, .decay = 0.08f,
           .sustain = 0.f, .release = 0.05f}};
}

Tones QuickTick() {
  return {{.wave = kTriangle, .len = 0.05f, .freq = 1300.f, .freqEnd = 900.f, .gain = 0.5f, .attack = 0.0005f,
           .decay = 0.012f, .sustain = 0.f},
          {.wave = kNoise, .len = 0.02f, .freq = float(kRate), .gain = 0.25f, .decay = 0.005f, .sustain = 0.f,
           .cutoff = 4000.f}};
}

Tones CharmFlutter() {  // paper charms in the wind
  Tones out;
  // Each whoosh lasts 0.07 s but the next starts after 0.06 s, so neighbours overlap by 0.01 s and
  // leave no gap. The sixth runs from 0.30 to 0.37 s, within the 0.4 s tone that follows.
  for (int i = 0; i < 6; ++i) out.push_back(Whoosh(0.06f * float(i), 0.07f, 2000.f, 3500.f, 0.3f));
  out.push_back({.len = 0.4f, .freq = 700.f, .gain = 0.08f, .attack = 0.1f, .release = 0.2f});
  return out;
}

Tones SoulWisp() {
  return {{.len = 0.12f, .freq = 1800.f, .freqEnd = 2600.f, .gain = 0.4f, .decay = 0.04f, .sustain = 0.f,
           .release = 0.03f, .vibHz = 20.f, .vibDepth = 0.02f},
          {.len = 0.1f, .freq = 2700.f, .gain = 0.1f, .decay = 0.03f, .sustain = 0.f}};
}

Tones IceForming() {
  // Four clinks 0.06 s apart climb from 3000 to 5200 Hz over one long, faint whoosh that ties them
  // together.
  return Cat({Clink(0.f, 3000.f, 0.3f, 0.05f), Clink(0.06f, 3600.f, 0.3f, 0.05f), Clink(0.12f, 4200.f, 0.3f, 0.05f),
              Clink(0.18f, 5200.f, 0.3f, 0.07f), {Whoosh(0.f, 0.4f, 8000.f, 6000.f, 0.1f)}});
}

Tones IceShatter() {
  return Cat({{Swish(0.f, 0.35f, 11000.f, 3000.f, 0.6f)}, Sparkle(0.f, 0.25f, 6, 4000.f, 0.3f, 23u)});
}

Tones Barrier() {  // a warm chord that swells and settles
  Tones out;
  // The notes are the root, its fifth and its octave, with a shared envelope so that they swell as
  // one. The bell added afterwards sits another octave up and enters at 0.15 s, shortly before the
  // 0.2 s attack is complete.
  for (float f : {587.3f, 880.f, 1174.7f}) {
    out.push_back({.len = 0.9f, .freq = f, .gain = 0.25f, .attack = 0.2f, .release = 0.4f, .vibHz = 5.f,
                   .vibDepth = 0.004f});
  }
  return Cat({out, Bell(0.15f, 2349.f, 0.15f, 0.2f)});
}

Tones WindChimes() {
  // The starts are spaced unevenly, with gaps of 0.13, 0.18, 0.11 and 0.18 s. Even gaps would turn
  // the chimes into a regular tune.
  return Cat({Bell(0.f, 1568.f, 0.3f, 0.12f), Bell(0.13f, 2093.f, 0.3f, 0.12f), Bell(0.31f, 1760.f, 0.3f, 0.12f),
              Bell(0.42f, 2349.f, 0.25f, 0.12f), Bell(0.6f, 2637.f, 0.25f, 0.15f)});
}

Tones Oracle() {
  // The bells stand at 2:3:4 (880, 1320 and 1760 Hz) and are struck together. The gliding tone
  // begins an octave below the lowest and ends on the highest.
  return Cat({Bell(0.f, 880.f, 0.3f, 0.3f), Bell(0.f, 1320.f, 0.25f, 0.3f), Bell(0.f, 1760.f, 0.2f, 0.3f),
              {{.len = 0.6f, .freq = 440.f, .freqEnd = 1760.f, .gain = 0.15f, .attack = 0.05f, .release = 0.3f}}});
}

// ---------------------------------------------------------------------------
// Enemies' effects

Tones EnemyStrike() {
  return Cat({Thump(0.f, 120.f, 0.24f, 0.6f),
              {Swish(0.f, 0.1f, 2000.f, 400.f, 0.4f),
               {.wave = kSquare, .len = 0.15f, .freq = 80.f, .gain = 0.25f, .decay = 0.04f, .sustain = 0.f,
                .cutoff = 400.f}}});
}

Tones EnemyRoar() {
  return {{.wave = kSaw, .len = 0.6f, .freq = 110.f, .freqEnd = 85.f, .gain = 0.5f, .attack = 0.05f,
           .release = 0.2f, .cutoff = 900.f, .vibHz = 25.f, .vibDepth = 0.08f},
          Whoosh(0.f, 0.6f, 700.f, 500.f, 0.3f)};
}

Tones ClawSwipe() {
  Tones out;
  // The second swipe starts at 0.08 s, while the first, 0.14 s long, is still sounding, so the two
  // overlap by 0.06 s.
  for (float at : {0.f, 0.08f}) {
    out.push_back({.wave = kNoise, .at = at, .len = 0.14f, .freq = 6000.f, .gain = 0.5f, .attack = 0.004f,
                   .decay = 0.04f, .sustain = 0.f, .release = 0.03f, .cutoff = 5000.f, .cutoffEnd = 2500.f});
  }
  return out;
}

Tones EnemyCharge() {  // an ominous rumble gathering strength
  // The attack takes 0.6 of the 1.2 s, so the strength builds through the first half, while the
  // saw's cutoff opens from 300 to 1500 Hz. The second tone keeps an octave above the saw at both
  // ends.
  return {{.wave = kSaw, .len = 1.2f, .freq = 55.f, .freqEnd = 110.f, .gain = 0.5f, .attack = 0.6f,
           .release = 0.25f, .cutoff = 300.f, .cutoffEnd = 1500.f},
          {.len = 1.2f, .freq = 110.f, .freqEnd = 220.f, .gain = 0.25f, .attack = 0.6f, .release = 0.25f,
           .vibHz = 8.f, .vibDepth = 0.03f},
          Whoosh(0.f, 1.2f, 200.f, 800.f, 0.3f)};
}

}  // namespace

std::vector<Tones> HubRecipes() {
  return {HubTap(), HubRefused(), HubEquipped(), HubCoins(), HubReward(), HubSpecialBox()};
}

// Callers address these sounds by position: Heal, for example, is number 11. Inserting or moving
// an entry shifts the numbers after it, and also changes the noise of the shifted sounds, because
// the number is part of the name that seeds it. New sounds are least disruptive at the end.
std::vector<Tones> BattleRecipes() {
  return {SamuraiReady(), MikoReady(),   CommandConfirm(), DeepCut(),      CriticalHit(), SmokePuff(),
          Vanish(),       LevelUp(),     Dodge(),          PowerBarCatch(), PowerUp(),     Heal(),
          BreakShatter(), HeroHurt(),    SealStruck(),     Drained(),       BodyFalls(),   AllDown()};
}

// As with the battle list, the order is the numbering, from SwordCut at 0 to Oracle at 26, and it
// runs along each row before going on to the next.
std::vector<Tones> CharacterRecipes() {
  return {SwordCut(),     MistBurst(),   SharpSlash(),   Dash(),         SwordClash(),  SpeedCharge(), IaiFlash(),
          Sheathe(),      IaiCannon(),   SwordPutAway(), IaiDraw(),      DivineArrows(), FireBurst(),   CrowCaw(),
          LightningCrack(), ElectricZap(), BigExplosion(), SpiritGather(), GhostImpact(), QuickTick(),   CharmFlutter(),
          SoulWisp(),     IceForming(),  IceShatter(),   Barrier(),      WindChimes(),  Oracle()};
}

std::vector<Tones> EnemyRecipes() { return {EnemyStrike(), EnemyRoar(), ClawSwipe(), EnemyCharge()}; }

// clang-format on

ClipRef EffectClip(std::string name, const Tones& tones) { return Effect(std::move(name), tones); }

// Renders the whole list at once, whereas EffectClip makes one clip on request. Both go through
// Effect, so a matching prefix and position give the same sound either way. An empty recipe list
// gives an empty result.
std::vector<ClipRef> EffectClips(const std::string& prefix, const std::vector<Tones>& recipes) {
  std::vector<ClipRef> out;
  out.reserve(recipes.size());
  for (size_t i = 0; i < recipes.size(); ++i) out.push_back(Effect(prefix + std::to_string(i), recipes[i]));
  return out;
}

}  // namespace kagura::synth
