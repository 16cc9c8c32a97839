#!/usr/bin/env python3
"""Writes a level document (levels/Level_N.xml) from a compact room text, and prints its totals.

    level_compose.py SOURCE.txt -o levels/Level_N.xml   write the document
    level_compose.py SOURCE.txt --totals                print what the document counts
    level_compose.py SOURCE.txt --expectation FUNC      print the checker's expectation row (C++,
                                                        every object's values one to one)
                                                        as a function FUNC, to review against the
                                                        level's own numbers before it is committed

The document comes out in the one form every level document follows (the form of
levels/Level_1.xml): attribute order, row strings of ten tokens each followed by a blank, object
names in lower case, layers Static_Back, Dynamic_Back, Dynamic_Front, every level variable of a
class in the class's order (the defaults below for those not given), joints on both ends.

Source text (blank lines and text after ' # ' are ignored):

    map COLS ROWS BACKGROUND LEVELTIME
    legend SYMBOL TOKEN          a one-character symbol for a cell token, e.g. `legend X Gbb-Dba`;
                                 holds from that line on (defaults: see SYMBOLS)
    room COL ROW [selected] [disabled] [hidden] [focus]
    ROW0                         seven lines of ten symbols, top row first
    ...
    ROW6
    CLASS[#ID] X Y [NAME=VALUE ...] [j=JOINT:OBJECT ...]
                                 one line per object of the room; CLASS is a gameplay class or a
                                 decoration picture; NAME is a level variable, or fh / fv (flip
                                 horisontal / vertical) or rot (rotation); an object without #ID
                                 takes the next id above every id given in the file; j=11:7 writes
                                 joint 11 to object 7 (write it on both objects).

Layers follow the class; decorations take their width and height from assets/art/NAME.svg.
"""
import argparse
import re
import sys
import xml.sax.saxutils
from collections import Counter, OrderedDict
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

SYMBOLS = {'.': '*', '#': 'Cba', '@': 'CIa', '^': 'Efa', 'v': 'Eea', 'F': 'Fba'}
for letter in 'cdefghijklmnst':  # ground of that shape letter (RV1 ... TH2)
    SYMBOLS[letter] = 'C' + letter + 'a'
SYMBOLS['b'] = 'Cba'

B, N = 'boolean', 'number'
# class: (layer, flip attributes, rotation, [(variable, type, default)])
CLASSES = {
    'Hero': ('Dynamic_Front', ('horisontal',), False, []),
    'Exit': ('Dynamic_Back', (), False, [('stars', N, '5')]),
    'Chest': ('Dynamic_Front', (), False, []),
    'Star': ('Dynamic_Back', (), False, []),
    'Key': ('Dynamic_Back', (), False, []),
    'CheckPoint': ('Dynamic_Back', (), False, [('active', B, '0')]),
    'Cloud': ('Dynamic_Front', (), False, [('lifeTime', N, '15'), ('pauseTime', N, '50')]),
    'Island': ('Dynamic_Front', (), False,
               [('isVertical', B, '0'), ('invertDirection', B, '0'), ('enableBraking', B, '0'),
                ('maxSpeed', N, '100'), ('edgeDelay', N, '0'), ('leftEdge', N, '140'),
                ('rightEdge', N, '140'), ('enableMovement', B, '1'), ('enableHotUpdate', B, '0')]),
    'Spider': ('Dynamic_Front', (), False,
               [('hasHorns', B, '0'), ('invertDirection', B, '0'), ('enableMove', B, '1'),
                ('leftEdge', N, '100'), ('rightEdge', N, '100'), ('enablePause', B, '0'),
                ('minPause', N, '2'), ('maxPause', N, '4'), ('minDelay', N, '5'), ('maxDelay', N, '8')]),
    'SpiderOnWeb': ('Dynamic_Front', (), False, [('length', N, None), ('isLifted', B, '0')]),
    'Bat': ('Dynamic_Front', ('horisontal',), False,
            [('hasHorns', B, '0'), ('enableFlying', B, '1'), ('verticalMode', B, '0'),
             ('invertDirection', B, '0'), ('flyingSpeed', N, '100'), ('edgeDelay', N, '10'),
             ('leftEdge', N, '100'), ('rightEdge', N, '100')]),
    'Spitter': ('Dynamic_Front', ('horisontal', 'vertical'), False,
                [('delay', N, '60'), ('amount', N, '1'), ('hasHorns', B, '0'), ('isVertical', B, '0'),
                 ('spitAtStart', B, '0'), ('noseSpikes', B, None)]),  # noseSpikes only when given
    'Spike': ('Dynamic_Front', (), True, []),
    'SpikeBall': ('Dynamic_Front', (), False,
                  [('maxSpeed', N, '300'), ('reactionDelay', N, '0'), ('useHotUpdate', B, '0'),
                   ('useHotAwake', B, '1'), ('isSleeping', B, '0'), ('useRespawn', B, '0'),
                   ('lockMoving', B, '0')]),
    'Door': ('Dynamic_Back', (), False, [('hasLock', B, '0'), ('horisontal', B, '0'), ('opened', B, '0')]),
    'Lever': ('Dynamic_Front', (), True, [('flip', B, '0')]),
    'Button': ('Dynamic_Front', (), False, []),
    'Elevator': ('Dynamic_Front', ('horisontal',), False,
                 [('isLifted', B, '0'), ('hasLever', B, '1'), ('flipLever', B, '0'), ('railToBack', B, '0'),
                  ('maxSpeed', N, '150'), ('weight', N, None)]),
    'Platform': ('Dynamic_Back', ('horisontal',), False,
                 [('opened', B, '1'), ('autoHide', B, '0'), ('hideSpeed', N, '50')]),
    'Saw': ('Dynamic_Back', (), False,
            [('isVertical', B, '0'), ('invertDirection', B, '0'), ('enableBraking', B, '1'),
             ('maxSpeed', N, '100'), ('edgeDelay', N, '0'), ('leftEdge', N, '35'), ('rightEdge', N, '35'),
             ('active', B, '1')]),
    'Spring': ('Dynamic_Front', (), False, [('angle', N, '0'), ('power', N, '700')]),
    'Box': ('Dynamic_Front', (), True, []),
}
DECORATIONS = ([f'Bush_{i}' for i in range(1, 7)] + [f'Tree_{i}' for i in range(1, 5)] +
               [f'Palm_{i}' for i in range(1, 5)] + ['WoodenArrow'] + [f'WoodenArrow_{i}' for i in range(2, 5)])
LAYERS = ['Static_Back', 'Dynamic_Back', 'Dynamic_Front']
SHAPES = {'b': 'RC1', 'c': 'RV1', 'd': 'RV2', 'e': 'RH1', 'f': 'RH2', 'g': 'TR1', 'h': 'TR2', 'i': 'TR3',
          'j': 'TR4', 'k': 'TP1', 'l': 'TP2', 'm': 'TP3', 'n': 'TP4', 's': 'TH1', 't': 'TH2', 'I': 'ADV_RC'}


class SourceError(Exception):
    pass


def codes_of(token):
    return [] if token == '*' else [c for c in token.split('-') if c]


def read_source(path):
    level = {'rooms': [], 'map': None}
    symbols = dict(SYMBOLS)
    room = None
    for number, raw in enumerate(Path(path).read_text().splitlines(), 1):
        line = raw.split(' # ')[0].rstrip()
        if line.lstrip().startswith('#') and not (room and len(room['rows']) < 7):
            continue
        words = line.split()
        if not words:
            continue

        def fail(what):
            raise SourceError(f'{path}:{number}: {what}')

        if room is not None and len(room['rows']) < 7:
            cells = line.strip()
            if len(cells) != 10:
                fail(f'a tile row has ten symbols, not {len(cells)}: "{cells}"')
            try:
                room['rows'].append([symbols[s] for s in cells])
            except KeyError as e:
                fail(f'no symbol {e}')
            continue
        if words[0] == 'map':
            level['map'] = (int(words[1]), int(words[2]), words[3], int(words[4]))
        elif words[0] == 'legend':
            if len(words) != 3 or len(words[1]) != 1:
                fail('legend SYMBOL TOKEN')
            symbols[words[1]] = words[2]
        elif words[0] == 'room':
            flags = set(words[3:])
            if flags - {'selected', 'disabled', 'hidden', 'focus'}:
                fail(f'unknown room flags {flags}')
            room = {'col': int(words[1]), 'row': int(words[2]), 'flags': flags, 'rows': [], 'objects': []}
            level['rooms'].append(room)
        else:
            if room is None:
                fail('an object before the first room')
            m = re.fullmatch(r'(\w+?)(?:#(\d+))?', words[0])
            cls, oid = m.group(1), m.group(2)
            if cls not in CLASSES and cls not in DECORATIONS:
                fail(f'unknown class {cls}')
            obj = {'class': cls, 'id': int(oid) if oid else None, 'x': int(words[1]), 'y': int(words[2]),
                   'vars': {}, 'joints': [], 'line': number}
            for w in words[3:]:
                name, _, value = w.partition('=')
                if name == 'j':
                    jid, _, other = value.partition(':')
                    obj['joints'].append((int(jid), int(other)))
                else:
                    obj['vars'][name] = value
            room['objects'].append(obj)
    if level['map'] is None:
        raise SourceError(f'{path}: no map line')
    taken = [o['id'] for r in level['rooms'] for o in r['objects'] if o['id']]
    next_id = max(taken, default=0) + 1
    for r in level['rooms']:
        for o in r['objects']:
            if o['id'] is None:
                o['id'] = next_id
                next_id += 1
    return level


def art_size(name):
    text = (ROOT / 'assets' / 'art' / f'{name}.svg').read_text()
    m = re.search(r'<svg[^>]*\swidth="(\d+)"[^>]*\sheight="(\d+)"', text)
    return m.group(1), m.group(2)


def q(v):
    return xml.sax.saxutils.quoteattr(str(v))


def object_xml(o):
    cls, v = o['class'], dict(o['vars'])
    out = []
    if cls in DECORATIONS:
        w, h = art_size(cls)
        out.append(f'        <object name={q(cls.lower())} id="{o["id"]}" className={q(cls)} type="sprite_object" '
                   f'selected="0" smoothing="{v.pop("smoothing", "0")}">')
        out.append(f'          <position x="{o["x"]}" y="{o["y"]}" rotation="{v.pop("rot", "0")}"/>')
        out.append(f'          <dimensions exactSize="0" width="{w}" scaleX="100" height="{h}" scaleY="100"/>')
        out.append(f'          <flip horisontal="{v.pop("fh", "0")}" vertical="{v.pop("fv", "0")}"/>')
    else:
        layer, flips, rotated, variables = CLASSES[cls]
        out.append(f'        <object name={q(cls.lower())} id="{o["id"]}" className={q(cls)} type="physic_object" '
                   f'selected="0">')
        rot = f' rotation="{v.pop("rot", "0")}"' if rotated else ''
        out.append(f'          <position x="{o["x"]}" y="{o["y"]}"{rot}/>')
        if flips:
            attrs = ' '.join(f'{a}="{v.pop("f" + a[0], "0")}"' for a in flips)
            out.append(f'          <flip {attrs}/>')
        if variables:
            out.append('          <variables>')
            for name, kind, default in variables:
                value = v.pop(name, default)
                if value is None:
                    if name == 'noseSpikes':
                        continue
                    raise SourceError(f'line {o["line"]}: {cls} needs {name}')
                out.append(f'            <variable name="{name}" type="{kind}" value="{value}"/>')
            out.append('          </variables>')
    if v:
        raise SourceError(f'line {o["line"]}: {cls} has no {", ".join(v)}')
    if o['joints']:
        out.append('          <joints>')
        for jid, other in o['joints']:
            out.append(f'            <joint id="{jid}" name="joint_{jid}" sync="0" objectID="{other}"/>')
        out.append('          </joints>')
    out.append('        </object>')
    return out


def layer_of(cls):
    return 'Static_Back' if cls in DECORATIONS else CLASSES[cls][0]


def document(level):
    cols, rows, background, time = level['map']
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           f'<map cols="{cols}" rows="{rows}" commonBackground="{background}">',
           f'  <settings levelTime="{time}"/>']
    for r in sorted(level['rooms'], key=lambda r: (r['col'], r['row'])):
        sel = 1 if 'selected' in r['flags'] else 0
        out.append(f'  <room background="None" name="room_{r["col"]}_{r["row"]}" col="{r["col"]}" '
                   f'row="{r["row"]}" selected="{sel}">')
        out.append('    <tiles>')
        for tokens in r['rows']:
            out.append(f'      <row string="{"".join(t + " " for t in tokens)}"/>')
        out.append('    </tiles>')
        by_layer = OrderedDict((name, [o for o in r['objects'] if layer_of(o['class']) == name]) for name in LAYERS)
        if not any(by_layer.values()):
            out.append('    <layers/>')
        else:
            out.append('    <layers>')
            for name, objects in by_layer.items():
                if not objects:
                    continue
                kind = 'sprites' if name == 'Static_Back' else 'objects'
                out.append(f'      <layer name="{name}" type="{kind}">')
                for o in objects:
                    out.extend(object_xml(o))
                out.append('      </layer>')
            out.append('    </layers>')
        out.append('    <variables>')
        for flag, name, kind in (('disabled', 'settings.disabled', 'boolean'), ('hidden', 'settings.hidden', 'boolean'),
                                 ('focus', 'settings.focusMode', 'number')):
            out.append(f'      <variable name="{name}" type="{kind}" value="{1 if flag in r["flags"] else 0}"/>')
        out.append('    </variables>')
        out.append('  </room>')
    out.append('</map>')
    return '\n'.join(out) + '\n'


def wall_rooms(level):
    cols, rows = level['map'][:2]
    cells = {(r['col'], r['row']): r['rows'] for r in level['rooms']}
    has = lambda grid, c, r: bool(codes_of(grid[r][c]))
    walls = []
    for c in range(cols):
        for r in range(rows):
            if (c, r) in cells:
                continue
            n = 0
            if (c, r - 1) in cells:
                n += sum(has(cells[c, r - 1], i, 6) for i in range(10))
            if (c, r + 1) in cells:
                n += sum(has(cells[c, r + 1], i, 0) for i in range(10))
            if (c - 1, r) in cells:
                n += sum(has(cells[c - 1, r], 9, i) for i in range(7))
            if (c + 1, r) in cells:
                n += sum(has(cells[c + 1, r], 0, i) for i in range(7))
            if n:
                walls.append((c, r, n))
    return walls


def room_tiles(room, codes):
    """The room's tiles, cells with tiles and stacked cells; its codes are added to `codes`."""
    tiles = cells = stacked = 0
    for row in room['rows']:
        for token in row:
            cs = codes_of(token)
            tiles += len(cs)
            cells += bool(cs)
            stacked += len(cs) > 1
            codes.update(cs)
    return tiles, cells, stacked


def totals(level):
    codes, cells, stacked, per_room = Counter(), 0, 0, []
    objects = Counter()
    ids = Counter()
    joints = {}
    for r in level['rooms']:
        n, c, st = room_tiles(r, codes)
        cells += c
        stacked += st
        counts = Counter(o['class'] for o in r['objects'])
        per_room.append(f'  room {r["col"]},{r["row"]} {" ".join(sorted(r["flags"]))}: {n} tiles; ' +
                        ', '.join(f'{k} {v}' for k, v in sorted(counts.items())))
        objects.update(counts)
        for o in r['objects']:
            ids[o['id']] += 1
            for jid, other in o['joints']:
                joints.setdefault(jid, []).append(((r['col'], r['row']), o['id'], other))
    print('\n'.join(per_room))
    print(f'tiles {sum(codes.values())} in {cells} cells, stacked {stacked}')
    by_material, by_shape = Counter(), Counter()
    for code, n in codes.items():
        by_material[code[0]] += n
        by_shape[code[0] + ' ' + SHAPES.get(code[1], code[1])] += n
    print('codes: ' + ', '.join(f'{k} {v}' for k, v in sorted(codes.items())))
    print('materials: ' + ', '.join(f'{k} {v}' for k, v in sorted(by_material.items())))
    print('shapes: ' + ', '.join(f'{k} {v}' for k, v in sorted(by_shape.items(), key=lambda kv: (kv[0][0], -kv[1]))))
    decorations = sum(v for k, v in objects.items() if k in DECORATIONS)
    print(f'objects {sum(objects.values())} ({sum(objects.values()) - decorations} gameplay, {decorations} decorations)')
    print('classes: ' + ', '.join(f'{k} {v}' for k, v in sorted(objects.items())))
    exit_stars = [o['vars'].get('stars') for r in level['rooms'] for o in r['objects'] if o['class'] == 'Exit']
    print(f'stars {objects["Star"]} / exit {exit_stars}')
    cross = sum(1 for ends in joints.values() if len(ends) == 2 and ends[0][0] != ends[1][0])
    bad = [j for j, ends in joints.items() if len(ends) != 2 or ends[0][2] != ends[1][1] or ends[1][2] != ends[0][1]]
    print(f'joints {len(joints)} ({cross} cross-room) ids {sorted(joints)}' + (f'; BAD {bad}' if bad else ''))
    print(f'shared ids: {[i for i, n in ids.items() if n > 1]}')
    walls = wall_rooms(level)
    print(f'wall rooms {len(walls)}: ' + ', '.join(f'{c},{r} ({n})' for c, r, n in walls))


def values_of(o):
    """What the checker records of an object: its variables, flips and rotation, by name."""
    cls, v = o['class'], o['vars']
    out = {}
    if cls in DECORATIONS:
        out['rotation'] = v.get('rot', '0')
        out['flip.horisontal'] = v.get('fh', '0')
        out['flip.vertical'] = v.get('fv', '0')
        out['smoothing'] = v.get('smoothing', '0')
        return out
    _, flips, rotated, variables = CLASSES[cls]
    if rotated:
        out['rotation'] = v.get('rot', '0')
    for a in flips:
        out['flip.' + a] = v.get('f' + a[0], '0')
    for name, _, default in variables:
        value = v.get(name, default)
        if value is not None:
            out[name] = value
    return out


def expectation(level, func):
    cols, rows, background, time = level['map']
    number = int(re.search(r'(\d+)$', func).group(1)) if re.search(r'(\d+)$', func) else 0
    q = lambda t: '"' + t + '"'
    codes, cells, stacked, ids = Counter(), 0, 0, Counter()
    joints, decorations, stars, exit_stars = {}, 0, 0, 0
    room_text = []
    for r in sorted(level['rooms'], key=lambda r: (r['col'], r['row'])):
        n, c, st = room_tiles(r, codes)
        cells += c
        stacked += st
        fields = [f'.col = {r["col"]}', f'.row = {r["row"]}']
        for flag, name in (('selected', 'selected'), ('disabled', 'disabled'), ('hidden', 'hidden'),
                           ('focus', 'focusMode')):
            if flag in r['flags']:
                fields.append(f'.{name} = true')
        fields.append(f'.tiles = {n}')
        counts = Counter(o['class'] for o in r['objects'])
        if counts:
            fields.append('.objects = {' + ', '.join(f'{{{q(k)}, {v}}}' for k, v in sorted(counts.items())) + '}')
        entries = [(o['class'], values_of(o)) for o in r['objects'] if values_of(o)]
        if entries:
            fields.append('.instances = {' + ', '.join(
                f'{{{q(cls)}, {{' + ', '.join(f'{{{q(k)}, {q(x)}}}' for k, x in vals.items()) + '}}'
                for cls, vals in entries) + '}')
        room_text.append('{' + ', '.join(fields) + '}')
        for o in r['objects']:
            ids[o['id']] += 1
            decorations += o['class'] in DECORATIONS
            stars += o['class'] == 'Star'
            if o['class'] == 'Exit':
                exit_stars = int(o['vars'].get('stars', '5'))
            for jid, other in o['joints']:
                joints.setdefault(jid, []).append((r['col'], r['row']))
    cross = sum(1 for ends in joints.values() if len(ends) == 2 and ends[0] != ends[1])
    walls = ', '.join(f'{{{c}, {r}, {n}}}' for c, r, n in wall_rooms(level))
    print(f'LevelExpectation {func}() {{')
    print('  return LevelExpectation{')
    print(f'      .level = {number},')
    print(f'      .cols = {cols},')
    print(f'      .rows = {rows},')
    print(f'      .levelTime = {time},')
    print(f'      .commonBackground = {q(background)},')
    print('      .rooms = {' + (',\n                ').join(room_text) + '},')
    print(f'      .joints = {len(joints)},')
    print(f'      .crossRoomJoints = {cross},')
    print(f'      .stars = {stars},')
    print(f'      .exitStars = {exit_stars},')
    print(f'      .decorations = {decorations},')
    print(f'      .tiles = {sum(codes.values())},')
    print(f'      .tileCells = {cells},')
    print(f'      .stackedCells = {stacked},')
    print('      .codes = {' + ', '.join(f'{{{q(k)}, {v}}}' for k, v in sorted(codes.items())) + '},')
    print('      .walls = {' + walls + '},')
    print(f'      .duplicateIds = {sum(n - 1 for n in ids.values() if n > 1)},')
    print('  };')
    print('}')


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument('source')
    p.add_argument('-o', '--out')
    p.add_argument('--totals', action='store_true')
    p.add_argument('--expectation', metavar='FUNC')
    a = p.parse_args()
    try:
        level = read_source(a.source)
        text = document(level)
    except (SourceError, ValueError, OSError) as e:
        print(f'level_compose: {e}', file=sys.stderr)
        return 1
    if a.out:
        Path(a.out).write_text(text)
    if a.expectation:
        expectation(level, a.expectation)
    elif a.totals or not a.out:
        totals(level)
    return 0


if __name__ == '__main__':
    sys.exit(main())
