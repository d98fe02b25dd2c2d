"""Cartoon calls, one recipe per kind of animal, synthesised with sox.

A recipe is a list of segments played one after another: ("t", seconds, synth arguments, effects)
for a tone and ("g", seconds) for a pause, followed by effects applied to the whole call.
"""

import os

from . import audio

SOFT = "fade q 0.005 0 0.025"


def _t(d, synth, fx=""):
    return ("t", d, synth, fx)


def _g(d):
    return ("g", d)


RECIPES = {
    "moo": ([_t(1.3, "sawtooth 175:128", "lowpass 1300 tremolo 5 18 fade q 0.25 0 0.5")],
            "bandpass 500 0.7q lowpass 2200 reverb 15"),
    "oink": ([_t(0.2, "square 250:185", "bandpass 750 1.5q lowpass 1600 fade q 0.02 0 0.07"), _g(0.12),
              _t(0.24, "square 270:190", "bandpass 750 1.5q lowpass 1600 fade q 0.02 0 0.08")], "reverb 10"),
    "baa": ([_t(0.95, "sawtooth 340:300", "tremolo 26 70 bandpass 1100 0.8q lowpass 2600 fade q 0.06 0 0.3")],
            "reverb 15"),
    "neigh": ([_t(0.18, "sawtooth 620:940", "tremolo 16 40"),
               _t(0.95, "sawtooth 940:480", "tremolo 18 75 fade q 0 0 0.4")],
              "bandpass 1200 0.7q lowpass 3000 reverb 20"),
    "crow": ([_t(0.16, "sawtooth 520:600", "fade q 0.02 0 0.04"), _g(0.05),
              _t(0.16, "sawtooth 620:720", "fade q 0.02 0 0.04"), _g(0.05),
              _t(0.16, "sawtooth 740:820", "fade q 0.02 0 0.04"), _g(0.05),
              _t(0.7, "sawtooth 860:600", "tremolo 20 45 fade q 0.02 0 0.35")],
             "bandpass 1400 0.8q lowpass 3500 reverb 15"),
    "quack": ([_t(0.2, "sawtooth 300:230", "tremolo 40 60 fade q 0.01 0 0.06"), _g(0.1),
               _t(0.24, "sawtooth 290:220", "tremolo 40 60 fade q 0.01 0 0.08")],
              "bandpass 1300 1.2q lowpass 3000 reverb 10"),
    "bleat": ([_t(0.75, "sawtooth 430:380", "tremolo 22 80 fade q 0.04 0 0.25")],
              "bandpass 1300 0.8q lowpass 3000 reverb 15"),
    "squeak": ([_t(0.08, "sine 1800:2600", SOFT), _g(0.06), _t(0.08, "sine 2000:2800", SOFT), _g(0.06),
                _t(0.12, "sine 1900:2400", SOFT)], "reverb 10"),
    "buzz": ([_t(0.6, "sawtooth 200:245", "tremolo 11 35 fade q 0.1 0 0"),
              _t(0.7, "sawtooth 245:195", "tremolo 13 35 fade q 0 0 0.3")], "lowpass 1600 reverb 10"),
    "flutter": ([_t(0.14, "sine E6", "fade q 0.01 0 0.12"), _t(0.14, "sine G6", "fade q 0.01 0 0.12"),
                 _t(0.14, "sine B6", "fade q 0.01 0 0.12"), _t(0.5, "sine E7", "fade q 0.01 0 0.45")],
                "reverb 50 50 80"),
    "chirp": ([_t(0.05, "sine 3000:3600", SOFT), _g(0.05), _t(0.05, "sine 3000:3600", SOFT), _g(0.05),
               _t(0.07, "sine 3100:3800", SOFT)], "reverb 15"),
    "chirr": ([_t(0.035, "square 4200", SOFT), _g(0.025)] * 6 + [_g(0.22)] + [_t(0.035, "square 4200", SOFT),
                                                                            _g(0.025)] * 6,
              "lowpass 5200 reverb 10"),
    "tweet": ([_t(0.12, "sine 2500:3800", SOFT), _g(0.05), _t(0.1, "sine 3000:4000", SOFT), _g(0.05),
               _t(0.2, "sine 3800:2600", "fade q 0.01 0 0.08")], "reverb 20"),
    "hoot": ([_t(0.35, "sine 420:380", "fade q 0.06 0 0.12"), _g(0.14),
              _t(0.6, "sine 400:350", "tremolo 4 20 fade q 0.06 0 0.3")], "lowpass 900 reverb 30"),
    "sniff": ([_t(0.07, "pinknoise", "fade q 0.01 0 0.04"), _g(0.05), _t(0.07, "pinknoise", "fade q 0.01 0 0.04"),
               _g(0.05), _t(0.07, "pinknoise", "fade q 0.01 0 0.04"), _g(0.25),
               _t(0.18, "sine 700:520", "fade q 0.02 0 0.1")], "bandpass 1800 0.9q reverb 10"),
    "trumpet": ([_t(0.25, "sawtooth 420:640", "fade q 0.05 0 0"),
                 _t(0.9, "sawtooth 640:520", "tremolo 9 40 fade q 0 0 0.4")],
                "bandpass 1100 0.7q overdrive 8 lowpass 3000 reverb 20"),
    "hum": ([_t(1.1, "triangle 240:205", "tremolo 6 30 fade q 0.2 0 0.4")], "lowpass 2200 reverb 20"),
    "grunt": ([_t(0.32, "sawtooth 125:95", "tremolo 28 70 fade q 0.03 0 0.1"), _g(0.12),
               _t(0.4, "sawtooth 120:90", "tremolo 28 70 fade q 0.03 0 0.15")], "lowpass 1200 reverb 10"),
    "roar": ([_t(0.3, "sawtooth 140:220 synth 0.3 brownnoise mix", "fade q 0.08 0 0"),
              _t(0.8, "sawtooth 220:110 synth 0.8 brownnoise mix", "tremolo 22 35 fade q 0 0 0.4")],
             "lowpass 1100 overdrive 10 reverb 20"),
    "groan": ([_t(1.0, "sawtooth 170:125", "tremolo 14 60 fade q 0.1 0 0.35")], "lowpass 1400 reverb 15"),
    "honk": ([_t(0.25, "square 370:330", "fade q 0.02 0 0.06"), _g(0.1),
              _t(0.3, "square 380:320", "fade q 0.02 0 0.1")], "bandpass 850 1q lowpass 2200 reverb 15"),
    "ooh": ([_t(0.16, "triangle 480:720", SOFT), _g(0.06), _t(0.16, "triangle 500:760", SOFT), _g(0.1),
             _t(0.22, "sawtooth 700:920", "fade q 0.02 0 0.08"), _g(0.06),
             _t(0.26, "sawtooth 720:950", "fade q 0.02 0 0.1")], "bandpass 1100 0.6q lowpass 3000 reverb 15"),
    "yawn": ([_t(1.5, "sawtooth 300:170", "lowpass 900 tremolo 3 20 fade q 0.3 0 0.7")], "reverb 25"),
    "squawk": ([_t(0.12, "sawtooth 900:1300", "tremolo 45 50"),
                _t(0.32, "sawtooth 1300:800", "tremolo 45 60 fade q 0 0 0.12")],
               "bandpass 1800 0.8q overdrive 6 lowpass 4000 reverb 10"),
    "hiss": ([_t(1.2, "pinknoise", "highpass 2500 lowpass 7000 lowpass 7000 fade q 0.25 0 0.6")],
             "reverb 10"),
    "snap": ([_t(0.03, "sine 1500:700", SOFT), _g(0.07), _t(0.03, "sine 1500:700", SOFT), _g(0.2),
              _t(0.05, "sine 1200:500", SOFT), _g(0.07), _t(0.05, "sine 1200:500", SOFT)], "reverb 20"),
    "whale": ([_t(0.9, "sine 300:620", "fade q 0.2 0 0"), _t(1.3, "sine 620:260", "fade q 0 0 0.6")],
              "reverb 80 50 100"),
    "click": ([_t(0.012, "square 3000", SOFT), _g(0.03)] * 6 + [_t(0.3, "sine 2000:3200", SOFT),
                                                               _t(0.3, "sine 3200:2500", "fade q 0 0 0.1")],
              "reverb 30"),
    "blub": ([_t(0.06, "sine 320:900", SOFT), _g(0.07), _t(0.06, "sine 420:1100", SOFT), _g(0.05),
              _t(0.06, "sine 360:1000", SOFT), _g(0.09), _t(0.07, "sine 300:950", SOFT), _g(0.06),
              _t(0.07, "sine 450:1200", SOFT)], "reverb 40"),
    "arf": ([_t(0.16, "sawtooth 360:280", "fade q 0.01 0 0.05"), _g(0.15),
             _t(0.18, "sawtooth 370:270", "fade q 0.01 0 0.06")], "bandpass 900 0.9q lowpass 2500 reverb 10"),
    "rumble": ([_t(1.3, "sawtooth 115:85", "tremolo 7 40 fade q 0.25 0 0.5")],
               "lowpass 1300 highpass 80 overdrive 8 reverb 25"),
    "slide": ([_t(0.55, "sine 500:1250", "fade q 0.03 0 0"), _t(0.35, "sine 1250:800", "fade q 0 0 0.12")],
              "reverb 20"),
    "wiggle": ([_t(0.11, "sine 600:950", ""), _t(0.11, "sine 950:600", "")] * 3, "fade q 0.02 0 0.1 reverb 15"),
}


def make_call(kind, out_wav, work):
    """Renders the call recipe `kind` (not yet normalised) to `out_wav`."""
    segments, post = RECIPES[kind]
    parts = []
    for n, seg in enumerate(segments):
        p = os.path.join(work, f"{kind}_{n}.wav")
        if seg[0] == "g":
            audio.silence(p, seg[1])
        else:
            _, dur, synth, fx = seg
            audio.tone(p, dur, synth, fx.split())
        parts.append(p)
    joined = os.path.join(work, f"{kind}_joined.wav")
    if len(parts) == 1:
        os.replace(parts[0], joined)
    else:
        audio.concat(joined, parts)
    audio.sox(joined, out_wav, "pad", 0.02, 0.1, *post.split())
    for p in parts:
        if os.path.exists(p):
            os.remove(p)
    os.remove(joined)
