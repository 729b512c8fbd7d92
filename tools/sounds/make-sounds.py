#!/usr/bin/env python3
"""Makes every sound effect and the looped music of zuvirazov.

Every sound is synthesised here from scratch: sox makes the oscillators, the
noise and the filters; this script shapes envelopes, places notes on a time
line and sums them; lame encodes the result as mono 44.1 kHz MP3.

Tools (Debian packages, needed only to remake the sounds -- the game's build
uses the committed MP3s and needs none of them):
    apt-get install sox libsox-fmt-mp3 lame mpg123
mpg123 is used by --check only, to decode the way the game's audio backend does
(gapless: the encoder delay and padding recorded in the LAME tag are removed).

Usage:
    tools/sounds/make-sounds.py                 # remake everything into assets/sounds
    tools/sounds/make-sounds.py cut.mp3 eat.mp3 # remake only these
    tools/sounds/make-sounds.py --check         # print duration, peak, RMS, loop seams
    tools/sounds/make-sounds.py --list          # names this recipe knows

Output is repeatable: sox runs with -R and the script's own random numbers
come from fixed seeds, so running it twice gives the same audio.
"""
import argparse
import array
import functools
import math
import os
import random
import subprocess
import sys
import tempfile

RATE = 44100
RAW = ["-t", "f32", "-r", str(RATE), "-c", "1"]
HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT_DIR = os.path.join(REPO, "assets", "sounds")

EFFECT_PEAK_DB = -3.0   # every effect peaks here
MUSIC_PEAK_DB = -6.0    # the music sits a bit below the effects
EFFECT_RMS_CAP_DB = -16.0  # long hums and streams stay below this average level
RMS_CAP_MIN_S = 1.5        # ... where "long" starts
EFFECT_KBPS = 64
MUSIC_KBPS = 80


# ---------------------------------------------------------------- sox plumbing

def _run(args, data=None):
    try:
        r = subprocess.run(args, input=data, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, check=False)
    except FileNotFoundError:
        sys.exit(f"make-sounds: '{args[0]}' is not installed "
                 "(apt-get install sox libsox-fmt-mp3 lame mpg123)")
    if r.returncode != 0:
        sys.exit(f"make-sounds: {' '.join(args)} failed:\n{r.stderr.decode(errors='replace')}")
    return r.stdout


def _to_sig(raw):
    a = array.array("f")
    a.frombytes(raw[: len(raw) // 4 * 4])
    return a


_cache = {}


def gen(dur, *synth, fx=()):
    """dur seconds of sox 'synth' output (at full scale), then sox effects fx."""
    key = (dur, synth, tuple(fx))
    if key not in _cache:
        raw = _run(["sox", "-R", "-V1", "-n", *RAW, "-",
                    "synth", f"{dur:.6f}", *map(str, synth), *map(str, fx)])
        _cache[key] = _to_sig(raw)
    return array.array("f", _cache[key])


def proc(sig, *fx):
    """Runs a signal through sox effects."""
    raw = _run(["sox", "-R", "-V1", *RAW, "-", *RAW, "-", *map(str, fx)],
               sig.tobytes())
    return _to_sig(raw)


# ------------------------------------------------------------ signal helpers

def silence(dur):
    return array.array("f", bytes(4 * int(round(dur * RATE))))


def n_of(sec):
    return int(round(sec * RATE))


def env(sig, attack=0.003, decay=None, release=0.01, hold=0.0):
    """Attack ramp, optional hold, exponential decay (time constant `decay`),
    and a short release ramp to exact zero at the end, so nothing clicks."""
    n = len(sig)
    na, nh, nr = n_of(attack), n_of(hold), n_of(release)
    out = array.array("f", sig)
    for i in range(n):
        g = 1.0
        if na and i < na:
            g = 0.5 - 0.5 * math.cos(math.pi * i / na)
        elif decay and i >= na + nh:
            g = math.exp(-(i - na - nh) / (decay * RATE))
        if nr and i >= n - nr:
            g *= 0.5 + 0.5 * math.cos(math.pi * (i - (n - nr)) / nr)
        out[i] *= g
    return out


def swell(sig, rise, fall):
    """Raised-cosine fade in over `rise` and out over `fall` seconds."""
    n = len(sig)
    nr, nf = max(1, n_of(rise)), max(1, n_of(fall))
    out = array.array("f", sig)
    for i in range(n):
        g = 1.0
        if i < nr:
            g = 0.5 - 0.5 * math.cos(math.pi * i / nr)
        if i >= n - nf:
            g *= 0.5 + 0.5 * math.cos(math.pi * (i - (n - nf)) / nf)
        out[i] *= g
    return out


def gain(sig, g):
    return array.array("f", (v * g for v in sig))


def mix(parts, length=None):
    """parts: (signal, start seconds, gain). Sums them on one time line."""
    end = max(n_of(t) + len(s) for s, t, _ in parts)
    total = n_of(length) if length is not None else end
    acc = array.array("f", bytes(4 * max(total, end)))
    for s, t, g in parts:
        o = n_of(t)
        for i, v in enumerate(s):
            acc[o + i] += v * g
    if length is not None:
        del acc[total:]
    return acc


def loop_xfade(sig, loop_len, xfade):
    """Turns a signal at least loop_len + xfade long into a seamless loop of
    loop_len: the stretch past the loop end is cross-faded into the start, so
    the last sample of the loop runs straight on into the first."""
    L, X = n_of(loop_len), n_of(xfade)
    assert len(sig) >= L + X
    out = array.array("f", sig[:L])
    for i in range(X):
        w = i / X
        out[i] = sig[i] * w + sig[L + i] * (1.0 - w)
    return out


def periodic_fx(sig, *fx):
    """Applies effects with memory (reverb, filters) to a loop as if it had
    always been playing: three copies in a row, keep the middle one."""
    n = len(sig)
    three = proc(sig + sig + sig, *fx)
    return three[n: 2 * n]


def hz(note):
    """MIDI note number to Hz."""
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'C5', 'F#4', 'Bb3' to a MIDI note number."""
    base = NOTE[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        base, rest = base + 1, rest[1:]
    elif rest.startswith("b"):
        base, rest = base - 1, rest[1:]
    return 12 * (int(rest) + 1) + base


# --------------------------------------------------------------- instruments

def blip(f1, f2, dur, wave="sine", decay=None, attack=0.002):
    """A pitch sweep from f1 to f2 (exponential), soft ends."""
    s = gen(dur, wave, f"{f1:.2f}/{f2:.2f}")
    return env(s, attack=attack, decay=decay or dur / 3, release=min(0.02, dur / 4))


def noise_burst(dur, *fx, colour="whitenoise", attack=0.002, decay=None, release=0.01):
    s = gen(dur, colour, fx=fx)
    return env(s, attack=attack, decay=decay, release=release)


@functools.lru_cache(maxsize=None)
def bell(f, dur=0.8, bright=1.0):
    """Glassy chime: a few sine partials, the high ones dying first."""
    parts = [
        (env(gen(dur, "sine", f"{f:.2f}"), 0.002, dur / 3.5), 0, 1.0),
        (env(gen(dur, "sine", f"{2 * f:.2f}"), 0.002, dur / 7), 0, 0.35 * bright),
        (env(gen(dur, "sine", f"{3.01 * f:.2f}"), 0.001, dur / 12), 0, 0.18 * bright),
    ]
    return env(mix(parts), 0.0, None, 0.03)


@functools.lru_cache(maxsize=None)
def marimba(f, dur=0.5):
    """Soft mallet: a pluck with a round sine body."""
    body = env(gen(dur, "sine", f"{f:.2f}"), 0.003, dur / 3)
    knock = env(gen(dur, "sine", f"{4 * f:.2f}"), 0.001, 0.015)
    pl = env(gen(dur, "pluck", f"{f:.2f}", fx=("lowpass", 4000)), 0.002, dur / 2.5)
    return env(mix([(body, 0, 0.6), (pl, 0, 0.5), (knock, 0, 0.12)]), 0.0, None, 0.03)


def wood(f, dur=0.09):
    """Wood-block tick."""
    s = gen(dur, "sine", f"{f:.2f}")
    n = noise_burst(dur, "bandpass", f * 1.5, "400h", decay=0.004)
    return env(mix([(env(s, 0.0005, 0.018), 0, 1.0), (n, 0, 0.3)]), 0.0, None, 0.01)


def motor(base, dur, wobble_hz, noise_hz):
    """Electric motor hum: a buzzy tone with a slow wobble and whirring air."""
    # Integer cycles over the loop length keep the tone itself periodic.
    tone = gen(dur, "sawtooth", f"{base:.3f}", fx=("lowpass", base * 6, "lowpass", base * 8))
    tone2 = gen(dur, "square", f"{base * 2:.3f}", fx=("lowpass", base * 5))
    air = gen(dur, "pinknoise", fx=("bandpass", noise_hz, f"{noise_hz * 0.8:.0f}h"))
    s = mix([(tone, 0, 0.55), (tone2, 0, 0.2), (air, 0, 0.35)])
    return proc(s, "tremolo", wobble_hz, 25)


# ------------------------------------------------------------------- effects
# Each returns (signal, looped?). Looped effects are seamless loops.

def s_button_click():
    # Popup buttons: a soft, round click.
    a = blip(1500, 700, 0.05, decay=0.012)
    b = noise_burst(0.03, "highpass", 3000, "lowpass", 8000, decay=0.004)
    return mix([(a, 0, 1.0), (b, 0, 0.25)], 0.09), False


def s_tap_button():
    # Next / home / sound buttons: a friendly bubbly 'bup'.
    a = blip(480, 900, 0.11, decay=0.045)
    b = blip(960, 1800, 0.07, decay=0.02)
    return mix([(a, 0, 1.0), (b, 0, 0.25)], 0.16), False


def s_tap2():
    # Picking a chocolate: two quick mallet notes going up.
    return mix([(marimba(hz(midi("E6")), 0.22), 0, 1.0),
                (marimba(hz(midi("A6")), 0.3), 0.07, 0.9)], 0.38), False


def s_tap_battal():
    # Tapping a bottle: a glassy clink.
    f = 2093.0
    parts = [(env(gen(0.45, "sine", f), 0.0008, 0.09), 0, 1.0),
             (env(gen(0.45, "sine", f * 1.52), 0.0008, 0.05), 0, 0.5),
             (env(gen(0.45, "sine", f * 2.74), 0.0005, 0.025), 0, 0.3),
             (noise_burst(0.02, "highpass", 4000, decay=0.003), 0, 0.3)]
    return env(mix(parts), 0.0, None, 0.05), False


def s_choko_click():
    # A piece snapped off the chocolate bar: a crisp crack, a smaller one
    # as it comes free, and a short woody body under them.
    crack = noise_burst(0.03, "highpass", 2500, decay=0.004, attack=0.0005, release=0.003)
    crack2 = noise_burst(0.02, "bandpass", 3200, "1800h", decay=0.003, attack=0.0005, release=0.003)
    body = blip(420, 200, 0.07, decay=0.018, attack=0.0008)
    return mix([(crack, 0, 1.0), (crack2, 0.035, 0.55), (body, 0, 0.5)], 0.12), False


def s_color_tap():
    # Choosing a colour or sticker: a bright blip.
    a = blip(660, 1320, 0.1, wave="triangle", decay=0.04)
    return proc(mix([(a, 0, 1.0)], 0.13), "lowpass", 5000), False


def s_color_fill_tap():
    # Stamping a sticker: a soft springy 'plop'.
    a = blip(260, 720, 0.16, decay=0.06)
    b = blip(720, 1000, 0.06, decay=0.02)
    return mix([(a, 0, 1.0), (b, 0.03, 0.3)], 0.2), False


def s_cut():
    # Knife stroke: crisp swish, then the tick of the blade on the board.
    swish = gen(0.28, "whitenoise", fx=("highpass", 2500, "lowpass", 9000))
    swish = swell(swish, 0.2, 0.08)
    tick = wood(2600, 0.05)
    thunk = blip(180, 90, 0.09, decay=0.025)
    return mix([(swish, 0, 0.55), (tick, 0.24, 1.0), (thunk, 0.24, 0.6)], 0.36), False


def s_fold():
    # A slice sliding in over half a second: a soft airy whoosh.
    a = gen(0.5, "pinknoise", fx=("bandpass", 900, "700h", "lowpass", 3000))
    b = gen(0.5, "pinknoise", fx=("bandpass", 1800, "900h"))
    w = swell(mix([(a, 0, 1.0), (b, 0, 0.4)]), 0.3, 0.18)
    return w, False


def s_cucumber_pick():
    # Picking up the bowl: a quick rising 'pop-out'.
    a = blip(380, 1150, 0.12, decay=0.05)
    b = noise_burst(0.05, "bandpass", 1500, "1000h", decay=0.01)
    return mix([(a, 0, 1.0), (b, 0, 0.3)], 0.17), False


def s_fruit_in_jar():
    # A fruit piece dropping in: a wet little plop.
    a = blip(900, 240, 0.11, decay=0.035)
    b = blip(600, 350, 0.07, decay=0.02)
    return mix([(a, 0, 1.0), (b, 0.09, 0.4)], 0.22), False


def s_open_oven():
    # Fridge door: a soft thunk with a little seal suction.
    thud = blip(130, 65, 0.22, decay=0.06)
    seal = noise_burst(0.18, "lowpass", 1200, "highpass", 200, attack=0.01, decay=0.05)
    latch = wood(1100, 0.05)
    return mix([(thud, 0, 1.0), (seal, 0.0, 0.5), (latch, 0.02, 0.35)], 0.35), False


def s_microwave():
    # The freezer running until the treat is frozen (cut at 6.5 s): a low hum
    # with a cold breeze, easing in and out.
    dur = 6.8
    hum = gen(dur, "sawtooth", 100, fx=("lowpass", 400, "lowpass", 500))
    low = gen(dur, "sine", 50)
    air = gen(dur, "pinknoise", fx=("bandpass", 2500, "2000h"))
    air = proc(air, "tremolo", 0.7, 40)
    s = mix([(hum, 0, 0.35), (low, 0, 0.35), (air, 0, 0.25)])
    return swell(s, 0.35, 0.5), False


def bubbles(rng, dur, count, lo, hi, length=(0.02, 0.05)):
    """Gurgling: short rising sine blips at random times."""
    parts = []
    for _ in range(count):
        f = rng.uniform(lo, hi)
        d = rng.uniform(*length)
        parts.append((blip(f, f * rng.uniform(1.6, 2.4), d, decay=d / 2.5, attack=0.001),
                      rng.uniform(0, dur - d), rng.uniform(0.3, 1.0)))
    return mix(parts, dur)


def s_pouring():
    # Liquid pouring into the mold, about as long as the pour (~3.1 s).
    dur = 3.3
    rng = random.Random(7)
    stream = gen(dur, "brownnoise", fx=("bandpass", 700, "500h", "tremolo", 6, 45))
    hiss = gen(dur, "pinknoise", fx=("bandpass", 2200, "1500h"))
    gurgle = bubbles(rng, dur, 70, 350, 900)
    s = mix([(stream, 0, 0.8), (hiss, 0, 0.2), (gurgle, 0, 0.55)])
    return swell(s, 0.12, 0.45), False


def s_drill():
    # Blender (looped): an electric whirr.
    L, X = 2.0, 0.25
    return loop_xfade(motor(110, L + X, 8, 1200), L, X), True


def s_mixer():
    # Juicer (looped): a higher, busier motor.
    L, X = 2.0, 0.25
    m = motor(170, L + X, 11, 2000)
    grind = gen(L + X, "brownnoise", fx=("bandpass", 400, "300h", "tremolo", 17, 60))
    return loop_xfade(mix([(m, 0, 1.0), (grind, 0, 0.3)]), L, X), True


def s_boil():
    # Water boiling in the kettle (looped): low rumble and popping bubbles.
    L, X = 3.0, 0.3
    rng = random.Random(11)
    rumble = gen(L + X, "brownnoise", fx=("lowpass", 500, "tremolo", 3, 30))
    pops = bubbles(rng, L + X, 90, 150, 500, (0.03, 0.08))
    return loop_xfade(mix([(rumble, 0, 0.6), (pops, 0, 0.8)]), L, X), True


def s_clock():
    # Clock on screen (looped): tick ... tock, one second per pair.
    tick = wood(2000, 0.09)
    tock = wood(1400, 0.09)
    # Start a hair after zero so the loop seam lies in silence.
    return mix([(tick, 0.005, 1.0), (tock, 0.505, 0.85)], 1.0), True


def s_add_sugar():
    # Sugar trickling from the spoon (looped): a fine sandy patter.
    L, X = 1.0, 0.2
    rng = random.Random(5)
    grains = []
    for _ in range(260):
        f = rng.uniform(3000, 9000)
        grains.append((noise_burst(0.006, "bandpass", f"{f:.0f}", "2000h", attack=0.0003,
                                   decay=0.0015, release=0.001),
                       rng.uniform(0, L + X - 0.01), rng.uniform(0.2, 1.0)))
    bed = gen(L + X, "whitenoise", fx=("highpass", 5000))
    s = mix(grains + [(bed, 0, 0.05)], L + X)
    return loop_xfade(s, L, X), True


def s_spoon_mixing():
    # Stirring with a spoon (~1 s, restarted each second): a round swirl
    # with a light scrape and a small clink.
    dur = 1.0
    swirl = gen(dur, "pinknoise", fx=("bandpass", 1300, "900h", "tremolo", 3, 70))
    scrape = gen(dur, "whitenoise", fx=("bandpass", 3500, "1500h", "tremolo", 6, 80))
    clink = bell(2600, 0.25, 0.5)
    s = mix([(swirl, 0, 0.8), (scrape, 0, 0.25), (clink, 0.62, 0.25)], dur)
    return swell(s, 0.12, 0.2), False


def s_brush():
    # A paint-brush stroke (~1 s): a soft bristly sweep.
    dur = 1.0
    a = gen(dur, "pinknoise", fx=("highpass", 1500, "lowpass", 7000, "tremolo", 5, 35))
    b = gen(dur, "whitenoise", fx=("bandpass", 4500, "2500h"))
    return swell(mix([(a, 0, 1.0), (b, 0, 0.25)]), 0.25, 0.45), False


def s_leaves_drag():
    # Switching sticker tabs: a quick papery rustle.
    rng = random.Random(3)
    parts = []
    for _ in range(24):
        t = rng.uniform(0, 0.36)
        f = rng.uniform(1500, 5000)
        parts.append((noise_burst(0.03, "bandpass", f"{f:.0f}", "1500h", decay=0.008), t,
                      rng.uniform(0.3, 1.0) * math.sin(math.pi * (t + 0.02) / 0.42)))
    bed = swell(gen(0.42, "pinknoise", fx=("highpass", 1200)), 0.12, 0.2)
    return mix(parts + [(bed, 0, 0.3)], 0.42), False


def s_eye_drop():
    # One drop falling in: a watery 'plink'.
    a = blip(700, 1900, 0.07, decay=0.025, attack=0.001)
    b = blip(1900, 2300, 0.12, decay=0.03)
    return mix([(a, 0, 1.0), (b, 0.05, 0.25)], 0.18), False


def s_joint_tile():
    # Scooping melon: a juicy squelch.
    a = blip(220, 620, 0.2, decay=0.07)
    wet = noise_burst(0.18, "bandpass", 900, "700h", attack=0.01, decay=0.05)
    return mix([(a, 0, 0.9), (wet, 0.02, 0.6)], 0.26), False


def s_eat():
    # A bite: two quick crunches, each a crackle of tiny snaps over a soft
    # thump, thinning out as it goes.
    rng = random.Random(9)
    parts = []
    for k, t0 in enumerate((0.01, 0.15)):
        parts.append((blip(220, 110, 0.06, decay=0.02), t0, 0.5))
        for _ in range(45):
            dt = rng.random() ** 2 * 0.12          # dense at the start of the crunch
            f = rng.uniform(1200, 5000)
            snap = noise_burst(0.008, "bandpass", f"{f:.0f}", "1800h", attack=0.0003,
                               decay=0.0018, release=0.001)
            parts.append((snap, t0 + dt, rng.uniform(0.4, 1.0) * (1 - dt / 0.15) * (1 - 0.25 * k)))
    return mix(parts, 0.32), False


def s_pimplepop():
    # Dipping in chocolate: a quick pitch-dropping pop.
    a = blip(1250, 280, 0.09, decay=0.03, attack=0.001)
    b = noise_burst(0.012, "highpass", 2000, decay=0.002, release=0.002)
    return mix([(a, 0, 1.0), (b, 0, 0.3)], 0.12), False


def s_sparkle():
    # A step done: quick rising chimes with a shimmer.
    notes = ["C6", "E6", "G6", "C7", "E7"]
    parts = [(bell(hz(midi(n)), 0.7, 0.8), i * 0.06, 0.8) for i, n in enumerate(notes)]
    shimmer = swell(gen(0.8, "whitenoise", fx=("highpass", 7000)), 0.15, 0.6)
    return mix(parts + [(shimmer, 0, 0.06)], 1.0), False


def s_title():
    # Title jingle (fits inside the 2.6 s title lock): bouncy mallet tune
    # with a bass and a closing chime chord.
    beat = 0.15
    tune = [("C5", 0), ("E5", 1), ("G5", 2), ("C6", 3), ("A5", 5), ("C6", 6),
            ("G5", 8), ("E5", 9), ("G5", 10)]
    parts = [(marimba(hz(midi(n)), 0.35), b * beat, 0.8) for n, b in tune]
    for n, b in [("C3", 0), ("G3", 4), ("A3", 5), ("G3", 8)]:
        parts.append((env(gen(0.3, "triangle", hz(midi(n)), fx=("lowpass", 900)), 0.004, 0.12),
                      b * beat, 0.5))
    end = 12 * beat
    for n in ["C5", "E5", "G5", "C6"]:
        parts.append((bell(hz(midi(n)), 0.7, 0.7), end, 0.35))
    parts.append((env(gen(0.7, "triangle", hz(midi("C3")), fx=("lowpass", 900)), 0.004, 0.25),
                  end, 0.5))
    return mix(parts, end + 0.7), False


def s_start():
    # After the last bites: a little 'ta-da' fanfare.
    beat = 0.12
    parts = []
    for i, n in enumerate(["G4", "C5", "E5"]):
        parts.append((marimba(hz(midi(n)), 0.3), i * beat, 0.7))
    t = 3 * beat + 0.05
    for n in ["C5", "E5", "G5", "C6"]:
        parts.append((bell(hz(midi(n)), 1.1, 0.9), t, 0.35))
        parts.append((marimba(hz(midi(n)), 0.5), t, 0.3))
    parts.append((env(gen(1.0, "triangle", hz(midi("C3")), fx=("lowpass", 800)), 0.004, 0.35),
                  t, 0.6))
    shimmer = swell(gen(0.9, "whitenoise", fx=("highpass", 7000)), 0.2, 0.6)
    parts.append((shimmer, t, 0.05))
    return mix(parts, t + 1.1), False


# --------------------------------------------------------------------- music

BPM = 120
BEAT = 60.0 / BPM
BARS = 16
BAR = 4 * BEAT
CHORDS = {"C": ["C4", "E4", "G4"], "Am": ["A3", "C4", "E4"], "F": ["F3", "A3", "C4"],
          "G": ["G3", "B3", "D4"]}
ROOTS = {"C": ("C3", "G2"), "Am": ("A2", "E3"), "F": ("F2", "C3"), "G": ("G2", "D3")}
PROGRESSION = ["C", "Am", "F", "G"] * 3 + ["C", "Am", "F", "C"]
# Melody: per bar, (beat, note, beats).
MELODY = [
    [(0, "C5", 1), (1, "E5", 1), (2, "G5", 1), (3, "E5", .5), (3.5, "G5", .5)],
    [(0, "A5", 2), (2, "G5", 1), (3, "E5", 1)],
    [(0, "F5", 1), (1, "A5", 1), (2, "C6", 1), (3, "A5", 1)],
    [(0, "G5", 1.5), (1.5, "F5", .5), (2, "E5", 1), (3, "D5", 1)],
    [(0, "C5", 1), (1, "E5", 1), (2, "G5", 1), (3, "C6", 1)],
    [(0, "C6", .5), (.5, "B5", .5), (1, "A5", 1), (2, "E5", 2)],
    [(0, "F5", .5), (.5, "G5", .5), (1, "A5", 1), (2, "F5", 1), (3, "A5", 1)],
    [(0, "G5", 2), (2, "D5", 1), (3, "B4", 1)],
    [(0, "G5", .5), (.5, "G5", .5), (1, "E5", 1), (2, "G5", .5), (2.5, "A5", .5), (3, "G5", 1)],
    [(0, "E5", .5), (.5, "E5", .5), (1, "C5", 1), (2, "E5", .5), (2.5, "G5", .5), (3, "A5", 1)],
    [(0, "A5", .5), (.5, "A5", .5), (1, "F5", 1), (2, "A5", .5), (2.5, "C6", .5), (3, "D6", 1)],
    [(0, "B5", 1), (1, "G5", 1), (2, "A5", .5), (2.5, "B5", .5), (3, "D6", 1)],
    [(0, "C6", 1), (1, "G5", 1), (2, "E5", 1), (3, "G5", 1)],
    [(0, "A5", 1), (1, "C6", 1), (2, "E5", 1), (3, "A5", 1)],
    [(0, "F5", 1), (1, "A5", 1), (2, "G5", 1), (3, "B5", 1)],
    [(0, "C6", 2)],
]


def kick():
    return env(gen(0.25, "sine", "150/45"), 0.001, 0.07, 0.02)


def shaker():
    return noise_burst(0.06, "highpass", 6000, "lowpass", 11000, attack=0.004, decay=0.012)


def music():
    """A gentle 32 s loop: mallet melody, plucked chords, round bass, soft
    kick and shaker. The last bar lets everything ring out, so the seam is
    quiet, and every note lies inside the loop; reverb is applied as if the
    loop were already playing, so the end runs straight on into the start."""
    length = BARS * BAR
    parts = []
    k, sh = kick(), shaker()
    for bar in range(BARS):
        t0 = bar * BAR
        last = bar == BARS - 1
        chord = PROGRESSION[bar]
        for b, n, d in MELODY[bar]:
            dur = min(1.6, d * BEAT + 0.35) if not last else 1.5
            parts.append((marimba(hz(midi(n)), dur), t0 + b * BEAT, 0.55))
        root, fifth = ROOTS[chord]
        bass = [(0, root, 0.9), (2, fifth, 0.9), (3.5, root, 0.4)] if not last else [(0, root, 1.8)]
        for b, n, d in bass:
            tone = gen(d * BEAT, "triangle", f"{hz(midi(n)):.3f}", fx=("lowpass", 700))
            parts.append((env(tone, 0.006, d * BEAT / 2, 0.03), t0 + b * BEAT, 0.55))
        strums = [1, 3] if not last else [0]
        for b in strums:
            for j, n in enumerate(CHORDS[chord]):
                pl = gen(0.7 if not last else 1.4, "pluck", f"{hz(midi(n)):.3f}",
                         fx=("lowpass", 2500))
                parts.append((env(pl, 0.003, 0.25 if not last else 0.45, 0.05),
                              t0 + b * BEAT + 0.012 * j, 0.16))
        for b in ([0, 2] if not last else [0]):
            parts.append((k, t0 + b * BEAT, 0.6))
        # The shaker keeps the pulse through the quiet last bar (each shake
        # dies within 60 ms, well before the seam).
        for b in [0.5, 1.5, 2.5, 3.5]:
            parts.append((sh, t0 + b * BEAT, (0.18 if b in (1.5, 3.5) else 0.11) * (0.7 if last else 1)))
    s = mix(parts, length)
    # Every note must have died away before the seam.
    s = periodic_fx(s, "reverb", 25, 50, 60, 100, 10)
    return s


# --------------------------------------------------------------------- table

SOUNDS = {
    "Brush_Sound.mp3": s_brush,
    "Button_Click.mp3": s_button_click,
    "Choko_Click.mp3": s_choko_click,
    "Color fill tap.mp3": s_color_fill_tap,
    "Cucumber pick out.mp3": s_cucumber_pick,
    "Drill new.mp3": s_drill,
    "Microwave-.mp3": s_microwave,
    "Pouring Drink.mp3": s_pouring,
    "Tap-Battal.mp3": s_tap_battal,
    "Time clock.mp3": s_clock,
    "add sugar.mp3": s_add_sugar,
    "boil_Machine.mp3": s_boil,
    "color tap.mp3": s_color_tap,
    "cut.mp3": s_cut,
    "eat.mp3": s_eat,
    "eye drop.mp3": s_eye_drop,
    "fold_1.mp3": s_fold,
    "fruit put in jar.mp3": s_fruit_in_jar,
    "joint tile.mp3": s_joint_tile,
    "leaves drag.mp3": s_leaves_drag,
    "mixer.mp3": s_mixer,
    "open_oven.mp3": s_open_oven,
    "particle_sparkle.mp3": s_sparkle,
    "pimplepop.mp3": s_pimplepop,
    "spoonmixing.mp3": s_spoon_mixing,
    "start.mp3": s_start,
    "tap button.mp3": s_tap_button,
    "tap2.mp3": s_tap2,
    "tilte.mp3": s_title,
    "bg_sound.mp3": lambda: (music(), True),
}
LOOPED = {"bg_sound.mp3", "Drill new.mp3", "mixer.mp3", "boil_Machine.mp3",
          "Time clock.mp3", "add sugar.mp3"}


# ------------------------------------------------------------------ encoding

def normalise(sig, peak_db, rms_cap_db=None):
    """Scales to the given peak; a long steady sound whose RMS would then be
    above rms_cap_db is turned down to it, so hums do not drown the taps."""
    p = max((abs(v) for v in sig), default=0.0)
    if p == 0:
        return sig
    g = 10 ** (peak_db / 20.0) / p
    if rms_cap_db is not None and len(sig) >= n_of(RMS_CAP_MIN_S):
        rms = math.sqrt(sum(v * v for v in sig) / len(sig)) * g
        cap = 10 ** (rms_cap_db / 20.0)
        if rms > cap:
            g *= cap / rms
    return gain(sig, g)


def _lame(sig, wav, out, kbps):
    # 16-bit with sox's default dither; lame reads plain PCM WAV.
    _run(["sox", "-R", "-V1", *RAW, "-", "-b", "16", "-e", "signed-integer", wav],
         sig.tobytes())
    _run(["lame", "--quiet", "-m", "m", "--cbr", "-b", str(kbps), "-q", "2", wav, out])


def encode(sig, name, tmp):
    is_music = name == "bg_sound.mp3"
    peak_db = MUSIC_PEAK_DB if is_music else EFFECT_PEAK_DB
    kbps = MUSIC_KBPS if is_music else EFFECT_KBPS
    sig = normalise(sig, peak_db, None if is_music else EFFECT_RMS_CAP_DB)
    target = max(abs(v) for v in sig)
    wav = os.path.join(tmp, "out.wav")
    out = os.path.join(OUT_DIR, name)
    _lame(sig, wav, out, kbps)
    # The encoder moves peaks (it drops the highest partials and rings a
    # little), so measure the decoded file once and correct the level.
    g, best = 1.0, None
    for _ in range(8):
        got = max(abs(v) for v in decode(out))
        err = abs(db(got) - db(target)) if got > 0 else 0.0
        if best is None or err < best[0]:
            best = (err, g)
        if err <= 0.2:
            break
        g *= (target / got) ** 0.7  # damped: the encoder's peak is not linear in the gain
        _lame(gain(sig, g), wav, out, kbps)
    else:
        _lame(gain(sig, best[1]), wav, out, kbps)
    return out


# --------------------------------------------------------------------- check

def decode(path, gapless=True):
    if gapless:
        raw = _run(["mpg123", "-q", "-e", "f32", "-m", "-r", str(RATE), "-s", path])
    else:
        raw = _run(["sox", "-V1", path, *RAW, "-"])
    return _to_sig(raw)


def seam(sig):
    """Size of the step from the last sample back to the first, next to the
    largest step anywhere near the seam inside the sound."""
    jump = abs(sig[0] - sig[-1])
    w = n_of(0.01)
    near = list(sig[-w:]) + list(sig[:w])
    local = max(abs(near[i + 1] - near[i]) for i in range(len(near) - 1) if i != w - 1)
    edge = max(abs(v) for v in near)
    return jump, local, edge


def db(v):
    return 20 * math.log10(v) if v > 0 else float("-inf")


def check(names):
    print(f"{'file':24} {'dur s':>6} {'peak dB':>8} {'rms dB':>7}  loop seam")
    for name in names:
        path = os.path.join(OUT_DIR, name)
        if not os.path.exists(path):
            print(f"{name:24} missing")
            continue
        s = decode(path)
        peak = max(abs(v) for v in s)
        rms = math.sqrt(sum(v * v for v in s) / len(s))
        line = f"{name:24} {len(s) / RATE:6.2f} {db(peak):8.1f} {db(rms):7.1f}"
        if name in LOOPED:
            j, loc, edge = seam(s)
            raw = decode(path, gapless=False)
            jr, _, _ = seam(raw)
            line += (f"  jump {j:.4f} ({db(j):.0f} dBFS), largest nearby step {loc:.4f},"
                     f" level near seam {db(edge):.0f} dBFS; undelayed decode jump {jr:.4f}")
        print(line)


# ---------------------------------------------------------------------- main

def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("names", nargs="*", help="sound files to remake (default: all)")
    ap.add_argument("--check", action="store_true", help="measure the committed MP3s")
    ap.add_argument("--effects", action="store_true", help="everything but the music")
    ap.add_argument("--list", action="store_true", help="print the names this recipe makes")
    args = ap.parse_args()
    names = args.names or [n for n in SOUNDS if not (args.effects and n == "bg_sound.mp3")]
    unknown = [n for n in names if n not in SOUNDS]
    if unknown:
        sys.exit("make-sounds: unknown sound(s): " + ", ".join(unknown))
    if args.list:
        print("\n".join(SOUNDS))
        return
    if args.check:
        check(names)
        return
    os.makedirs(OUT_DIR, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name in names:
            sig, _looped = SOUNDS[name]()
            encode(sig, name, tmp)
            print(f"made {name} ({len(sig) / RATE:.2f} s)")


if __name__ == "__main__":
    main()
