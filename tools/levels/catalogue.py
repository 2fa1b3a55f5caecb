#!/usr/bin/env python3
"""Builds the game's level catalogue: every stage document with krevolt-levels (so each is in the
form the editor writes) and assets/levels/catalogue.json.

    tools/levels/catalogue.py KREVOLT_LEVELS [OUT_DIR]

Deterministic: the same tool and this file give the same documents. Stages are named lNN_<kind>_<x>.json
after the level that uses them; a few sample curves keep their names (bend.json, wave.json, hook.json),
curve.json is a sample stage written by krevolt-samplestages, and row10.json and row20.json are plain rows
outside the catalogue that the tests use.
Table: x from -12 to 12 (the ball at x = 10.4, z = 0, thrown towards -x), z from -4 to 4.
"""
import json
import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures  # noqa: E402

TOOL = None
OUT = None
PICTURE_DIR = None
BALL = (10.4, 0.0)

# What a touch reaches (assets/records/templates.json and the piece templates): a piece stands clear of
# every standing domino by its trigger's reach and a margin, or the chain would not be what takes it.
DOMINO_HALF = (0.075, 0.25)  # half thickness along the row, half width across it
GEM_REACH = 0.45
KEY_REACH = 0.6
BOMB_REACH = 0.55
MARGIN = 0.12
BOMB_MARGIN = 0.06
# Where a chain's last domino lands: a crystal this far beyond its centre is swept by the fall (the
# domino is 1 tall) and clear of it standing; a key's reach is wider.
GEM_BEYOND = 0.75
PICTURE_GEM_BEYOND = 0.66
KEY_BEYOND = 0.85
# Crystals on the ball's way: this far from where it stands (clear of its drag and of its first
# contact), where every throw at the target passes.
BALL_WAY = (2.0, 3.0)
TABLE_X = (-11.5, 9.0)
TABLE_Z = 3.7


def run(*args):
    r = subprocess.run([TOOL] + [str(a) for a in args], capture_output=True, text=True)
    if r.returncode != 0:
        raise SystemExit('krevolt-levels %s failed: %s%s' % (' '.join(map(str, args)), r.stdout, r.stderr))


def pt(p):
    return '%.3f,%.3f' % (p[0], p[1])


def clearance(p, cells):
    """Distance on the table from p to the nearest domino's footprint (the pieces stand at domino
    height, so it is their distance in space too)."""
    best = float('inf')
    for x, z, angle in cells:
        a = math.radians(angle)
        # The domino's thickness runs along its local x: (cos a, -sin a) on the table; its width along
        # its local z: (sin a, cos a).
        dx, dz = p[0] - x, p[1] - z
        u = dx * math.cos(a) - dz * math.sin(a)
        v = dx * math.sin(a) + dz * math.cos(a)
        best = min(best, math.hypot(max(0.0, abs(u) - DOMINO_HALF[0]), max(0.0, abs(v) - DOMINO_HALF[1])))
    return best


def on_table(p):
    return TABLE_X[0] <= p[0] <= TABLE_X[1] and abs(p[1]) <= TABLE_Z


class Stage:
    """One stage document, built piece by piece with the tool. Crystals and keys are gathered and
    written last, each checked clear of the dominoes: they stand where the chain's fall or the ball
    reaches them, never against a standing domino."""

    def __init__(self, name, tries=3):
        self.name = name
        self.path = os.path.join(OUT, name + '.json')
        self.tries = tries
        if os.path.exists(self.path):
            os.remove(self.path)
        self.made = False
        self.chains = []  # the dominoes of each curve, in the order they fall: (x, z, angle)
        self.gems = []
        self.gem_color = None
        self.keys = []

    def cells(self):
        with open(self.path) as f:
            doc = json.load(f)
        return [(c['coords']['x'], c['coords']['y'], c.get('angle', 0.0)) for c in doc['cells']]

    def curve(self, points, step=0.5, color='808080', to=None):
        before = len(self.cells()) if self.made else 0
        args = ['curve', self.path, '--points'] + [pt(p) for p in points] + ['--step', step, '--from', color,
                                                                                '--tries', self.tries]
        if to:
            args += ['--to', to]
        run(*args)
        self.made = True
        self.chains.append(self.cells()[before:])
        return self

    def row(self, start, end, color='808080', to=None):
        return self.curve([start, end], color=color, to=to)

    def picture(self, art, origin, color=None, spacing=(0.5, 0.55)):
        rows = pictures.ART[art]
        png = os.path.join(tempfile.gettempdir(), 'krevolt-picture-%s.png' % art)
        with open(png, 'wb') as f:
            f.write(pictures.png_bytes(pictures.on_table(rows)))
        # Negative x spacing: picture column 0 (the art's bottom row) stands nearest the ball, and every
        # art column becomes a row along x, falling away from the ball.
        args = ['picture', self.path, '--image', png, '--spacing-x', -spacing[0], '--spacing-y', spacing[1],
                '--origin', pt(origin), '--tries', self.tries]
        run(*args)
        self.made = True
        return self

    def add(self, *args):
        run('add', self.path, *args)
        return self

    # -- where the chain or the ball reaches

    def end(self, chain=-1, beyond=GEM_BEYOND):
        """Where the last domino of a chain lands: beyond it, the way it falls."""
        cells = self.chains[chain]
        (x1, z1, _), (x0, z0, _) = cells[-1], cells[-2]
        d = math.hypot(x1 - x0, z1 - z0)
        return (x1 + (x1 - x0) / d * beyond, z1 + (z1 - z0) / d * beyond)

    def first(self, chain=0):
        x, z, _ = self.chains[chain][0]
        return (x, z)

    def ball_way(self, target, count=2):
        """Points on the ball's straight way from where it stands towards `target`."""
        d = math.dist(BALL, target)
        return [lerp(BALL, target, t / d) for t in BALL_WAY[:count] if t < d]

    def fits(self, p, reach):
        return on_table(p) and clearance(p, self.cells()) >= reach + MARGIN

    def gem(self, p, strict=False):
        """A crystal at p; a hand-placed one (strict) must fit, a generic one is left out when it
        does not (or when another crystal stands within its reach already)."""
        if not self.fits(p, GEM_REACH):
            if strict:
                raise SystemExit('%s: the crystal at %s touches a domino or leaves the table' % (self.name, pt(p)))
            if os.environ.get('KREVOLT_LEVELS_VERBOSE'):
                print('%s: no crystal at %s (clearance %.2f)' % (self.name, pt(p), clearance(p, self.cells())))
            return False
        for i, q in enumerate(self.gems):
            if math.dist(p, q) < 2 * GEM_REACH:
                # Two chain ends that meet share one crystal, between them.
                m = lerp(p, q, 0.5)
                if self.fits(m, GEM_REACH):
                    self.gems[i] = m
                return True
        self.gems.append(p)
        return True

    def key(self, p):
        """A key at p, when it fits there."""
        if not self.fits(p, KEY_REACH):
            return False
        self.keys.append(p)
        return True

    def ends(self, chains=None):
        for c in range(len(self.chains)) if chains is None else chains:
            self.gem(self.end(c))
        return self

    def obstacle(self, name, at, rotation=0.0, scale=None):
        args = ['--obstacle', name, '--at', pt(at), '--rotation', rotation]
        if scale:
            args += ['--scale', scale]
        return self.add(*args)

    def guide(self, points):
        return self.add('--guide', *[pt(p) for p in points])

    def mover(self, kind, at, size=(1.5, 3.0)):
        # A box over the chain: fallen dominoes that reach it widen the view.
        return self.obstacle(kind, at, scale='%g,1.2,%g' % size)

    def file(self):
        if not self.made:
            raise SystemExit(self.name + ': no dominoes')
        if self.gems:
            args = ['--crystal'] + [pt(p) for p in self.gems]
            if self.gem_color:
                args = ['--crystal-color', self.gem_color] + args
            self.add(*args)
        for k in self.keys:
            self.obstacle('Key', k)
        with open(self.path) as f:
            doc = json.load(f)
        cells = self.cells()
        for o in doc['obstacles']:
            if o['prefabName'] == 'Bomb':
                p = (o['position']['x'], o['position']['z'])
                if clearance(p, cells) < BOMB_REACH + BOMB_MARGIN:
                    raise SystemExit('%s: the bomb at %s touches a domino' % (self.name, pt(p)))
        return self.name + '.json'


# ---- shapes -------------------------------------------------------------------------------------

def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def wave(x0, x1, z, amp, waves, n=9):
    return [(x0 + (x1 - x0) * i / (n - 1), z + amp * math.sin(math.pi * 2 * waves * i / (n - 1)))
            for i in range(n)]


def arc(centre, radius, a0, a1, n=7):
    return [(centre[0] + radius * math.cos(a0 + (a1 - a0) * i / (n - 1)),
             centre[1] + radius * math.sin(a0 + (a1 - a0) * i / (n - 1))) for i in range(n)]


def spiral(centre, r0, r1, turns, entry_x, side=1, n_per_turn=10):
    """A row along z = centre.z + side * r0 from entry_x, then winding inwards (no crossing)."""
    pts = [(entry_x, centre[1] + side * r0)]
    n = int(turns * n_per_turn)
    for i in range(n + 1):
        a = math.pi / 2 + 2 * math.pi * turns * i / n
        r = r0 + (r1 - r0) * i / n
        pts.append((centre[0] + r * math.cos(a), centre[1] + side * r * math.sin(a)))
    return pts


def split(stage, trunk_from, fork_x, branches, color='808080', to=None, z=0.0):
    """A trunk along x to fork_x, then branches starting side by side where its last domino falls."""
    stage.row((trunk_from, z), (fork_x, z), color=color)
    for b in branches:
        side = 1 if b[-1][1] > z else -1
        stage.curve([(fork_x + 0.05, z + side * 0.3), (fork_x - 1.0, z + side * 0.4)] + b, color=color, to=to)
    return stage


# ---- stage designs ------------------------------------------------------------------------------
# Each takes a name and a variant and returns the stage's file name. `m` mirrors across the table
# (z -> -z); colours are RRGGBB.

COLOURS = ['E63946', 'F4A261', '2A9D8F', '457B9D', '8E5BD9', 'E76F51', '3DA35D', 'FFB703', 'D62F7F',
           '219EBC', 'FB8500', '6A4C93']


def mz(points, m):
    return [(x, -z if m else z) for x, z in points]


def pickups(s, target, gems=True, key=None, ends=None, strict=False):
    """Crystals where the play takes them: on the ball's way to `target`, and where the chains' last
    dominoes land (`ends`: which chains, all by default); a key, when asked, at the end of chain `key`
    instead of a crystal there. `strict`: every one of these places must fit."""
    chains = list(range(len(s.chains))) if ends is None else list(ends)
    way = s.ball_way(target)
    if key is not None:
        if s.key(s.end(key, KEY_BEYOND)):
            chains = [c for c in chains if c != (key % len(s.chains))]
        elif not (way and s.key(way.pop(0))):
            # A chain that ends at the table's edge leaves its key on the ball's way.
            raise SystemExit('%s: no place for the key' % s.name)
    else:
        # Every stage that has room offers a key where its first chain ends; the game shows the keys of
        # one stage of a level now and then, so a stage without room only makes keys a little rarer.
        for c in chains:
            if s.key(s.end(c, KEY_BEYOND)):
                chains = [d for d in chains if d != c]
                break
    if gems:
        for c in chains:
            s.gem(s.end(c), strict)
        for p in way:
            s.gem(p, strict)
    return s


def s_row(name, length=10, z=0.0, c='E63946', to=None, guide=False, gems=0, tries=3):
    s = Stage(name, tries)
    x0 = 6.0
    s.row((x0, z), (x0 - 0.5 * length, z), color=c, to=to)
    if guide:
        s.guide([BALL, (x0 - 0.5, z)])
    pickups(s, s.first(), gems)
    return s.file()


def s_angled(name, z0, z1, length=7.0, c='2A9D8F', guide=False, gems=0):
    """A straight row that runs across the table at a slant: the throw must come in at an angle."""
    s = Stage(name)
    a, b = (5.5, z0), (5.5 - length, z1)
    s.row(a, b, color=c)
    if guide:
        s.guide([BALL, lerp(a, b, 0.5 / math.dist(a, b))])
    pickups(s, s.first(), gems)
    return s.file()


def s_curve(name, points, c='457B9D', to=None, gems=0, key=None, mover=None, guide=False, tries=3):
    s = Stage(name, tries)
    s.curve(points, color=c, to=to)
    if guide:
        s.guide([BALL, points[0]])
    if mover:
        s.mover(*mover)
    # A key ends the chain; the crystals then lie on the ball's way.
    pickups(s, s.first(), gems, key=0 if key is not None else None)
    return s.file()


def s_wave(name, z=0.0, amp=1.5, waves=1.0, x1=-6.0, c='8E5BD9', to=None, gems=0, key=None, m=False):
    pts = mz([(6.5, z)] + wave(5.5, x1, z, amp, waves, n=int(4 * waves) + 5), m)
    return s_curve(name, pts, c=c, to=to, gems=gems, key=key)


def s_spiral(name, m=False, c='F4A261', to=None, gems=0, turns=1.25, key=None):
    centre = (-3.0, 0.0)
    pts = mz([(6.5, 3.2)] + spiral(centre, 3.2, 1.9, turns, 5.5)[1:], m)
    # Lead in from the centre line so a straight throw finds the first domino.
    lead = mz([(6.0, 0.0), (4.5, 1.2), (2.0, 3.0)], m)
    return s_curve(name, lead + pts[2:], c=c, to=to, gems=gems, key=key)


def s_split(name, shape='y', m=False, c='E76F51', to=None, gems=0, key=False, z=0.0):
    s = Stage(name)
    fork = 2.0
    if shape == 'y':
        branches = [[(-1.0, z + 1.6), (-5.0, z + 2.4)], [(-1.0, z - 1.6), (-5.0, z - 2.4)]]
    elif shape == 'wide':
        branches = [[(-0.5, z + 2.5), (-3.0, z + 3.0), (-7.0, z + 3.0)],
                    [(-0.5, z - 2.5), (-3.0, z - 3.0), (-7.0, z - 3.0)]]
    else:  # 'hook': one branch runs on, the other turns back towards the ball
        branches = [[(-2.0, z + 1.0), (-7.0, z + 1.2)], [(-1.0, z - 1.8), (0.0, z - 3.0), (3.0, z - 3.2)]]
    branches = [mz(b, m) for b in branches]
    split(s, 6.0, fork, branches, color=c, to=to, z=z)
    # Chain 0 is the trunk; the branches end where their crystals (or the key, on the first) lie.
    pickups(s, s.first(), gems, key=1 if key else None, ends=[1, 2])
    return s.file()


def s_diamond(name, width=1.8, length=8.0, c='D62F7F', to=None, gems=0, tail=2.5, key=False):
    """Splits in two and merges again: both halves must arrive for the tail to fall."""
    s = Stage(name)
    fork, join = 2.0, 2.0 - length
    split(s, 6.0, fork, [], color=c)
    for side in (1, -1):
        s.curve([(fork + 0.05, 0.3 * side), (fork - 1.0, 0.4 * side), (fork - length * 0.3, width * side),
                 (join + length * 0.3, width * side), (join + 1.0, 0.4 * side), (join, 0.3 * side)],
                color=c, to=to)
    # The tail's first domino stands where the two halves' last dominoes fall together.
    s.row((join + 0.05, 0.0), (join + 0.05 - tail, 0.0), color=c)
    pickups(s, s.first(), gems, key=3 if key else None, ends=[3])
    return s.file()


def s_heart(name, c='E63946', gems=True):
    """A heart drawn by a split at its tip that meets again at the notch."""
    s = Stage(name)
    s.row((6.0, 0.0), (3.0, 0.0), color=c)
    for side in (1, -1):
        s.curve([(3.05, 0.3 * side), (2.0, 0.6 * side), (0.0, 2.4 * side), (-2.5, 3.0 * side),
                 (-4.3, 2.0 * side), (-4.0, 0.8 * side), (-3.2, 0.3 * side)], color=c)
    # The two halves' last dominoes fall together on one crystal in the notch.
    s.gem_color = 'FF6FA8'
    pickups(s, s.first(), gems, ends=[1, 2])
    return s.file()


def s_bomb(name, m=False, c='FB8500', c2='219EBC', gems=0, second='row'):
    """The chain runs into a bomb whose blast starts a second chain across the table."""
    s = Stage(name)
    z1 = 1.6
    s.curve(mz([(6.0, 0.0), (3.0, 0.6), (0.5, z1)], m), color=c)
    bomb = mz([(-0.2, z1)], m)[0]
    s.obstacle('Bomb', bomb)
    if second == 'row':
        pts = [(-1.0, z1 - 1.0), (-2.5, z1 - 2.6), (-5.0, z1 - 3.2), (-8.0, z1 - 3.2)]
    else:
        pts = [(-1.1, z1 - 0.8), (-3.0, -0.8), (-5.0, 0.8), (-7.0, -0.8), (-9.0, 0.5)]
    s.curve(mz(pts, m), color=c2)
    # The first chain ends at the bomb; the blasted one ends on a crystal.
    pickups(s, s.first(), gems, ends=[1])
    return s.file()


def s_wall_around(name, m=False, c='3DA35D', gems=0, length=10):
    """A wall across the centre line hides the row's start: the throw goes past the wall's end, at an
    angle a few degrees wide."""
    s = Stage(name)
    z = 2.5
    s.row(*mz([(6.0, z), (6.0 - 0.5 * length, z)], m), color=c)
    s.obstacle('Wall', (7.0, 0.0), scale='1,1,0.8')
    # The ball's way to the first domino passes the wall's end.
    pickups(s, s.first(), gems)
    return s.file()


def s_bank(name, m=False, c='6A4C93', gems=0, hard=None):
    """The row hides behind a short wall; the ball banks off a wall at the far side of the table.
    hard='steep': off a long wall nearly along the table; hard='narrow': off a straight side wall, with
    a window of a few degrees."""
    s = Stage(name)
    if hard == 'narrow':
        s.row(*mz([(1.5, -2.2), (-5.5, -2.2)], m), color=c)
        bank = mz([(7.0, 3.4)], m)[0]
        s.obstacle('Wall', bank, rotation=90.0, scale='1,1,2')
        s.obstacle('Wall', mz([(4.8, -1.5)], m)[0], scale='1,1,0.8')
    elif hard == 'steep':
        s.row(*mz([(2.0, -2.4), (-5.0, -2.4)], m), color=c)
        bank = mz([(7.0, 3.3)], m)[0]
        s.obstacle('Wall', bank, rotation=-80.0 if m else 80.0, scale='1,1,2')
        s.obstacle('Wall', mz([(4.5, -1.5)], m)[0], scale='1,1,0.9')
    else:
        s.row(*mz([(3.0, -2.4), (-4.0, -2.4)], m), color=c)
        bank = mz([(6.5, 3.2)], m)[0]
        s.obstacle('Wall', bank, rotation=-70.0 if m else 70.0, scale='1,1,1.2')
        s.obstacle('Wall', mz([(4.8, -1.7)], m)[0], scale='1,1,0.8')
    # The ball's way starts towards the banking wall; only its first stretch is sure.
    if gems:
        s.ends()
        for p in s.ball_way(bank, count=1):
            s.gem(p)
    return s.file()


def s_moving(name, m=False, c='219EBC', gems=0, length=14, z=0.0):
    """A wall slides across the ball's line in front of the row: the throw waits for the gap. Its
    swing starts two units off the line (kept on the table) and crosses the line only at its far end,
    so the line is open for most of every swing."""
    s = Stage(name)
    s.row((5.0, z), (5.0 - 0.5 * length, z), color=c)
    s.obstacle('MovingWall', (7.2, max(z - 2.0, -2.4)))
    pickups(s, s.first(), gems)
    return s.file()


def s_twin(name, c='FFB703', c2='E63946', gems=0, mode='rows'):
    """Two chains that do not touch: one ball each."""
    s = Stage(name)
    if mode == 'rows':
        s.row((6.0, 1.8), (0.0, 1.8), color=c)
        s.row((6.0, -1.8), (0.0, -1.8), color=c2)
    else:
        s.curve([(6.0, 2.2), (3.0, 2.6), (0.0, 1.5), (-4.0, 2.5)], color=c)
        s.curve([(6.0, -2.2), (3.0, -2.6), (0.0, -1.5), (-4.0, -2.5)], color=c2)
    if gems:
        s.ends()
        for chain in (0, 1):
            for p in s.ball_way(s.first(chain), count=1):
                s.gem(p)
    return s.file()


def s_long(name, c='2A9D8F', to='FFFFFF', m=False, gems=4, key=False, kind='MediumCameraMover'):
    """A long winding chain; a camera mover widens the view as the front passes the middle."""
    pts = mz([(6.5, 0.0), (4.0, 0.0), (2.0, 2.5), (-1.0, 2.8), (-3.0, 0.0), (-5.0, -2.6), (-8.0, -2.6),
              (-10.5, 0.0)], m)
    s = Stage(name)
    s.curve(pts, color=c, to=to)
    s.mover(kind, mz([(-1.5, 2.0)], m)[0], size=(1.5, 3.0))
    pickups(s, s.first(), gems, key=0 if key else None)
    return s.file()


def s_slalom(name, c='E76F51', gems=3, m=False):
    """A row weaving between pillars."""
    pts = mz(wave(6.0, -7.0, 0.0, 1.6, 1.5, n=11), m)
    s = Stage(name)
    s.curve([(7.0, 0.0)] + pts, color=c)
    for x in (3.8, -0.5, -4.8):
        s.obstacle('Pillar', mz([(x, 0.0 if x != -0.5 else 0.0)], m)[0])
    pickups(s, s.first(), gems)
    return s.file()


# ---- the first levels ---------------------------------------------------------------------------
# The game's first impression: the cascade runs across the view (the camera looks along the table from
# behind the ball), with crystals the first throw takes on its way and the chain picks up at its ends.

def s_ring(name, c='FF7766', to='FFD43B'):
    """Splits where the lead-in's last domino falls, runs out across the table to both sides, turns
    away and comes back across, and meets in the middle on a crystal."""
    s = Stage(name)
    branch = [(3.5, 1.3), (3.4, 2.5), (2.7, 3.3), (1.0, 3.4), (-0.8, 3.3), (-1.8, 2.6), (-2.1, 1.5),
              (-2.1, 0.8)]
    split(s, 6.5, 5.0, [branch, mz(branch, True)], color=c, to=to)
    s.guide([BALL, (6.0, 0.0)])
    pickups(s, s.first(), ends=[1, 2], strict=True)
    return s.file()


def s_snake(name, c='4DABF7', to='FFFFFF', m=False):
    """Turns off the lead-in and snakes across the table and back twice, away from the ball."""
    pts = mz([(6.5, 0.0), (5.2, 0.0), (4.4, 0.7), (4.1, 1.8), (3.7, 2.8), (2.9, 3.3), (2.1, 3.0), (1.7, 2.0),
              (1.6, 0.0), (1.5, -2.0), (1.1, -3.0), (0.3, -3.3), (-0.5, -2.8), (-0.9, -1.8), (-1.0, 0.0),
              (-1.1, 1.4)], m)
    s = Stage(name)
    s.curve(pts, color=c, to=to)
    s.guide([BALL, pts[0]])
    pickups(s, s.first(), strict=True)
    return s.file()


def s_fork(name, c='F4A261', to=None):
    """A T: the lead-in splits into two rows that run out across the table and turn away at its edges."""
    s = Stage(name)
    branch = [(3.1, 1.4), (3.0, 2.6), (2.4, 3.3), (1.2, 3.4)]
    split(s, 6.5, 4.5, [branch, mz(branch, True)], color=c, to=to)
    s.guide([BALL, (6.0, 0.0)])
    pickups(s, s.first(), ends=[1, 2], strict=True)
    return s.file()


def s_zigzag(name, c='2A9D8F', to='FFFFFF'):
    """Across the table and back, corner to corner."""
    pts = [(6.5, 0.0), (5.3, 0.0), (4.3, 1.0), (2.6, 2.8), (1.8, 3.0), (1.2, 2.3), (-0.6, -1.8), (-1.3, -2.6),
           (-2.1, -2.4), (-4.3, 0.4), (-5.0, 1.0)]
    s = Stage(name)
    s.curve(pts, color=c, to=to)
    s.guide([BALL, pts[0]])
    pickups(s, s.first(), strict=True)
    return s.file()


def s_sweep(name, c='8E5BD9', to='FFD43B'):
    """One wide wave from side to side of the table."""
    pts = [(6.5, 0.0)] + wave(5.5, -7.0, 0.0, 2.6, 1.0, n=9)
    s = Stage(name)
    s.curve(pts, color=c, to=to)
    s.guide([BALL, pts[0]])
    pickups(s, s.first(), strict=True)
    return s.file()


def picture_pickups(s, origin_x, count):
    """A picture's crystals: on the ball's way to its front, and beyond the far end of its rows, where
    a row that falls to its end lands (rows a neighbour runs past are left out)."""
    for p in s.ball_way((origin_x, 0.0)):
        s.gem(p)
    rows = {}
    for x, z, _ in s.cells():
        rows.setdefault(round(z, 2), []).append(x)
    # The longest rows first: their ends are the ones a fall reaches most often.
    for z in sorted(rows, key=lambda r: (min(rows[r]), abs(r))):
        if len(s.gems) >= count:
            break
        # Closer than after a chain: a picture's rows lean on their neighbours as they go.
        s.gem((min(rows[z]) - PICTURE_GEM_BEYOND, z))


def s_picture(name, art, origin_x=6.0, gems=()):
    rows = pictures.ART[art]
    width = len(rows[0])
    s = Stage(name)
    s.picture(art, (origin_x, -0.55 * (width - 1) / 2))
    if gems:
        picture_pickups(s, origin_x, max(len(gems), 3) + 1)
    return s.file()


def s_field(name, rows=7, length=12, c='FFB703', to='E63946', gems=12):
    """A big field of parallel rows with a crystal where each row ends (bonus)."""
    s = Stage(name)
    for r in range(rows):
        z = (r - (rows - 1) / 2) * 1.0
        s.row((6.0, z), (6.0 - 0.5 * length, z), color=COLOURS[r % len(COLOURS)] if c is None else c, to=to)
    s.gem_color = 'FFD166'
    if gems:
        s.ends()
        for p in s.ball_way((6.0, 0.0)):
            s.gem(p)
    return s.file()


# ---- the catalogue ------------------------------------------------------------------------------

def levels():
    """(stages, bonus) per level, in play order. A bonus level comes every sixth level from the fourth."""
    C = COLOURS
    L = []

    def level(*stages, bonus=False):
        L.append((list(stages), bonus))

    # 1-3: one straight throw wins; guide paths show where to throw; the chain runs across the view.
    # 4: the first bonus level.
    level(s_ring('l01_ring_a'))
    level(s_snake('l02_snake_a'), s_fork('l02_fork_a', c=C[1]))
    level(s_sweep('l03_sweep_a'), s_zigzag('l03_zigzag_a', c=C[2]))
    # A single picture: the first bonus level is short, like the first levels.
    level(s_picture('l04_heart_pic', 'heart', gems=[(6.6, -1.4), (6.6, 1.4), (3.5, 0.0), (2.0, -1.6),
                                                     (2.0, 1.6)]), bonus=True)
    # 5-9: curves, spirals and the first splits; crystals and keys along the chains.
    level(s_row('l05_row_left', 12, z=0.6, c=C[4], guide=True), s_wave('l05_wave_a', amp=1.0, c=C[5], gems=3),
          s_curve('bend', [(6.0, -0.02), (5.51, 0.12), (3.59, 0.67), (1.61, 0.88), (-0.34, 0.46),
                           (-1.78, 0.05)], c='845EF7'))
    level('curve.json', s_curve('l06_bend_a', [(6.0, 0.0), (3.0, 0.2), (0.0, 1.2), (-4.0, 1.6)], c=C[3], gems=3),
          s_curve('l06_arc_a', arc((6.0, -3.5), 3.5, math.pi / 2, math.pi * 0.95),
                                c=C[6], gems=3),
          s_wave('l06_wave_b', amp=1.6, waves=1.5, c=C[7], to='FFFFFF', gems=4))
    level(s_split('l07_split_y', c=C[0], gems=2), s_wave('l07_wave_c', amp=2.0, c=C[8], gems=3, m=True),
          s_curve('l07_hook_a', [(6.0, 0.0), (2.0, 0.0), (-2.0, -0.5), (-4.0, -2.0), (-2.5, -3.2),
                                 (1.0, -3.2)], c=C[9], gems=3))
    level(s_spiral('l08_spiral_a', c=C[1], gems=4), s_row('l08_row_long', 24, c=C[2], to='FFFFFF', gems=4),
          s_diamond('l08_diamond_a', c=C[3]))
    level(s_heart('l09_heart_a'), s_split('l09_split_wide', shape='wide', c=C[4], gems=4, key=True),
          s_wave('l09_wave_d', amp=1.2, waves=2.0, c=C[5], to='FFFFFF', gems=4))
    level(s_picture('l10_cat_pic', 'cat', gems=[(6.6, -2.0), (6.6, 2.0), (3.0, 0.0)]),
          s_picture('l10_fish_pic', 'fish', gems=[(6.6, 0.0), (4.5, -2.8), (4.5, 2.8), (2.0, 0.0)]),
          s_field('l10_field_b', rows=6, length=14, c=None, to=None, gems=15),
          s_picture('l10_star_pic', 'star', gems=[(6.6, 0.0), (4.0, -2.4), (4.0, 2.4), (1.5, 0.0)]), bonus=True)
    # 11-15: bombs, walls to go round, two chains for two balls.
    level(s_bomb('l11_bomb_a', c=C[10], c2=C[9], gems=3), s_curve(
        'l11_s_a', [(6.0, 0.0), (3.0, -1.5), (0.0, 0.0), (-3.0, 1.5), (-6.0, 0.0)], c=C[6], gems=4),
          s_spiral('l11_spiral_b', m=True, c=C[7], to='FFFFFF'), s_curve('wave', [(6.0, 0.0), (5.52, -0.15), (3.63, -0.79), (1.78, -0.21), (0.07, 0.79), (-1.87, 0.41),
                          (-2.8, 0.06)], c='20C997'))
    level(s_long('l12_long_a', c=C[0], key=True, kind='CameraMover'),
          s_angled('l12_slant_b', 1.0, -2.5, length=9.0, c=C[8], gems=3), s_split('l12_split_hook', c=C[11]))
    level(s_wall_around('l13_wall_a', gems=2), s_bomb('l13_bomb_b', m=True, c=C[3], c2=C[1], second='wave'),
          s_twin('l13_twin_a', gems=2))
    level(s_diamond('l14_diamond_b', width=2.6, length=10.0, c=C[5], gems=3, key=True),
          s_wall_around('l14_wall_b', m=True, c=C[6], gems=3, length=14),
          s_spiral('l14_spiral_c', c=C[7], gems=5, turns=1.5), s_curve('hook', [(6.0, 0.0), (5.5, -0.01), (3.5, -0.07), (1.5, -0.06), (-0.43, 0.43),
                          (-1.77, 1.1)], c='228BE6'))
    level(s_moving('l15_moving_a', gems=3), s_split('l15_split_y2', m=True, c=C[8], to='FFFFFF', gems=4),
          s_twin('l15_twin_b', c=C[9], c2=C[10], mode='curves', gems=3))
    level(s_picture('l16_tree_pic', 'tree', gems=[(6.6, -1.5), (6.6, 1.5), (2.5, -2.0), (2.5, 2.0)]),
          s_picture('l16_smile_pic', 'smile', gems=[(6.6, 0.0), (3.0, -2.8), (3.0, 2.8)]),
          s_field('l16_field_c', rows=8, length=12, c='3DA35D', to='FFFFFF', gems=14),
          s_picture('l16_k_pic', 'letter_k', gems=[(6.6, 0.0), (3.0, 0.0)]), bonus=True)
    # 17-21: the mechanics combined; precise angles and bank shots.
    level(s_bank('l17_bank_a', gems=2), s_long('l17_long_b', c=C[11], m=True),
          s_bomb('l17_bomb_c', c=C[0], c2=C[2], gems=4, second='wave'))
    level(s_slalom('l18_slalom_a'), s_heart('l18_heart_b', c='D62F7F'),
          s_moving('l18_moving_b', c=C[1], length=18, gems=4), s_wall_around('l18_wall_c', c=C[3]))
    level(s_angled('l19_slant_c', -2.0, 2.0, length=9.0, c=C[4], gems=4), s_bomb('l19_bomb_d', m=True,
                                                                               c=C[5], c2=C[6], gems=3),
          s_split('l19_split_wide2', shape='wide', m=True, c=C[7], gems=4))
    level(s_bank('l20_bank_b', m=True, c=C[8], gems=2), s_diamond('l20_diamond_c', width=2.2, c=C[9],
                                                                 to='FFFFFF', gems=3, tail=4.0),
          s_long('l20_long_c', c=C[10], to=None, key=True))
    level(s_moving('l21_moving_c', c=C[11], gems=2, z=0.8), s_spiral('l21_spiral_d', m=True, c=C[0], gems=5,
                                                                      turns=1.5),
          s_twin('l21_twin_c', c=C[1], c2=C[2]), s_slalom('l21_slalom_b', c=C[3], m=True))
    level(s_picture('l22_rainbow_pic', 'rainbow', gems=[(6.6, 0.0), (4.0, -3.0), (4.0, 3.0), (3.0, 0.0)]),
          s_field('l22_field_d', rows=7, length=16, c=None, to=None, gems=18),
          s_picture('l22_v_pic', 'letter_v', gems=[(6.6, 0.0), (3.5, -1.0), (3.5, 1.0)]), bonus=True)
    # 23-27: longer levels of four and five stages.
    level(s_wall_around('l23_wall_d', m=True, c=C[4], gems=3, length=16), s_heart('l23_heart_c', c=C[5]),
          s_bomb('l23_bomb_e', c=C[6], c2=C[7], second='wave', gems=5))
    level(s_split('l24_split_hook2', m=True, c=C[8], key=True), s_wave('l24_wave_e', amp=2.2, waves=1.5,
                                                                    c=C[9], to='FFFFFF', gems=5),
          s_bank('l24_bank_c', c=C[10]), s_diamond('l24_diamond_d', width=1.6, length=10.5, c=C[11], gems=3))
    level(s_row('l25_row_far', 30, z=-0.5, c=C[0], to='FFFFFF', gems=5), s_bomb('l25_bomb_f', c=C[1], c2=C[2]),
          s_moving('l25_moving_d', m=True, c=C[3], z=-1.0, gems=3), s_long('l25_long_d', c=C[4], m=True,
                                                                        key=True))
    level(s_spiral('l26_spiral_e', c=C[5], to='FFFFFF', gems=4), s_split('l26_split_y3', c=C[6], gems=4),
          s_wall_around('l26_wall_e', c=C[7], gems=2), s_heart('l26_heart_d', c=C[8]))
    level(s_twin('l27_twin_d', c=C[9], c2=C[10], mode='curves', gems=3), s_bank('l27_bank_d', m=True, c=C[11],
                                                                                 gems=2),
          s_slalom('l27_slalom_c', c=C[0]), s_diamond('l27_diamond_e', width=3.0, length=9.0, c=C[1], key=True),
          s_wave('l27_wave_f', amp=1.8, waves=2.0, c=C[2], gems=5, m=True))
    level(s_picture('l28_rocket_pic', 'rocket', gems=[(6.6, -1.8), (6.6, 1.8), (3.0, 0.0), (1.0, 0.0)]),
          s_field('l28_field_e', rows=8, length=14, c='219EBC', to='FFFFFF', gems=20),
          s_picture('l28_cat_pic', 'cat', origin_x=5.0, gems=[(6.6, 0.0), (2.0, -2.5), (2.0, 2.5)]),
          s_picture('l28_heart_pic', 'heart', origin_x=5.0, gems=[(6.6, 0.0), (2.5, 0.0)]), bonus=True)
    # 28-33: hard stages first in the level.
    level(s_bomb('l29_bomb_g', m=True, c=C[3], c2=C[4], second='wave', gems=4),
          s_angled('l29_slant_d', 2.5, -1.0, length=10.0, c=C[5], gems=4),
          s_moving('l29_moving_e', c=C[6], z=0.5, length=20, gems=4), s_long('l29_long_e', c=C[7], to='FFFFFF', kind='CameraMover'))
    level(s_split('l30_split_wide3', shape='wide', c=C[8], to='FFFFFF', gems=4, key=True),
          s_spiral('l30_spiral_f', m=True, c=C[9], gems=5, turns=1.5), s_bank('l30_bank_e', c=C[10], gems=2),
          s_wall_around('l30_wall_f', m=True, c=C[11], length=12))
    level(s_bank('l31_bank_f', hard='narrow', m=True, c=C[0], gems=3), s_diamond('l31_diamond_f', width=2.4, length=10.5,
                                                                 c=C[1], to='FFFFFF', gems=3),
          s_twin('l31_twin_e', c=C[2], c2=C[3], gems=3), s_bomb('l31_bomb_h', c=C[4], c2=C[5], gems=3))
    level(s_moving('l32_moving_f', m=True, c=C[6], z=-0.6, length=16, gems=4), s_heart('l32_heart_e', c=C[7]),
          s_long('l32_long_f', c=C[8], to='FFFFFF', key=True), s_slalom('l32_slalom_d', m=True, c=C[9]))
    level(s_wall_around('l33_wall_g', c=C[10], gems=3, length=16), s_split('l33_split_hook3', c=C[11],
                                                                         gems=3),
          s_spiral('l33_spiral_g', c=C[0], gems=6, turns=1.5), s_angled('l33_slant_e', -2.5, 1.5, c=C[1],
                                                                         length=10.0, gems=3))
    level(s_picture('l34_fish_pic', 'fish', gems=[(6.6, 0.0), (4.0, -3.0), (4.0, 3.0)]),
          s_field('l34_field_f', rows=8, length=16, c=None, to=None, gems=21),
          s_picture('l34_tree_pic', 'tree', gems=[(6.6, 0.0), (2.0, -2.5), (2.0, 2.5)]),
          s_picture('l34_star_pic', 'star', origin_x=5.0, gems=[(6.6, 0.0), (2.0, 0.0)]), bonus=True)
    # 35-42: the finale: every trick, five-stage levels.
    level(s_bomb('l35_bomb_i', m=True, c=C[2], c2=C[3], second='wave', gems=5),
          s_bank('l35_bank_g', hard='steep', c=C[4], gems=3), s_diamond('l35_diamond_g', width=2.0, length=10.0, c=C[5],
                                                         key=True),
          s_wave('l35_wave_g', amp=2.4, waves=1.5, c=C[6], to='FFFFFF', gems=6),
          s_moving('l35_moving_g', c=C[7], length=14, gems=3))
    level(s_twin('l36_twin_f', c=C[8], c2=C[9], mode='curves', gems=3), s_split('l36_split_wide4',
                                                                                  shape='wide', m=True,
                                                                                  c=C[10], gems=4),
          s_long('l36_long_g', c=C[11], m=True, gems=6), s_wall_around('l36_wall_h', m=True, c=C[0], gems=2))
    level(s_bank('l37_bank_h', hard='narrow', c=C[1], gems=3), s_bomb('l37_bomb_j', c=C[2], c2=C[3], second='wave', gems=4),
          s_spiral('l37_spiral_h', m=True, c=C[4], to='FFFFFF', gems=5, turns=1.5),
          s_moving('l37_moving_h', c=C[5], z=0.7, length=18, gems=4))
    level(s_heart('l38_heart_f', c=C[6]), s_twin('l38_twin_g', c=C[7], c2=C[8], gems=3),
          s_diamond('l38_diamond_h', width=2.8, length=10.0, c=C[9], gems=3, tail=2.5, key=True),
          s_wall_around('l38_wall_i', c=C[10], gems=3, length=18), s_slalom('l38_slalom_e', c=C[11]))
    level(s_split('l39_split_y4', c=C[0], to='FFFFFF', gems=4), s_bank('l39_bank_i', hard='steep', m=True, c=C[1], gems=3),
          s_long('l39_long_h', c=C[2], key=True, gems=6, kind='CameraMover'), s_bomb('l39_bomb_k', m=True, c=C[3], c2=C[4], gems=4))
    level(s_picture('l40_rainbow_pic', 'rainbow', gems=[(6.6, 0.0), (3.0, -3.0), (3.0, 3.0)]),
          s_field('l40_field_g', rows=8, length=18, c=None, to=None, gems=24),
          s_picture('l40_rocket_pic', 'rocket', gems=[(6.6, 0.0), (2.0, 0.0)]),
          s_picture('l40_smile_pic', 'smile', origin_x=5.0, gems=[(6.6, 0.0), (2.0, -2.0), (2.0, 2.0)]),
          s_field('l40_field_h', rows=6, length=20, c='FFB703', to='FB8500', gems=20), bonus=True)

    level(s_moving('l41_moving_i', m=True, c=C[5], z=-0.8, length=20, gems=5),
          s_spiral('l41_spiral_i', c=C[6], gems=6, turns=1.5), s_twin('l41_twin_h', c=C[7], c2=C[8],
                                                                      mode='curves', gems=3),
          s_heart('l41_heart_g', c=C[9]), s_angled('l41_slant_f', 2.8, -2.8, length=10.0, c=C[10], gems=4))
    level(s_wall_around('l42_wall_j', m=True, c=C[11], gems=3, length=18), s_diamond('l42_diamond_i',
                                                                                     width=3.0, length=10.5,
                                                                                     c=C[0], to='FFFFFF',
                                                                                     gems=4),
          s_bomb('l42_bomb_l', c=C[1], c2=C[2], second='wave', gems=5), s_bank('l42_bank_j', hard='narrow', c=C[3], gems=3),
          s_long('l42_long_i', c=C[4], m=True, key=True, gems=6))
    return L


SCHEMES = ['Default', 'Sunset', 'Mint', 'Night']


def spare_stages():
    """Plain rows outside the catalogue, which the tests build levels of."""
    s_row('row10', 10, c='FF7766', to='FFD43B')
    s_row('row20', 20, c='4DABF7')


def main(argv):
    global TOOL, OUT
    if len(argv) < 2:
        print(__doc__)
        return 2
    TOOL = os.path.abspath(argv[1])
    OUT = os.path.abspath(argv[2]) if len(argv) > 2 else os.path.join(os.path.dirname(os.path.abspath(
        __file__)), '..', '..', 'assets', 'levels')
    spare_stages()
    records = []
    for i, (stages, bonus) in enumerate(levels()):
        records.append({
            'stages': stages,
            'isBrightScene': False,
            'stageSpacing': 25.0,
            'cameraMoveTime': 1.0,
            'scheme': SCHEMES[i % len(SCHEMES)],
            'isBonusLevel': bonus,
        })
    with open(os.path.join(OUT, 'catalogue.json'), 'w') as f:
        json.dump({'levels': records}, f, indent=2)
        f.write('\n')
    print('%d levels, %d stages' % (len(records), sum(len(r['stages']) for r in records)))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
