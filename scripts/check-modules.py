#!/usr/bin/env python3
"""Checks that every module's module.cmake links exactly the modules its sources include, and
that the module graph in docs/architecture.md is the one the module.cmake files declare
(`--write-docs` rewrites it).

A module is a folder under engine/ or game/ with sources (detail/ belongs to its parent), named
after its prefix and leaf: engine/ui -> engine_ui, game/modes/mode0 -> game_mode0. A module
without a module.cmake links the default (engine_core for engine modules, all of engine for game
modules). Libraries outside the project are checked where an include names them.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
GRAPH_BEGIN = '<!-- module graph: scripts/check-modules.py --write-docs -->'
GRAPH_END = '<!-- end of the module graph -->'
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
LINK = re.compile(r'target_link_libraries\(\s*\$\{PZ_MODULE\}\s+\$\{PZ_SCOPE\}([^)]*)\)', re.S)
# Outside libraries: the start of an include path -> the link target that provides it.
OUTSIDE = {
    'nlohmann/': 'nlohmann_json::nlohmann_json',
    'SDL': 'PkgConfig::SDL2',
    'png.h': 'PkgConfig::PZ_PNG',
    'vorbis/': 'PkgConfig::PZ_VORBISFILE',
    'stb_': 'third_party_stb',
}


def module_dir(path):
    """The module folder a project file or include path belongs to."""
    d = pathlib.PurePosixPath(path).parent
    return d.parent if d.name == 'detail' else d


def name_of(d):
    return f'{d.parts[0]}_{d.name}'


def main():
    modules = {}
    for kind in ('engine', 'game'):
        for f in sorted((ROOT / kind).rglob('*')):
            if f.suffix in ('.h', '.cpp'):
                d = module_dir(f.relative_to(ROOT).as_posix())
                modules.setdefault(name_of(d), (d, []))[1].append(f)
    engine_all = {n for n in modules if n.startswith('engine_')}
    known_outside = set(OUTSIDE.values())
    problems = []
    used_by = {}
    for name, (d, files) in sorted(modules.items()):
        used = set()
        for f in files:
            for quote, inc in INCLUDE.findall(f.read_text(errors='replace')):
                if quote == '"' and inc.split('/')[0] in ('engine', 'game'):
                    used.add(name_of(module_dir(inc)))
                else:
                    used.update(t for p, t in OUTSIDE.items() if inc.startswith(p))
        used.discard(name)
        used_by[name] = used
        cmake = ROOT / d / 'module.cmake'
        if cmake.exists():
            declared = set()
            for m in LINK.findall(cmake.read_text()):
                declared.update(m.split())
        elif name == 'engine_core':
            declared = set()
        else:
            declared = {'engine_core'} if name.startswith('engine_') else {'engine'}
        if 'engine' in declared:
            declared = (declared - {'engine'}) | engine_all
        declared = {t for t in declared if t in modules or t in known_outside}
        for t in sorted(used - declared):
            problems.append(f'{d}/module.cmake: includes {t} but does not link it')
        for t in sorted(declared - used):
            problems.append(f'{d}/module.cmake: links {t} but includes nothing of it')
    graph = '\n'.join(
        f'- `{name}`: ' + (', '.join(sorted(t for t in used_by[name] if t in modules)) or 'nothing')
        for name in sorted(modules))
    docs = ROOT / 'docs' / 'architecture.md'
    text = docs.read_text()
    begin, end = text.find(GRAPH_BEGIN), text.find(GRAPH_END)
    if begin < 0 or end < 0:
        problems.append(f'docs/architecture.md: no {GRAPH_BEGIN} ... {GRAPH_END} section')
    else:
        current = text[begin + len(GRAPH_BEGIN):end].strip()
        if current != graph:
            if '--write-docs' in sys.argv:
                docs.write_text(text[:begin + len(GRAPH_BEGIN)] + '\n' + graph + '\n' + text[end:])
            else:
                problems.append('docs/architecture.md: the module graph differs from module.cmake '
                                '(scripts/check-modules.py --write-docs rewrites it)')
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
