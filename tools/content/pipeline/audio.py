"""Sound making: speech, synthesis, loudness and OGG encoding.

Everything is rendered to 48 kHz WAV (the rate the game mixes at, so nothing is resampled when it
plays) through sox in repeatable mode (`-R`, fixed dither and noise seeds), brought to the
loudness target of its kind under a fixed peak ceiling, and encoded by oggenc with a serial
number derived from the resource path, so the same sources give the same bytes.
"""

import array
import math
import os
import random
import subprocess
import wave
import zlib

RATE = 48000
PEAK_DB = -3.0          # no clip peaks above this

# Gated loudness every clip of a kind is brought to (see gated_loudness), in dBFS. Voices and
# calls share one level so the dog, the cat and the animals sound equally near; effects sit a
# little under them and the music 6 dB under the voices before the game ducks it.
TARGETS = {"voice": -18.0, "call": -18.0, "effect": -20.0, "music": -24.0}


def kind_of(resource_path):
    """The loudness kind of a clip from where it lives. The title (a jingle that ends in the game's
    name, Voices/<code>/title.ogg) is an effect, like the other sounds of the menus."""
    if resource_path.startswith("Music/"):
        return "music"
    if resource_path.startswith("Sounds/UI/"):
        return "effect"
    if resource_path.startswith("Voices/") and resource_path.endswith("/title.ogg"):
        return "effect"
    if resource_path.startswith("Animals/") and resource_path.endswith("/call.ogg"):
        return "call"
    return "voice"

def sox(*args):
    subprocess.run(["sox", "-R", "-V1", *[str(a) for a in args]], check=True)


def speak(text, out_wav, voice):
    """Speech at 48 kHz mono, slow and clear for small children. `voice` is (espeak-ng voice, words
    per minute, pitch 0-99, word gap in 10 ms units), from the language's file."""
    name, wpm, pitch, gap = voice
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


def gated_loudness(samples, channels):
    """(loudness, peak) in dBFS of 16-bit samples: the mean power of the 100 ms blocks that are
    above -70 dBFS and no more than 10 dB under the mean of those, so pauses between words do not
    pull a clip down. tests/assets/ measures the shipped clips the same way."""
    block = RATE // 10 * channels
    scale = 1.0 / (32768.0 * 32768.0)
    powers = []
    for s in range(0, max(1, len(samples) - block + 1), block):
        seg = samples[s:s + block]
        if seg:
            powers.append(sum(v * v for v in seg) * scale / len(seg))
    powers = [p for p in powers if p > 1e-7] or [1e-7]
    mean = sum(powers) / len(powers)
    kept = [p for p in powers if p > mean * 0.1]
    peak = max(1, max((abs(v) for v in samples), default=1))
    return 10 * math.log10(sum(kept) / len(kept)), 20 * math.log10(peak / 32768.0)


def limit(samples, ceiling, channels=1):
    """Lowers the gain around every sample that would pass `ceiling` (linear, of full scale):
    the gain is the lowest needed within 2 ms either side, smoothed over 2 ms, so it never lets
    a sample through above the ceiling and never clicks."""
    frames = len(samples) // channels
    top = ceiling * 32767.0
    need = []
    for f in range(frames):
        m = max(abs(samples[f * channels + c]) for c in range(channels))
        need.append(min(1.0, top / m) if m else 1.0)
    w = int(0.002 * RATE)
    # Lowest need over [f - w, f + w] with a running window of candidates.
    low, window = [0.0] * frames, []
    head = 0
    for f in range(frames + w):
        if f < frames:
            while len(window) > head and need[window[-1]] >= need[f]:
                window.pop()
            window.append(f)
        c = f - w
        if c >= 0:
            while window[head] < c - w:
                head += 1
            low[c] = need[window[head]]
    # A box average over [f - w/2, f + w/2] of those lows stays under every need it covers.
    h = w // 2
    acc, gains = 0.0, [0.0] * frames
    prefix = [0.0]
    for v in low:
        acc += v
        prefix.append(acc)
    for f in range(frames):
        a, b = max(0, f - h), min(frames, f + h + 1)
        gains[f] = (prefix[b] - prefix[a]) / (b - a)
    out = array.array("h", samples)
    for f in range(frames):
        for c in range(channels):
            i = f * channels + c
            out[i] = int(round(samples[i] * gains[f]))
    return out


def level(in_wav, out_wav, target, peak_cap=PEAK_DB, channels=1):
    """Brings the gated loudness to `target` with no peak above `peak_cap` - 0.3 dB, limiting the
    peaks when the gain alone would pass it. The limiter takes away a little loudness, so the gain
    is set again on what it left."""
    a, ch = read_samples(in_wav)
    ceiling = 10 ** ((peak_cap - 0.3) / 20)
    for _ in range(4):
        rms, peak = gated_loudness(a, ch)
        gain = 10 ** ((target - rms) / 20)
        a = array.array("h", (max(-32768, min(32767, int(round(v * gain)))) for v in a))
        if peak + 20 * math.log10(gain) <= peak_cap - 0.3:
            break
        a = limit(a, ceiling, ch)
        if abs(gated_loudness(a, ch)[0] - target) < 0.1:
            break
    write_samples(out_wav, a, ch)


def normalise(in_wav, out_wav, target=TARGETS["voice"], peak_cap=PEAK_DB, channels=1):
    """Gently compresses, then levels to the target loudness without passing the peak cap."""
    squeezed = out_wav + ".c.wav"
    sox(in_wav, "-c", channels, "-b", 16, squeezed, "compand", "0.005,0.15", "6:-60,-60,-24,-16,-6,-8", -4, -90, 0.005)
    leveled = out_wav + ".l.wav"
    level(squeezed, leveled, target, peak_cap, channels)
    sox(leveled, out_wav, "fade", "t", 0.004, "-0", 0.01)
    os.remove(squeezed)
    os.remove(leveled)


def encode(wav, ogg, resource_path, quality=4):
    serial = zlib.crc32(resource_path.encode("utf-8")) & 0x7FFFFFFF
    os.makedirs(os.path.dirname(ogg), exist_ok=True)
    subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", str(serial), "-o", ogg, wav], check=True)


def encode_at(wav, ogg, resource_path, target):
    """Encodes so that what is decoded sits at `target`. A short clip (a name of one syllable is
    only a few blocks long) can come out of the encoder most of a dB louder or softer than it
    went in, and a block near the loudness gate can flip in or out of the measure with a small
    change of gain. Such a clip is scaled towards the target and encoded again, with ever smaller
    steps, up to five times, and the encoding nearest the target whose peak stays under the ceiling
    is kept."""
    ceiling = PEAK_DB + 1.0  # what the encoder adds to a peak is allowed, no more
    best, gain, attempt = None, 0.0, wav + ".try.wav"
    for n in range(6):
        source = wav
        if n:
            sox(wav, attempt, "gain", f"{gain:.2f}")
            source = attempt
        out = f"{ogg}.{n}"
        encode(source, out, resource_path)
        decoded = wav + ".dec.wav"
        sox("-t", "ogg", out, "-b", 16, decoded)
        samples, ch = read_samples(decoded)
        os.remove(decoded)
        loudness, peak = gated_loudness(samples, ch)
        off = loudness - target
        if peak <= ceiling and (best is None or abs(off) < abs(best[0])):
            if best:
                os.remove(best[1])
            best = (off, out)
        else:
            os.remove(out)
        if abs(off) <= 0.3:
            break
        gain -= off / (n + 1)
    if os.path.exists(attempt):
        os.remove(attempt)
    if best is None:
        raise ValueError(f"{resource_path}: every encoding peaks above {ceiling} dBFS")
    os.replace(best[1], ogg)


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
