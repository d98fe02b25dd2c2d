"""Background music: two seamless loops written as MIDI from note lists, rendered by fluidsynth.

Tunes: "Old MacDonald Had a Farm" (menu and map) and "Twinkle, Twinkle, Little Star" (play),
both traditional and in the public domain; the arrangements (chords, bass, accompaniment) are
this pipeline's own.

Seamless looping: the piece is rendered three times in a row and the middle copy is cut out at
exact sample positions, so the notes ringing over the loop point and the reverb tail are already
in the loop's first seconds, just as they would be when the loop plays again.
"""

import os
import struct

from . import audio

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
PPQ = 480

NOTE_BASE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi_note(name):
    """'G4' -> 67, 'F#3' -> 54."""
    pitch = NOTE_BASE[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        pitch += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        pitch -= 1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + pitch


def melody(notes):
    """'G4:1 G4:1 R:2' -> [(note or None, beats)]."""
    out = []
    for tok in notes.split():
        n, d = tok.split(":")
        out.append((None if n == "R" else midi_note(n), float(d)))
    return out


CHORDS = {
    "C": ["C3", "E3", "G3"], "F": ["F3", "A3", "C4"], "G": ["G3", "B3", "D4"], "D": ["D3", "F#3", "A3"],
    "Am": ["A2", "C3", "E3"], "Em": ["E3", "G3", "B3"], "D7": ["D3", "F#3", "C4"],
}

# Old MacDonald, in G, 4/4, 16 bars.
OLD_MAC_A = "G4:1 G4:1 G4:1 D4:1 E4:1 E4:1 D4:2 B4:1 B4:1 A4:1 A4:1 G4:3 D4:1"
OLD_MAC_A2 = "G4:1 G4:1 G4:1 D4:1 E4:1 E4:1 D4:2 B4:1 B4:1 A4:1 A4:1 G4:4"
OLD_MAC_B = ("D4:0.5 D4:0.5 G4:1 G4:1 G4:1 D4:0.5 D4:0.5 G4:1 G4:2 "
             "G4:0.5 G4:0.5 G4:1 G4:0.5 G4:0.5 G4:1 G4:0.5 G4:0.5 G4:0.5 G4:0.5 G4:1 G4:1")
OLD_MAC = {
    "name": "menu", "bpm": 120, "bars": 16,
    "melody": melody(" ".join([OLD_MAC_A, OLD_MAC_A2, OLD_MAC_B, OLD_MAC_A2])),
    # one chord per half bar
    "chords": ("G G C G G D G D " "G G C G D D G G " "G G G G G G D D " "G G C G D D G G").split(),
    "programs": {"melody": 73, "bell": 9, "chords": 24, "bass": 32},
    "drums": True,
}

# Twinkle, Twinkle, Little Star, in C, 4/4, 12 bars.
TWINKLE_A = "C5:1 C5:1 G5:1 G5:1 A5:1 A5:1 G5:2 F5:1 F5:1 E5:1 E5:1 D5:1 D5:1 C5:2"
TWINKLE_B = "G5:1 G5:1 F5:1 F5:1 E5:1 E5:1 D5:2"
TWINKLE = {
    "name": "play", "bpm": 84, "bars": 12,
    "melody": melody(" ".join([TWINKLE_A, TWINKLE_B, TWINKLE_B, TWINKLE_A])),
    "chords": ("C C F C F C G C " "C F C G C F C G " "C C F C F C G C").split(),
    "programs": {"melody": 10, "bell": 8, "chords": 46, "bass": 45, "pad": 48},
    "drums": False,
}


def _vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def _track(events):
    """events: (tick, order, bytes) -> an MTrk chunk with delta times."""
    events = sorted(events, key=lambda e: (e[0], e[1]))
    data = bytearray()
    now = 0
    for tick, _order, msg in events:
        data += _vlq(tick - now) + msg
        now = tick
    data += _vlq(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def _notes(events, channel, start_beat, beats, note, velocity, gate=0.92):
    on = int(round(start_beat * PPQ))
    off = int(round((start_beat + beats * gate) * PPQ))
    events.append((on, 1, bytes([0x90 | channel, note, velocity])))
    events.append((off, 0, bytes([0x80 | channel, note, 0])))


def arrange(tune, repeats):
    """The MIDI file bytes of the tune played `repeats` times in a row."""
    tempo = int(round(60_000_000 / tune["bpm"]))
    beats_per_loop = tune["bars"] * 4
    tracks = [_track([(0, 0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")),
                      (0, 0, b"\xff\x58\x04\x04\x02\x18\x08")])]
    prog = tune["programs"]
    parts = {name: [] for name in ("melody", "bell", "chords", "bass", "pad", "drums")}
    channels = {"melody": 0, "bell": 1, "chords": 2, "bass": 3, "pad": 4, "drums": 9}
    for name, ch in channels.items():
        if name in prog:
            parts[name].append((0, 0, bytes([0xC0 | ch, prog[name]])))
            # volume and a little reverb, the same for every part
            parts[name].append((0, 0, bytes([0xB0 | ch, 7, 100])))
            parts[name].append((0, 0, bytes([0xB0 | ch, 91, 40])))
    for r in range(repeats):
        base = r * beats_per_loop
        t = base
        for note, beats in tune["melody"]:
            if note is not None:
                _notes(parts["melody"], 0, t, beats, note, 92)
                if "bell" in prog and beats >= 1:
                    _notes(parts["bell"], 1, t, min(beats, 1.0), note + 12, 40)
            t += beats
        for half, chord in enumerate(tune["chords"]):
            cb = base + half * 2
            tones = [midi_note(n) for n in CHORDS[chord]]
            root = tones[0]
            # bass: root on the first beat, fifth on the second of each half bar
            _notes(parts["bass"], 3, cb, 1, root - 12, 88)
            _notes(parts["bass"], 3, cb + 1, 1, tones[2] - 12, 72)
            if tune["name"] == "menu":
                for k, tone in enumerate(tones):
                    _notes(parts["chords"], 2, cb + 1, 0.9, tone + 12, 60)
            else:
                # harp: a gentle broken chord in eighths
                pattern = [tones[0], tones[1], tones[2], tones[1]]
                for k, tone in enumerate(pattern):
                    _notes(parts["chords"], 2, cb + k * 0.5, 0.5, tone + 12, 50, gate=1.6)
                if "pad" in prog:
                    for tone in tones:
                        _notes(parts["pad"], 4, cb, 2, tone + 12, 36, gate=1.0)
        if tune["drums"]:
            for beat in range(beats_per_loop):
                b = base + beat
                _notes(parts["drums"], 9, b, 0.25, 70, 38)           # maracas on every beat
                _notes(parts["drums"], 9, b + 0.5, 0.25, 70, 26)
                if beat % 2 == 0:
                    _notes(parts["drums"], 9, b, 0.25, 36, 50)       # soft kick
    for name in ("melody", "bell", "chords", "bass", "pad", "drums"):
        if parts[name]:
            tracks.append(_track(parts[name]))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), PPQ)
    return header + b"".join(tracks), tempo * beats_per_loop / 1_000_000.0


def render(tune, out_wav, work):
    mid = os.path.join(work, tune["name"] + ".mid")
    data, loop_seconds = arrange(tune, 3)
    with open(mid, "wb") as f:
        f.write(data)
    raw = os.path.join(work, tune["name"] + "_raw.wav")
    import subprocess
    subprocess.run(["fluidsynth", "-q", "-n", "-i", "-g", "0.6", "-r", str(audio.RATE), "-F", raw,
                    "-o", "synth.cpu-cores=1", SOUNDFONT, mid], check=True, stdout=subprocess.DEVNULL)
    n = int(round(loop_seconds * audio.RATE))
    audio.sox(raw, "-b", 16, out_wav, "trim", f"{n}s", f"{n}s")
    os.remove(raw)
    os.remove(mid)
    return loop_seconds


def normalise_loop(in_wav, out_wav, target=audio.TARGETS["music"], peak_cap=audio.PEAK_DB):
    """Gain only (no fades, no compression), so the loop stays seamless; the loops have peaks
    far enough below the cap that the limiter never has to act on them."""
    audio.level(in_wav, out_wav, target, peak_cap, channels=2)


def jobs():
    return [("Music/menu.ogg", OLD_MAC), ("Music/play.ogg", TWINKLE)]


def run_job(assets, work_root, index):
    path, tune = jobs()[index]
    work = os.path.join(work_root, "music_" + tune["name"])
    os.makedirs(work, exist_ok=True)
    wav = os.path.join(work, "loop.wav")
    norm = os.path.join(work, "norm.wav")
    render(tune, wav, work)
    normalise_loop(wav, norm)
    audio.encode(norm, os.path.join(assets, path), path, quality=3)
    os.remove(wav)
    os.remove(norm)
    return path
