#!/usr/bin/env python3
"""Measures every language's recordings under ASSETS/Voices: size on disk, gated loudness and peak
of each clip against its kind's target, and the speech rate of the clips that are speech only
(names, the cat's remarks and introductions) in syllables a second, counted from the text.

Usage: voice_report.py [ASSETS]    (for looking, not for assets/)
"""

import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pipeline import audio, languages  # noqa: E402

# A syllable is counted as a run of vowels: rough, but the same measure for every language.
VOWELS = "aeiouyàáâãäåæèéêëìíîïòóôõöøùúûüýÿąęœ"


def syllables(text):
    return len(re.findall(f"[{VOWELS}]+", text.lower())) or 1


def decode(ogg, work):
    wav = os.path.join(work, "clip.wav")
    subprocess.run(["sox", "-V1", ogg, "-b", "16", wav], check=True)
    return wav


def speech_seconds(wav):
    """The clip's length without the quiet at its ends."""
    out = subprocess.run(["sox", "-V1", wav, "-n", "silence", "1", "0.02", "1%", "reverse", "silence", "1",
                          "0.02", "1%", "reverse", "stat"], check=True, capture_output=True, text=True).stderr
    return float(re.search(r"Length \(seconds\):\s+([\d.]+)", out).group(1))


def speech_only(code):
    """(resource path under Voices/<code>/, text) of the clips that hold nothing but speech."""
    lang = languages.get(code)
    out = [(f"Animals/{a}.ogg", name) for a, name in sorted(lang["animals"].items())]
    out += [(f"Cat/remark_{n}.ogg", t) for n, t in enumerate(lang["cat"]["remarks"], 1)]
    out += [(f"Cat/intro_mode{n}.ogg", t) for n, t in enumerate(lang["cat"]["intros"])]
    return out


def main():
    assets = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                             os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
    print("lang  clips  size KB  loudness off target (min..max dB)  peak max dBFS  "
          "names syl/s  remarks syl/s  intros syl/s  longest intro s")
    with tempfile.TemporaryDirectory() as work:
        for code in languages.codes():
            root = os.path.join(assets, "Voices", code)
            files = sorted(os.path.relpath(os.path.join(d, f), root)
                           for d, _, fs in os.walk(root) for f in fs if f.endswith(".ogg"))
            size = sum(os.path.getsize(os.path.join(root, f)) for f in files)
            offsets, peaks = [], []
            for f in files:
                samples, ch = audio.read_samples(decode(os.path.join(root, f), work))
                loud, peak = audio.gated_loudness(samples, ch)
                offsets.append(loud - audio.TARGETS[audio.kind_of(f"Voices/{code}/{f}")])
                peaks.append(peak)
            rates = {"Animals": [], "Cat/remark": [], "Cat/intro": []}
            longest = 0.0
            for path, text in speech_only(code):
                wav = decode(os.path.join(root, path), work)
                seconds = speech_seconds(wav)
                for key, bucket in rates.items():
                    if path.startswith(key):
                        bucket.append((syllables(text), seconds))
                if path.startswith("Cat/intro"):
                    longest = max(longest, float(subprocess.run(["soxi", "-D", wav], capture_output=True,
                                                                text=True).stdout))

            def rate(bucket):
                return sum(s for s, _ in bucket) / sum(t for _, t in bucket)

            print(f"{code:4}  {len(files):5}  {size / 1024:7.0f}  {min(offsets):+6.2f} .. {max(offsets):+5.2f}"
                  f"                    {max(peaks):6.2f}      {rate(rates['Animals']):5.2f}"
                  f"        {rate(rates['Cat/remark']):5.2f}         {rate(rates['Cat/intro']):5.2f}"
                  f"         {longest:5.2f}")


if __name__ == "__main__":
    main()
