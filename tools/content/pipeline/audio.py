"""Sound making: speech, synthesis, loudness and OGG encoding.

Everything is rendered to 48 kHz WAV (the rate the game mixes at, so nothing is resampled when it
plays) through sox in repeatable mode (`-R`, fixed dither and noise seeds), brought to an even
loudness with a fixed peak ceiling, and encoded by oggenc with a serial number derived from the
resource path, so the same sources give the same bytes.
"""

import array
import math
import os
import random
import subprocess
import wave
import zlib

RATE = 48000
TARGET_RMS_DB = -17.0   # loudness of the active part of every clip
PEAK_DB = -3.0          # no clip peaks above this

VOICES = {
    # espeak-ng voice, words per minute, pitch (0-99), word gap (10 ms units)
    "narrator": ("en-us+f3", 118, 55, 4),
    "cat": ("en-us+f4", 125, 74, 3),
    "dog": ("en-us+m3", 132, 62, 2),
}


def sox(*args):
    subprocess.run(["sox", "-R", "-V1", *[str(a) for a in args]], check=True)


def speak(text, out_wav, voice):
    """Speech at 44.1 kHz mono, slow and clear for small children."""
    name, wpm, pitch, gap = VOICES[voice]
    raw = out_wav + ".espeak.wav"
    subprocess.run(["espeak-ng", "-v", name, "-s", str(wpm), "-p", str(pitch), "-g", str(gap),
                    "-w", raw, text], check=True)
    # Warm the voice a little and trim the silence espeak leaves around it.
    sox(raw, "-r", RATE, "-c", 1, "-b", 16, out_wav, "highpass", 90, "bass", 3, "treble", -2,
        "silence", 1, 0.02, "0.3%", "reverse", "silence", 1, 0.02, "0.3%", "reverse",
        "pad", 0.03, 0.05)
    os.remove(raw)


def tone(out_wav, dur, synth, effects=()):
    """A synthesised segment: `synth` is the sox synth arguments after the length."""
    sox("-n", "-r", RATE, "-c", 1, "-b", 16, out_wav, "synth", dur, *synth.split(), *effects)


def silence(out_wav, dur):
    sox("-n", "-r", RATE, "-c", 1, "-b", 16, out_wav, "trim", 0, dur)


def concat(out_wav, parts):
    sox(*parts, out_wav)


def mix(out_wav, parts, delays=None):
    """Mixes clips, each started after its delay in seconds."""
    delays = delays or [0.0] * len(parts)
    padded = []
    for n, (p, d) in enumerate(zip(parts, delays)):
        q = f"{out_wav}.mix{n}.wav"
        sox(p, q, "pad", d, 0)
        padded.append(q)
    if len(padded) == 1:
        os.replace(padded[0], out_wav)
        return
    sox("-m", *padded, out_wav)
    for q in padded:
        os.remove(q)


def read_samples(path):
    with wave.open(path, "rb") as w:
        n, ch, width = w.getnframes(), w.getnchannels(), w.getsampwidth()
        data = w.readframes(n)
    if width != 2:
        raise ValueError(f"{path}: expected 16-bit samples")
    a = array.array("h")
    a.frombytes(data)
    return a, ch


def write_samples(path, samples, channels=1):
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(array.array("h", samples).tobytes())


def loudness(path):
    """(active RMS in dBFS, peak in dBFS): RMS over the 50 ms windows that are not near silence."""
    a, ch = read_samples(path)
    peak = max(1, max(abs(v) for v in a)) if a else 1
    win = int(0.05 * RATE) * ch
    energies = []
    for s in range(0, len(a), win):
        seg = a[s:s + win]
        if seg:
            energies.append(sum(v * v for v in seg) / len(seg))
    loud = max(energies) if energies else 1.0
    active = [e for e in energies if e > loud * 10 ** (-30 / 10)]
    rms = math.sqrt(sum(active) / len(active)) if active else 1.0
    return 20 * math.log10(max(rms, 1) / 32768.0), 20 * math.log10(peak / 32768.0)


def weighted_loudness(path):
    """(loudness, peak) in dBFS, the loudness measured through a rough model of the ear: low
    rumble counts less and the 2-6 kHz range more (a high-pass and a treble shelf, as broadcast
    loudness meters weight), so a squeak and a moo at the same number sound about as loud."""
    weighted = path + ".w.wav"
    sox(path, weighted, "highpass", 80, "treble", 4, 1500, 0.7)
    rms, _ = loudness(weighted)
    os.remove(weighted)
    _, peak = loudness(path)
    return rms, peak


def normalise(in_wav, out_wav, target=TARGET_RMS_DB, peak_cap=PEAK_DB, channels=1):
    """Gently compresses, then sets the gain for the target loudness without passing the peak cap."""
    squeezed = out_wav + ".c.wav"
    sox(in_wav, "-c", channels, squeezed, "compand", "0.005,0.15", "6:-60,-60,-24,-16,-6,-8", -4, -90, 0.005)
    rms, peak = weighted_loudness(squeezed)
    gain = min(target - rms, peak_cap - 0.3 - peak)
    sox(squeezed, out_wav, "gain", f"{gain:.2f}", "fade", "t", 0.004, "-0", 0.01)
    os.remove(squeezed)


def encode(wav, ogg, resource_path, quality=4):
    serial = zlib.crc32(resource_path.encode("utf-8")) & 0x7FFFFFFF
    os.makedirs(os.path.dirname(ogg), exist_ok=True)
    subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", str(serial), "-o", ogg, wav], check=True)


def applause(out_wav, seconds, seed):
    """A crowd clapping: many short noise bursts at random times, fading out."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    buf = [0.0] * n
    claps = int(seconds * 60)
    for _ in range(claps):
        t = rng.random() ** 1.3 * (seconds - 0.05)
        start = int(t * RATE)
        amp = 0.25 + 0.75 * rng.random()
        length = int((0.02 + 0.02 * rng.random()) * RATE)
        decay = 1.0 / (0.009 * RATE)
        for i in range(length):
            j = start + i
            if j >= n:
                break
            buf[j] += amp * (rng.random() * 2 - 1) * math.exp(-i * decay)
    env_out = 0.6 * RATE
    for i in range(n):
        if i > n - env_out:
            buf[i] *= (n - i) / env_out
    peak = max(abs(v) for v in buf) or 1.0
    raw = out_wav + ".raw.wav"
    write_samples(raw, [int(v / peak * 20000) for v in buf])
    # Single claps stand far above the crowd's level: a fast compressor evens them out, so the
    # applause is not heard as a few loud cracks.
    sox(raw, out_wav, "bandpass", 1800, "1.2q", "highpass", 400,
        "compand", "0.001,0.01", "6:-70,-70,-36,-24,-12,-16,0,-14", -3, -90, 0.002, "reverb", 30, 50, 60)
    os.remove(raw)
