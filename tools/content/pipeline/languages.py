"""The languages the game speaks: one file per language in languages/<code>.json.

Each file holds everything said aloud in that language (the title, the dog's and the cat's lines,
every animal's name) and the espeak-ng voice, speed and pitch of each speaker. The files are checked
here, so a missing line or animal stops the pipeline instead of shipping a silent gap.
"""

import functools
import json
import os
import re
import unicodedata

from . import catalog

FOLDER = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "languages")
SPEAKERS = ("narrator", "cat", "dog")
DOG_COUNTS = {"correct": 3, "wrong": 2, "complete": 2}
CAT_COUNTS = {"intros": 3, "remarks": 4}
ENGLISH = "en"


class LanguageError(ValueError):
    pass


def _check(lang, path):
    def need(cond, what):
        if not cond:
            raise LanguageError(f"{path}: {what}")

    code = os.path.splitext(os.path.basename(path))[0]
    need(lang.get("code") == code, f'"code" must be "{code}", the file\'s name')
    need(re.fullmatch(r"[a-z]{2,3}", code) is not None, "a language code is 2 or 3 small letters")
    need(isinstance(lang.get("name"), str) and lang["name"], '"name" (the language in itself)')
    for speaker in SPEAKERS:
        v = lang.get("voices", {}).get(speaker)
        need(isinstance(v, dict), f'"voices.{speaker}" is missing')
        need(isinstance(v.get("espeak"), str), f'"voices.{speaker}.espeak" names an espeak-ng voice')
        need(isinstance(v.get("wpm"), int) and 80 <= v["wpm"] <= 175,
             f'"voices.{speaker}.wpm" is 80 to 175 words a minute (slower than espeak-ng\'s 175)')
        need(isinstance(v.get("pitch"), int) and 0 <= v["pitch"] <= 99, f'"voices.{speaker}.pitch" is 0 to 99')
        need(isinstance(v.get("gap"), int) and 0 <= v["gap"] <= 20, f'"voices.{speaker}.gap" is 0 to 20')
    need(isinstance(lang.get("title"), str) and lang["title"], '"title" is the spoken title')
    for key, n in DOG_COUNTS.items():
        lines = lang.get("dog", {}).get(key)
        need(isinstance(lines, list) and len(lines) == n and all(isinstance(t, str) and t for t in lines),
             f'"dog.{key}" holds {n} lines')
    need(isinstance(lang.get("dog", {}).get("walk_in"), str), '"dog.walk_in" is one line')
    for key, n in CAT_COUNTS.items():
        lines = lang.get("cat", {}).get(key)
        need(isinstance(lines, list) and len(lines) == n and all(isinstance(t, str) and t for t in lines),
             f'"cat.{key}" holds {n} lines')
    names = lang.get("animals", {})
    missing = sorted(set(catalog.ANIMALS) - set(names))
    extra = sorted(set(names) - set(catalog.ANIMALS))
    need(not missing, f"no name for {', '.join(missing)}")
    need(not extra, f"names for animals the game does not have: {', '.join(extra)}")
    need(all(isinstance(t, str) and t for t in names.values()), "every animal's name is a text")


@functools.lru_cache(maxsize=None)
def load_all():
    """Every language, English first, then by code: {code: language}."""
    found = {}
    for name in sorted(os.listdir(FOLDER)):
        if not name.endswith(".json"):
            continue
        path = os.path.join(FOLDER, name)
        with open(path, encoding="utf-8") as f:
            lang = json.load(f)
        _check(lang, path)
        found[lang["code"]] = lang
    if ENGLISH not in found:
        raise LanguageError(f"{FOLDER}: English ({ENGLISH}.json) is every other language's fallback")
    return {ENGLISH: found[ENGLISH], **{c: l for c, l in found.items() if c != ENGLISH}}


def codes():
    return list(load_all())


def get(code):
    return load_all()[code]


def voice(code, speaker):
    """(espeak-ng voice, words per minute, pitch, word gap) of a speaker in a language."""
    v = get(code)["voices"][speaker]
    return v["espeak"], v["wpm"], v["pitch"], v["gap"]


def plain(text):
    """`text` in printable ASCII, accents dropped ("Français" -> "Francais"), for the grown-ups'
    corner, whose font has no other letters."""
    return "".join(c for c in unicodedata.normalize("NFKD", text) if " " <= c <= "~")


def index(assets):
    """Voices/languages.json: the languages the content speaks, for the game and the browser page."""
    doc = {"default": ENGLISH,
           "languages": [{"code": c, "name": l["name"], "plainName": plain(l["name"])}
                         for c, l in load_all().items()]}
    path = os.path.join(assets, "Voices", "languages.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=2)
        f.write("\n")
