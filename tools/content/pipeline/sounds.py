"""Every clip of the game: animal calls, UI sounds, and in every language (languages/) the title,
the dog's and the cat's lines and the animals' names under Voices/<code>/.

Each clip is one job (resource path -> recipe) so clips can be made in parallel; every job
writes only its own files.
"""

import functools
import os

from . import audio, calls, catalog, languages

CAT_INTRO_SECONDS = 9.0


def _chime(out, work, notes=("C6", "E6", "G6"), step=0.08, ring=1.0):
    parts = []
    for n, note in enumerate(notes):
        p = os.path.join(work, f"chime{n}.wav")
        audio.tone(p, ring, f"sine {note} synth {ring} sine mix %{_semis(note) + 12}",
                   ["gain", -8, "fade", "l", 0.004, ring, ring - 0.01])
        parts.append(p)
    audio.mix(out, parts, [n * step for n in range(len(notes))])
    for p in parts:
        os.remove(p)


_NOTE = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def _semis(note):
    """Semitones of a note name such as 'E6' relative to A4."""
    return _NOTE[note[0]] + (int(note[-1]) - 4) * 12


def _soft_tone(out, work):
    a = os.path.join(work, "soft_a.wav")
    b = os.path.join(work, "soft_b.wav")
    audio.tone(a, 0.22, "triangle A4", ["lowpass", 1500, "fade", "q", 0.02, 0.22, 0.1])
    audio.tone(b, 0.34, "triangle F4", ["lowpass", 1500, "fade", "q", 0.02, 0.34, 0.2])
    audio.mix(out, [a, b], [0.0, 0.2])
    os.remove(a)
    os.remove(b)


def _footsteps(out, work):
    parts = []
    for n in range(4):
        p = os.path.join(work, f"step{n}.wav")
        audio.tone(p, 0.09, f"sine {170 - n * 8}:70", ["fade", "q", 0.003, 0.09, 0.07, "lowpass", 800])
        parts.append(p)
    audio.mix(out, parts, [n * 0.22 for n in range(4)])
    for p in parts:
        os.remove(p)


def _speech_after(out, work, effect_fn, text, voice, delay):
    fx = os.path.join(work, "fx.wav")
    sp = os.path.join(work, "speech.wav")
    effect_fn(fx, work)
    audio.speak(text, sp, voice)
    audio.mix(out, [fx, sp], [0.0, delay])
    os.remove(fx)
    os.remove(sp)


def _fit_speech(out, work, text, voice, seconds):
    """Speech stretched or squeezed a little to end just before `seconds`, then padded to it."""
    sp = os.path.join(work, "long.wav")
    audio.speak(text, sp, voice)
    length = float(os.popen(f"soxi -D '{sp}'").read())
    target = seconds - 0.35
    factor = max(0.85, min(1.15, length / target))
    fitted = os.path.join(work, "fitted.wav")
    audio.sox(sp, fitted, "tempo", "-s", f"{factor:.4f}")
    length = float(os.popen(f"soxi -D '{fitted}'").read())
    audio.sox(fitted, out, "pad", 0.15, max(0.0, seconds - 0.15 - length))
    os.remove(sp)
    os.remove(fitted)


def _applause_cheer(out, work, text, voice, seed):
    ap = os.path.join(work, "applause.wav")
    audio.applause(ap, 3.0, seed)
    sp = os.path.join(work, "cheer.wav")
    audio.speak(text, sp, voice)
    ch = os.path.join(work, "chime.wav")
    _chime(ch, work, ("C6", "E6", "G6", "C7"), 0.09, 1.2)
    # Applause a little under the voice, so the words stay clear; the chime softer than in the
    # right-drop sounds, so its bright attack does not set the whole clip's level.
    apq = os.path.join(work, "applause_q.wav")
    audio.sox(ap, apq, "gain", -3)
    chq = os.path.join(work, "chime_q.wav")
    audio.sox(ch, chq, "gain", -8)
    audio.mix(out, [apq, chq, sp], [0.0, 0.0, 0.45])
    for p in (ap, sp, ch, apq, chq):
        os.remove(p)


def _title(out, work, text, voice):
    notes = ["C5", "E5", "G5", "C6", "G5", "C6"]
    parts = []
    for n, note in enumerate(notes):
        p = os.path.join(work, f"ti{n}.wav")
        d = 0.7 if n == len(notes) - 1 else 0.3
        audio.tone(p, d, f"pluck {note}", ["gain", -4, "fade", "q", 0.003, d, d * 0.6])
        parts.append(p)
    tune = os.path.join(work, "ti_tune.wav")
    audio.mix(tune, parts, [0, 0.14, 0.28, 0.42, 0.62, 0.76])
    sp = os.path.join(work, "ti_sp.wav")
    audio.speak(text, sp, voice)
    audio.mix(out, [tune, sp], [0.0, 1.2])
    for p in parts + [tune, sp]:
        os.remove(p)


def _brass(out, note, dur, work, tag):
    """One bright, round note: two detuned saws, softened."""
    a = os.path.join(work, f"{tag}_a.wav")
    audio.tone(a, dur, f"sawtooth %{_semis(note)} sawtooth %{_semis(note) + 0.08} square %{_semis(note) - 12}",
               ["lowpass", 2400, "gain", -10, "fade", "q", 0.012, dur, min(0.25, dur * 0.5)])
    os.replace(a, out)


def _fanfare(out, work, big):
    """A fanfare for a finished location, or (`big`) a longer one for a finished mode: a rising
    call, then a held chord with a sparkle on top."""
    call = [("G4", 0.14), ("C5", 0.14), ("E5", 0.14), ("G5", 0.42)]
    if big:
        call += [("E5", 0.14), ("G5", 0.14), ("C6", 0.56)]
    parts, delays, t = [], [], 0.0
    for n, (note, d) in enumerate(call):
        p = os.path.join(work, f"fan{n}.wav")
        _brass(p, note, d + 0.08, work, f"fan{n}")
        parts.append(p)
        delays.append(t)
        t += d
    hold = 1.6 if big else 1.0
    for n, note in enumerate(("C5", "E5", "G5", "C6")):
        p = os.path.join(work, f"chord{n}.wav")
        _brass(p, note, hold, work, f"chord{n}")
        parts.append(p)
        delays.append(t)
    sparkle = os.path.join(work, "sparkle.wav")
    _chime(sparkle, work, ("C7", "E7", "G7", "C8") if big else ("E7", "G7", "C8"), 0.07, 0.9)
    parts.append(sparkle)
    delays.append(t + 0.05)
    audio.mix(out, parts, delays)
    for p in parts:
        os.remove(p)


def _ui(kind):
    def make(out, work):
        if kind == "click":
            audio.tone(out, 0.07, "sine 950:700", ["fade", "q", 0.003, 0.07, 0.05])
        elif kind == "pick":
            audio.tone(out, 0.12, "sine 480:980", ["fade", "q", 0.005, 0.12, 0.06])
        elif kind == "curtain":
            audio.tone(out, 1.3, "pinknoise", ["lowpass", 1400, "highpass", 200, "fade", "h", 0.6, 1.3, 0.7])
        elif kind == "fanfare":
            _fanfare(out, work, False)
        elif kind == "fanfare_big":
            _fanfare(out, work, True)
    return make


def _language_jobs(code):
    """Everything said aloud in one language, under Voices/<code>/."""
    lang = languages.get(code)
    narrator, cat, dog = (languages.voice(code, s) for s in ("narrator", "cat", "dog"))
    root = f"Voices/{code}"
    out = [(f"{root}/title.ogg", lambda o, w, t=lang["title"]: _title(o, w, t, cat))]
    for animal_id, name in sorted(lang["animals"].items()):
        out.append((f"{root}/Animals/{animal_id}.ogg", lambda o, w, t=name: audio.speak(t + "!", o, narrator)))
    lines = lang["dog"]
    for n, text in enumerate(lines["correct"], 1):
        out.append((f"{root}/Dog/correct_{n}.ogg",
                    lambda o, w, t=text: _speech_after(o, w, _chime, t, dog, 0.32)))
    for n, text in enumerate(lines["wrong"], 1):
        out.append((f"{root}/Dog/wrong_{n}.ogg",
                    lambda o, w, t=text: _speech_after(o, w, _soft_tone, t, dog, 0.5)))
    for n, text in enumerate(lines["complete"], 1):
        out.append((f"{root}/Dog/complete_{n}.ogg",
                    lambda o, w, t=text, s=n: _applause_cheer(o, w, t, dog, 1000 + s)))
    out.append((f"{root}/Dog/walk_in_1.ogg",
                lambda o, w, t=lines["walk_in"]: _speech_after(o, w, _footsteps, t, dog, 0.9)))
    for n, text in enumerate(lang["cat"]["intros"]):
        out.append((f"{root}/Cat/intro_mode{n}.ogg",
                    lambda o, w, t=text: _fit_speech(o, w, t, cat, CAT_INTRO_SECONDS)))
    for n, text in enumerate(lang["cat"]["remarks"], 1):
        out.append((f"{root}/Cat/remark_{n}.ogg", lambda o, w, t=text: audio.speak(t, o, cat)))
    return out


@functools.lru_cache(maxsize=None)
def jobs():
    """Every clip: (resource path, maker(out_wav, work_dir))."""
    out = []
    for animal_id, (_code, kind, _style) in sorted(catalog.ANIMALS.items()):
        out.append((f"Animals/{animal_id}/call.ogg", lambda o, w, k=kind: calls.make_call(k, o, w)))
    for kind in ("click", "pick", "curtain", "fanfare", "fanfare_big"):
        out.append((f"Sounds/UI/{kind}.ogg", _ui(kind)))
    for code in languages.codes():
        out += _language_jobs(code)
    return out


def run_job(assets, work_root, index):
    """Makes clip number `index` of jobs(): render, normalise, encode."""
    path, maker = jobs()[index]
    work = os.path.join(work_root, path.replace("/", "_"))
    os.makedirs(work, exist_ok=True)
    raw = os.path.join(work, "raw.wav")
    norm = os.path.join(work, "norm.wav")
    maker(raw, work)
    target = audio.TARGETS[audio.kind_of(path)]
    audio.normalise(raw, norm, target)
    audio.encode_at(norm, os.path.join(assets, path), path, target)
    os.remove(raw)
    os.remove(norm)
    return path
