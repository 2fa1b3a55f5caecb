#!/usr/bin/env python3
"""Pixel art of the picture stages, written as small RGBA PNGs under assets/levels/pictures/.

Each picture is drawn upright, as the player sees it from behind the ball. Its bottom-left pixel is
where the chain starts: the picture generator's flood fill walks the region of that pixel's colour,
so every picture keeps its main colour connected to that corner (a ground line where the shape
needs one). Other colours are accents that fall only when knocked. Deterministic: same art, same bytes.
"""
import os
import struct
import sys
import zlib

PALETTE = {
    '.': (0, 0, 0, 0),
    'R': (230, 57, 70, 255),     # red
    'P': (255, 120, 170, 255),   # pink
    'Y': (255, 200, 40, 255),    # yellow
    'O': (255, 140, 30, 255),    # orange
    'G': (70, 190, 90, 255),     # green
    'B': (60, 120, 230, 255),    # blue
    'C': (80, 210, 230, 255),    # cyan
    'V': (150, 90, 220, 255),    # violet
    'W': (245, 245, 245, 255),   # white
    'K': (40, 40, 50, 255),      # near black
    'N': (150, 95, 55, 255),     # brown
}

ART = {
    'heart': [
        '.RR...RR.',
        'RRRR.RRRR',
        'RRRRRRRRR',
        'RRRRRRRRR',
        '.RRRRRRR.',
        '..RRRRR..',
        '...RRR...',
        '....R....',
        'RRRRRRRRR',
    ],
    'star': [
        '....Y....',
        '....Y....',
        '...YYY...',
        'YYYYYYYYY',
        '.YYYYYYY.',
        '..YYYYY..',
        '..YY.YY..',
        '.YY...YY.',
        'YYYYYYYYY',
    ],
    'letter_k': [
        'BB...BB',
        'BB..BB.',
        'BB.BB..',
        'BBBB...',
        'BB.BB..',
        'BB..BB.',
        'BB...BB',
        'BBBBBBB',
    ],
    'letter_v': [
        'GG...GG',
        'GG...GG',
        '.GG.GG.',
        '.GG.GG.',
        '..GGG..',
        '..GGG..',
        '...G...',
        'GGGGGGG',
    ],
    'cat': [
        'O.....O..',
        'OO...OO..',
        'OOOOOOO..',
        'OKOOOKO..',
        'OOOPOOO.O',
        '.OOOOO..O',
        '.OOOOOOOO',
        '.OOOOOOO.',
        'OOOOOOOOO',
    ],
    'fish': [
        '...CCCC.....',
        '..CCCCCC...C',
        '.CKCCCCCC.CC',
        'CCCCCCCCCCCC',
        '.CCCCCCCC.CC',
        '..CCCCCC...C',
        '...CCCC.....',
        'CCCCCCCCCCCC',
    ],
    'tree': [
        '....G....',
        '...GGG...',
        '..GGGGG..',
        '...GGG...',
        '..GGGGG..',
        '.GGGGGGG.',
        'GGGGGGGGG',
        '....N....',
        'GGGGGGGGG',
    ],
    'smile': [
        '..YYYYY..',
        '.YYYYYYY.',
        'YYKYYYKYY',
        'YYYYYYYYY',
        'YKYYYYYKY',
        'YYKKKKKYY',
        '.YYYYYYY.',
        '..YYYYY..',
        'YYYYYYYYY',
    ],
    'rainbow': [
        '..RRRRRRRR..',
        '.ROOOOOOOOR.',
        'ROYYYYYYYYOR',
        'ROYGGGGGGYOR',
        'ROYGBBBBGYOR',
        'ROYGB..BGYOR',
        'ROYGB..BGYOR',
        'ROYGB..BGYOR',
    ],
    'rocket': [
        '....W....',
        '...WWW...',
        '...WBW...',
        '...WWW...',
        '...WWW...',
        '..WWWWW..',
        '.WW.O.WW.',
        '....O....',
        'WWWWWWWWW',
    ],
}


def png_bytes(rows):
    """RGBA PNG of the art, one byte of filter 0 before each row."""
    height, width = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        if len(row) != width:
            raise ValueError('ragged art row: ' + row)
        raw.append(0)
        for ch in row:
            raw.extend(PALETTE[ch])

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) +
            chunk(b'IEND', b''))


def on_table(rows):
    """The art turned to lie on the table for `krevolt-levels picture` with a negative x spacing:
    picture column c is the art's row counted from the bottom (c = 0 nearest the ball), picture row r
    the art's column from the left, so pixel (0, 0) is the art's bottom-left corner."""
    height = len(rows)
    return [''.join(rows[height - 1 - c][r] for c in range(height)) for r in range(len(rows[0]))]


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets',
                                                     'levels', 'pictures')
    os.makedirs(out, exist_ok=True)
    for name, rows in sorted(ART.items()):
        with open(os.path.join(out, name + '.png'), 'wb') as f:
            f.write(png_bytes(rows))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
