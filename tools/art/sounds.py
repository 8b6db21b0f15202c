"""Sound effects and the music loop, synthesised with numpy.

Effects are 16-bit mono WAV at 44.1 kHz, faded in and out over a few milliseconds so they start and
end at silence, and normalised to a peak of 0.85 (0.55-0.6 for the jump and the interface clicks),
so nothing clips. The music is exactly eight bars at
120 beats per minute (16 s); every note tail that runs past the end is folded back onto the start,
so the last sample leads straight into the first and the loop has no seam.
"""
import os
import subprocess
import tempfile
import wave

import numpy as np

SR = 44100
PEAK = 0.85
S = "assets/sounds/"


def t_axis(dur):
    return np.arange(int(dur * SR)) / SR


def env(n, attack=0.003, decay=0.2, release=0.01):
    """Attack, exponential decay, and a short release to exactly zero at the end."""
    t = np.arange(n) / SR
    e = np.minimum(1.0, t / max(attack, 1e-6)) * np.exp(-t / decay)
    r = int(release * SR)
    if r:
        e[-r:] *= np.linspace(1, 0, r)
    return e


def tone(freq, dur, decay=0.2, shape="sine", attack=0.003):
    t = t_axis(dur)
    f = np.broadcast_to(freq, t.shape) if np.ndim(freq) else np.full(t.shape, freq)
    phase = 2 * np.pi * np.cumsum(f) / SR
    if shape == "sine":
        w = np.sin(phase)
    elif shape == "triangle":
        w = 2 / np.pi * np.arcsin(np.sin(phase))
    elif shape == "pluck":
        w = np.sin(phase) + 0.45 * np.sin(2 * phase) * np.exp(-t / 0.05) + 0.2 * np.sin(3 * phase)
    else:  # soft square: odd harmonics, rounded
        w = np.tanh(3 * np.sin(phase))
    return w * env(len(t), attack, decay)


def noise(dur, lo, hi, seed):
    """White noise band-passed to lo..hi Hz in the frequency domain."""
    n = int(dur * SR)
    x = np.random.default_rng(seed).standard_normal(n)
    X = np.fft.rfft(x)
    f = np.fft.rfftfreq(n, 1 / SR)
    X[(f < lo) | (f > hi)] = 0
    y = np.fft.irfft(X, n)
    return y / (np.abs(y).max() + 1e-9)


def midi(m):
    return 440.0 * 2 ** ((m - 69) / 12)


def mixdown(*parts):
    n = max(int(at * SR) + len(p) for at, p in parts)
    out = np.zeros(n)
    for at, p in parts:
        i = int(at * SR)
        out[i:i + len(p)] += p[:n - i]
    return out


def finish(x, fade_in=0.002, fade_out=0.02, peak=PEAK):
    """Fades the ends to silence and normalises to `peak` (interface sounds sit lower than the
    game's, so that a tap never drowns the music)."""
    x = np.array(x, dtype=np.float64)
    a, b = int(fade_in * SR), int(fade_out * SR)
    x[:a] *= np.linspace(0, 1, a)
    x[-b:] *= np.linspace(1, 0, b)
    return x * (peak / (np.abs(x).max() + 1e-12))


# ---- effects -------------------------------------------------------------------------------------
def score():
    """Fruit taken: a bright rising two-note chime."""
    a = tone(midi(88), 0.35, 0.12, "pluck") * 0.8
    b = tone(midi(95), 0.45, 0.16, "pluck")
    sparkle = tone(midi(100), 0.2, 0.05) * 0.25
    return finish(mixdown((0, a), (0.07, b), (0.1, sparkle)))


def wall():
    """Wall crash: a dull thud and a clatter of bricks."""
    thud = tone(np.linspace(140, 60, int(0.25 * SR)), 0.25, 0.08)
    crack = noise(0.25, 300, 3500, 11) * env(int(0.25 * SR), 0.001, 0.05)
    parts = [(0, thud), (0, crack * 0.7)]
    for k, at in enumerate((0.07, 0.13, 0.2, 0.26)):
        clack = noise(0.06, 1200, 5000, 20 + k) * env(int(0.06 * SR), 0.0005, 0.012)
        parts.append((at, clack * (0.45 - 0.08 * k)))
    return finish(mixdown(*parts))


def boom():
    """Bomb: a noisy blast over a falling low sweep, with a rumbling tail."""
    n = int(1.1 * SR)
    blast = noise(1.1, 30, 2500, 31) * env(n, 0.002, 0.22)
    rumble = noise(1.1, 20, 180, 32) * env(n, 0.01, 0.45)
    sweep = tone(np.geomspace(110, 38, n), 1.1, 0.35) * 0.9
    x = blast * 0.7 + rumble * 0.8 + sweep
    return finish(np.tanh(1.6 * x), fade_out=0.08)


def water():
    """Splash: a burst of filtered noise and a few bubbles."""
    n = int(0.9 * SR)
    splash = noise(0.9, 400, 6000, 41) * env(n, 0.004, 0.16)
    parts = [(0, splash * 0.8)]
    rng = np.random.default_rng(42)
    for k in range(7):
        f0 = rng.uniform(500, 1100)
        d = 0.07
        parts.append((0.12 + 0.08 * k + rng.uniform(0, 0.03),
                      tone(np.linspace(f0, f0 * 1.8, int(d * SR)), d, 0.03) * (0.35 - 0.03 * k)))
    return finish(mixdown(*parts), fade_out=0.06)


def jump():
    """A short rising hop (the hero's jump)."""
    d = 0.18
    return finish(tone(np.geomspace(330, 820, int(d * SR)), d, 0.09, "square"), peak=0.55)


def tap():
    """Button press: a soft wooden click."""
    d = 0.07
    click = tone(np.geomspace(1400, 700, int(d * SR)), d, 0.015)
    return finish(click + noise(d, 2000, 8000, 51) * env(int(d * SR), 0.0005, 0.004) * 0.4,
                  fade_out=0.01, peak=0.6)


def select():
    """Customisation arrows and part selector: a quick two-step blip."""
    return finish(mixdown((0, tone(midi(79), 0.08, 0.03, "triangle")),
                          (0.05, tone(midi(84), 0.1, 0.04, "triangle"))), fade_out=0.01, peak=0.6)


def play():
    """The play control: a short rising fanfare."""
    notes = [(0.0, 72), (0.08, 76), (0.16, 79), (0.24, 84)]
    parts = [(at, tone(midi(m), 0.4 if m == 84 else 0.15, 0.18 if m == 84 else 0.06, "pluck"))
             for at, m in notes]
    return finish(mixdown(*parts), fade_out=0.05)


EFFECTS = [  # file, maker, the clip it serves
    ("score.wav", score, "`scoreAudioClip` (controller and hero): fruit taken"),
    ("wall.wav", wall, "`wallAudioClip`: wall crash / falling brick"),
    ("boom.wav", boom, "`boomAudioClip`: bomb explosion, and the end of a run on land"),
    ("water.wav", water, "`waterAudioClip`: the hero falls into the water"),
    ("jump.wav", jump, "a jump; the described game plays none, kept for the scene if wanted"),
    ("tap.wav", tap, "`tapAudioClip`: most menu controls"),
    ("select.wav", select, "`selectAudioClip`: customisation arrows and part selector"),
    ("play.wav", play, "`playAudioClip`: the play control"),
]


# ---- music -----------------------------------------------------------------------------------------
BPM = 120
BARS = 8
BEAT = 60 / BPM
LOOP_SAMPLES = int(round(BARS * 4 * BEAT * SR))   # 705600 samples = 16 s

CHORDS = [48, 45, 41, 43, 48, 45, 41, 43]          # C, Am, F, G twice (roots, MIDI)
QUALITY = [(0, 4, 7), (0, 3, 7), (0, 4, 7), (0, 4, 7)] * 2
MELODY = [  # eight eighth-notes per bar, None = rest
    [64, None, 67, None, 69, 67, 64, None],
    [69, None, 72, None, 71, 69, 67, None],
    [65, None, 69, None, 72, None, 69, 67],
    [67, None, 71, None, 74, None, 72, 71],
    [72, None, 71, 69, 67, None, 64, 67],
    [69, None, 67, 64, 60, None, 64, None],
    [65, 67, 69, None, 72, None, 69, None],
    [67, None, 71, None, 74, 72, 71, 67],
]


def _place(buf, at, sig):
    """Adds sig at time `at`, folding whatever runs past the loop's end back onto its start."""
    i = int(round(at * SR)) % len(buf)
    n = len(sig)
    first = min(n, len(buf) - i)
    buf[i:i + first] += sig[:first]
    rest = sig[first:]
    while len(rest):
        k = min(len(rest), len(buf))
        buf[:k] += rest[:k]
        rest = rest[k:]


def music():
    buf = np.zeros(LOOP_SAMPLES)
    bar = 4 * BEAT
    for b in range(BARS):
        t0 = b * bar
        root = CHORDS[b]
        # Bass: root, fifth, octave, fifth on the beats.
        for k, iv in enumerate((0, 7, 12, 7)):
            _place(buf, t0 + k * BEAT, tone(midi(root + iv), 0.45, 0.16, "triangle") * 0.32)
        # Soft chord pad on each half bar.
        for half in range(2):
            pad = sum(tone(midi(root + 12 + iv), bar / 2 + 0.3, 0.9, "sine", attack=0.04)
                      for iv in QUALITY[b])
            _place(buf, t0 + half * bar / 2, pad * 0.06)
        # Lead.
        for k, m in enumerate(MELODY[b]):
            if m is not None:
                _place(buf, t0 + k * BEAT / 2, tone(midi(m + 12), 0.4, 0.12, "pluck") * 0.16)
        # Drums: kick on 1 and 3, snare on 2 and 4, hats on the eighths.
        for k in range(4):
            at = t0 + k * BEAT
            if k % 2 == 0:
                _place(buf, at, tone(np.geomspace(130, 45, int(0.18 * SR)), 0.18, 0.06) * 0.45)
            else:
                _place(buf, at, noise(0.14, 900, 7000, 60 + b * 4 + k) * env(int(0.14 * SR), 0.001, 0.04) * 0.16)
        for k in range(8):
            _place(buf, t0 + k * BEAT / 2,
                   noise(0.04, 6000, 15000, 90 + b * 8 + k) * env(int(0.04 * SR), 0.0005, 0.01) * 0.07)
    return buf * (0.8 / np.abs(buf).max())


# ---- output ------------------------------------------------------------------------------------------
def write_wav(path, x):
    pcm = np.clip(np.round(x * 32767), -32767, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def write_ogg(path, x):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "music.wav")
        write_wav(src, x)
        subprocess.run(["oggenc", "-Q", "-q", "4", "--serial", "1", "-o", path, src], check=True)


def build(root):
    out = os.path.join(root, S)
    os.makedirs(out, exist_ok=True)
    for name, make, _ in EFFECTS:
        write_wav(os.path.join(out, name), make())
    write_ogg(os.path.join(out, "music.ogg"), music())
