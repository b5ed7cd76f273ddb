#!/usr/bin/env python3
"""Draw Quorvel's pictures: the seven toolbar glyphs, the dialog buttons'
tick and cross, and the program icon.

Writes, relative to the repository root (or --out DIR):
  resources/glyphs/<Button>.bmp   8-bit palettised BMP, one per toolbar button
  resources/glyphs/BitBtnOK.bmp   the OK button's tick and the Cancel button's
  resources/glyphs/BitBtnCancel.bmp  cross: 36x18 8-bit BMPs, the picture and
                                  its greyed form side by side
  resources/icon/MAINICON.ico     32x32 4-bit icon with an AND mask
  resources/icon/MAINICON.bmp     the same picture as a 4-bit BMP
  resources/icon/quorvel-<N>.png  the icon for the desktop's menus at N = 32,
                                  48, 64 and 128 pixels (see DESKTOP_ICONS)
  resources/icon/application-<N>.png  the generic application of the file
                                  chooser's applications list, for one without
                                  an icon of its own: 16 and 32 pixels

A glyph's transparent colour is the colour of its bottom-left pixel: every
glyph has it in its margins and never draws the picture with it.
All pictures use only the sixteen VGA colours, but for the tick's fill, a
brighter green (EXTRA).

  --sheet FILE.png   also write a contact sheet (each picture at 1x and 4x,
                     raw and as drawn on a button face, plus a toolbar preview)

Uses only the Python standard library.
"""

import argparse
import struct
import sys
import zlib
from pathlib import Path

# The sixteen VGA colours in the order of the Windows default palette, each with
# the one-letter key the drawings below use.
VGA = [
    ('k', (0, 0, 0)),        # black
    ('m', (128, 0, 0)),      # maroon
    ('g', (0, 128, 0)),      # green
    ('o', (128, 128, 0)),    # olive
    ('n', (0, 0, 128)),      # navy
    ('p', (128, 0, 128)),    # purple
    ('t', (0, 128, 128)),    # teal
    ('s', (192, 192, 192)),  # silver
    ('d', (128, 128, 128)),  # grey ("dark")
    ('r', (255, 0, 0)),      # red
    ('l', (0, 255, 0)),      # lime
    ('y', (255, 255, 0)),    # yellow
    ('b', (0, 0, 255)),      # blue
    ('f', (255, 0, 255)),    # fuchsia
    ('a', (0, 255, 255)),    # aqua
    ('w', (255, 255, 255)),  # white
]
# Colours beyond the sixteen, in the 8-bit palettes only (after the sixteen):
# the tick of the OK button is filled with a brighter green than VGA has.
EXTRA = [
    ('G', (0, 224, 0)),      # the tick's green
]
INDEX = {key: i for i, (key, _) in enumerate(VGA + EXTRA)}
RGB = {key: rgb for key, rgb in VGA + EXTRA}


class Canvas:
    """A grid of colour keys with the few drawing operations the pictures need."""

    def __init__(self, width, height, background):
        self.width = width
        self.height = height
        self.background = background
        self.px = [[background] * width for _ in range(height)]

    def inside(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def get(self, x, y):
        return self.px[y][x]

    def set(self, x, y, colour):
        if self.inside(x, y):
            self.px[y][x] = colour

    def fill(self, x0, y0, x1, y1, colour):
        """Fill the rectangle with corners (x0, y0) and (x1, y1), both included."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, colour)

    def hline(self, x0, x1, y, colour):
        self.fill(x0, y, x1, y, colour)

    def vline(self, x, y0, y1, colour):
        self.fill(x, y0, x, y1, colour)

    def bevel(self, x0, y0, x1, y1, light, dark):
        """A one-pixel bevel: light along the top and left, dark along the bottom and right."""
        self.hline(x0, x1, y0, light)
        self.vline(x0, y0, y1, light)
        self.hline(x0, x1, y1, dark)
        self.vline(x1, y0 + 1, y1, dark)

    def paint(self, x, y, art):
        """Copy ASCII art of colour keys, one character per pixel; '.' leaves the pixel alone."""
        for dy, row in enumerate(art):
            for dx, ch in enumerate(row):
                if ch != '.':
                    self.set(x + dx, y + dy, ch)

    def stamp(self, mask, colour):
        for (x, y) in mask:
            self.set(x, y, colour)

    def blit(self, other, x, y):
        for oy in range(other.height):
            for ox in range(other.width):
                self.set(x + ox, y + oy, other.px[oy][ox])


# --- masks: sets of (x, y) ------------------------------------------------

def art_mask(art, x=0, y=0, ink='#'):
    return {(x + dx, y + dy) for dy, row in enumerate(art)
            for dx, ch in enumerate(row) if ch in ink}


def ring(mask, diagonal=True):
    """The pixels just outside a mask: its one-pixel outline."""
    steps = [(-1, 0), (1, 0), (0, -1), (0, 1)]
    if diagonal:
        steps += [(-1, -1), (1, -1), (-1, 1), (1, 1)]
    return {(x + dx, y + dy) for (x, y) in mask for dx, dy in steps} - mask


def edge(mask, dx, dy):
    """The pixels of a mask whose neighbour at (dx, dy) lies outside it."""
    return {(x, y) for (x, y) in mask if (x + dx, y + dy) not in mask}


def shifted(mask, dx, dy):
    return {(x + dx, y + dy) for (x, y) in mask}


def ellipse(cx, cy, rx, ry):
    """A filled ellipse around the centre (cx, cy); half-pixel centres are fine."""
    result = set()
    for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
        for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
            if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0:
                result.add((x, y))
    return result


def rect(x0, y0, x1, y1):
    return {(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)}


# --- the letters ----------------------------------------------------------

# Bold capitals, 13 pixels high with 3-pixel stems: the FTP and TCP lettering.
BIG = {
    'F': ["########",
          "########",
          "###.....",
          "###.....",
          "###.....",
          "#######.",
          "#######.",
          "###.....",
          "###.....",
          "###.....",
          "###.....",
          "###.....",
          "###....."],
    'T': ["#########",
          "#########",
          "...###...",
          "...###...",
          "...###...",
          "...###...",
          "...###...",
          "...###...",
          "...###...",
          "...###...",
          "...###...",
          "...###...",
          "...###..."],
    'P': ["#######.",
          "########",
          "###..###",
          "###..###",
          "###..###",
          "########",
          "#######.",
          "###.....",
          "###.....",
          "###.....",
          "###.....",
          "###.....",
          "###....."],
    'C': [".######.",
          "########",
          "###..###",
          "###.....",
          "###.....",
          "###.....",
          "###.....",
          "###.....",
          "###.....",
          "###.....",
          "###..###",
          "########",
          ".######."],
}

# A small bold face, cap height 7 and x-height 5, for the word "News".
SMALL = {
    'N': ["##...##",
          "###..##",
          "####.##",
          "##.####",
          "##..###",
          "##...##",
          "##...##"],
    'e': ["......",
          "......",
          ".####.",
          "##..##",
          "######",
          "##....",
          ".#####"],
    'w': [".......",
          ".......",
          "##...##",
          "##.#.##",
          "#######",
          "#######",
          ".##.##."],
    's': [".....",
          ".....",
          ".####",
          "##...",
          ".###.",
          "...##",
          "####."],
}


def text_mask(font, text, x, y, spacing=1):
    mask = set()
    for ch in text:
        art = font[ch]
        mask |= art_mask(art, x, y)
        x += len(art[0]) + spacing
    return mask


def text_width(font, text, spacing=1):
    return sum(len(font[ch][0]) for ch in text) + spacing * (len(text) - 1)


# --- drawing helpers ------------------------------------------------------

def solid(c, mask, face, outline='k', light=None, shade=None):
    """A shape with a black outline, its top and left edges in light and its
    bottom and right edges in shade, when given."""
    if outline:
        c.stamp(ring(mask, diagonal=False), outline)
    c.stamp(mask, face)
    if shade:
        c.stamp(edge(mask, 0, 1) | edge(mask, 1, 0), shade)
    if light:
        c.stamp((edge(mask, 0, -1) | edge(mask, -1, 0))
                - edge(mask, 0, 1) - edge(mask, 1, 0), light)


def lettering(c, mask, face, shade, depth=2):
    """Bold raised letters: a black shadow falling down and to the right,
    a black outline, and the lower-right edges in shade."""
    shadow = set()
    for d in range(1, depth + 1):
        shadow |= shifted(mask, d, d)
    c.stamp(shadow, 'k')
    c.stamp(ring(mask, diagonal=False), 'k')
    c.stamp(mask, face)
    c.stamp(edge(mask, 0, 1) | edge(mask, 1, 0), shade)


# --- the glyphs -----------------------------------------------------------

def netscape():
    """Browser: a large letter N on a dark-blue field."""
    c = Canvas(32, 32, 'd')
    c.fill(1, 1, 30, 30, 'k')
    c.fill(2, 2, 29, 29, 'n')
    c.hline(2, 28, 2, 'b')
    c.vline(2, 2, 28, 'b')
    # A bold N: three-pixel stems, a five-pixel diagonal, slab serifs.
    top, bottom = 6, 25
    left, right = 8, 21              # first column of each stem
    n = rect(left, top, left + 2, bottom) | rect(right, top, right + 2, bottom)
    span = bottom - top
    for row in range(span + 1):
        x = left + round(row * (right - left) / span)
        n |= rect(x, top + row, x + 4, top + row)
    n = {(x, y) for (x, y) in n if x <= right + 2}
    n |= rect(left - 2, top, left + 4, top + 1)              # top-left serif
    n |= rect(right - 2, top, right + 4, top + 1)            # top-right serif
    n |= rect(left - 2, bottom - 1, left + 4, bottom)        # bottom-left serif
    c.stamp(shifted(n, 1, 1) | shifted(n, 2, 2), 'k')
    c.stamp(n, 'w')
    c.stamp(edge(n, 1, 0) | edge(n, 0, 1), 's')
    return c


def mail_card():
    c = Canvas(32, 32, 's')
    # Shadow, then the card with its outline.
    c.fill(3, 8, 31, 28, 'd')
    c.fill(1, 6, 29, 26, 'k')
    c.fill(2, 7, 28, 25, 'w')
    # Message lines on the left and the divider.
    for y, length in ((10, 11), (13, 11), (16, 11), (19, 9), (22, 7)):
        c.hline(4, 4 + length - 1, y, 'g')
    c.vline(16, 9, 23, 'g')
    # The stamp, with a perforated white edge.
    c.fill(21, 8, 27, 15, 'r')
    for x in range(21, 28, 2):
        c.set(x, 8, 'w')
        c.set(x, 15, 'w')
    for y in range(8, 16, 2):
        c.set(21, y, 'w')
        c.set(27, y, 'w')
    c.fill(23, 10, 25, 13, 'y')
    # The address.
    for y, x1 in ((18, 26), (21, 26), (24, 23)):
        c.fill(18, y - 1, x1, y, 'b')
    return c


def greyed(card):
    """The disabled image: the same picture in greys, keeping the transparent silver."""
    tone = {}
    for key, (r, g, b) in VGA:
        lum = 0.299 * r + 0.587 * g + 0.114 * b
        tone[key] = 'k' if lum < 60 else 'd' if lum < 170 else 'w'
    tone[card.background] = card.background
    out = Canvas(card.width, card.height, card.background)
    for y in range(card.height):
        for x in range(card.width):
            out.set(x, y, tone[card.get(x, y)])
    return out


def mail():
    """Mail: a white card with green lines, a red stamp and blue address bars;
    the second image is the disabled one, in greys."""
    card = mail_card()
    c = Canvas(64, 32, 's')
    c.blit(card, 0, 0)
    c.blit(greyed(card), 32, 0)
    return c


def news():
    """News: the word News over a large white X."""
    c = Canvas(32, 32, 'n')
    x = set()
    for y in range(1, 31):
        for t in range(-3, 4):
            x.add((y + t, y))
            x.add((31 - y + t, y))
    x = {(px, py) for (px, py) in x if 1 <= px <= 30}
    solid(c, x, 'w', shade='s')
    w = text_width(SMALL, 'News')
    word = text_mask(SMALL, 'News', (32 - w) // 2, 12)
    c.stamp(ring(word), 'k')
    c.stamp(word, 'r')
    return c


def ftp():
    """FTP: red letters FTP."""
    c = Canvas(32, 32, 's')
    w = text_width(BIG, 'FTP')
    lettering(c, text_mask(BIG, 'FTP', (32 - w) // 2, 9), 'r', 'm')
    return c


def telnet():
    """Telnet: a computer monitor."""
    c = Canvas(32, 32, 'm')
    # Base and neck.
    c.fill(8, 25, 23, 29, 'k')
    c.fill(9, 26, 22, 28, 's')
    c.hline(9, 22, 26, 'w')
    c.hline(9, 22, 28, 'd')
    c.fill(12, 23, 19, 25, 'k')
    c.fill(13, 23, 18, 24, 'd')
    # Casing.
    c.fill(2, 1, 29, 23, 'k')
    c.fill(3, 2, 28, 22, 's')
    c.bevel(3, 2, 28, 22, 'w', 'd')
    # Sunken screen with a few lines of a terminal session.
    c.bevel(5, 4, 26, 18, 'd', 'w')
    c.fill(6, 5, 25, 17, 'k')
    c.hline(8, 9, 7, 'l')
    c.hline(11, 18, 7, 'l')
    c.hline(8, 15, 9, 'l')
    c.hline(8, 20, 11, 'l')
    c.hline(8, 8, 14, 'l')
    c.fill(10, 13, 11, 14, 'l')
    # Power light.
    c.set(25, 20, 'l')
    c.hline(20, 23, 20, 'd')
    return c


GOPHER_EYE = [".kkk.",
              "kwwwk",
              "kwwkk",
              "kwwkk",
              ".kkk."]

# A wide grin: the corners curl up, two big front teeth, a red tongue.
GOPHER_GRIN = ["kk.............kk",
               ".kkkkkkkkkkkkkkk.",
               ".kmmmkwwkwwkmmmk.",
               ".kmmmkwwkwwkmmmk.",
               "..kmmkwwkwwkmmk..",
               "...kmkkkkkkkmk...",
               "....krrrrrrrk....",
               ".....kkkkkkk....."]


def gopher():
    """Gopher: a grinning face under a green cap."""
    c = Canvas(32, 32, 'd')
    face = ellipse(15.5, 19.5, 12.5, 10.5)
    solid(c, face, 'y', shade='o')
    c.paint(9, 14, GOPHER_EYE)
    c.paint(18, 14, GOPHER_EYE)
    c.set(15, 19, 'k')
    c.set(16, 19, 'k')
    c.paint(7, 21, GOPHER_GRIN)
    # A cap with its peak turned to the right.
    crown = {(x, y) for (x, y) in ellipse(14.5, 11.0, 10.5, 9.0) if y <= 11}
    peak = rect(18, 9, 29, 11) - {(29, 9)}
    solid(c, peak, 'g', light='l')
    solid(c, crown, 'g', light='l')
    c.vline(14, 3, 11, 'k')
    c.fill(13, 1, 15, 1, 'g')
    c.stamp(ring(rect(13, 1, 15, 1), diagonal=False) - crown, 'k')
    return c


def tcpman():
    """Winsock: a yellow trumpet above blue letters TCP."""
    c = Canvas(32, 32, 's')
    # Back to front, each part outlined on its own so the parts stay apart.
    solid(c, rect(6, 11, 19, 12) | rect(6, 8, 7, 12), 'y', shade='o')    # tuning slide
    bell = set()
    for x in range(21, 31):
        h = round(((x - 20) / 10) ** 2.2 * 6)
        bell |= rect(x, 7 - h, x, 8 + h)
    solid(c, rect(3, 7, 22, 8) | bell, 'y', light='w', shade='o')        # lead pipe and bell
    solid(c, rect(1, 6, 2, 9), 'y', shade='o')                           # mouthpiece
    for vx in (9, 13, 17):                                               # valves
        c.vline(vx + 1, 3, 4, 'k')
        solid(c, rect(vx, 2, vx + 2, 2), 'y')
        solid(c, rect(vx, 5, vx + 2, 12), 'y', shade='o')
    w = text_width(BIG, 'TCP')
    lettering(c, text_mask(BIG, 'TCP', (32 - w) // 2 - 1, 17), 'b', 'n', depth=1)
    return c


# Land on the globe, over the globe's bounding box (28 x 28 from 2, 2).
LAND = ["............................",
        "............................",
        "..........##................",
        "......######.....###........",
        ".....########...#####.......",
        "....##########..######......",
        "....###########..#####......",
        "...#############..###.......",
        "...###########.....#........",
        "....#########...............",
        ".....#######................",
        "......######........####....",
        ".......#####......########..",
        "........####.....##########.",
        ".........###.....##########.",
        ".........####.....########..",
        "..........####.....######...",
        "..........#####.....####....",
        "...........####......##.....",
        "............###.............",
        "............##..............",
        "............................"]

BOLT = ["..........######",
        ".........######.",
        "........######..",
        ".......######...",
        "......######....",
        ".....######.....",
        "....###########.",
        "...###########..",
        "..###########...",
        "......#####.....",
        ".....#####......",
        "....#####.......",
        "....####........",
        "...####.........",
        "..###...........",
        "..##............",
        ".##.............",
        "##.............."]


def main_icon():
    """The program: a globe struck by a lightning bolt."""
    c = Canvas(32, 32, None)
    globe = ellipse(15.5, 15.5, 13.5, 13.5)
    solid(c, globe, 'b')
    c.stamp(art_mask(LAND, 2, 2) & globe, 'g')
    c.stamp(edge(globe, 0, 1) | edge(globe, 1, 0), 'n')
    bolt = art_mask(BOLT, 11, 7)
    solid(c, bolt, 'y', shade='o')
    return c


# The generic application, as the classic desktop drew a program without an
# icon of its own: a small window with a navy caption and its system-menu box.
APPLICATION = ["................",
               "................",
               "kkkkkkkkkkkkkkk.",
               "kswnnnnnnnnnnnkd",
               "kssnnnnnnnnnnnkd",
               "kkkkkkkkkkkkkkkd",
               "kwwwwwwwwwwwwwkd",
               "kwwwwwwwwwwwwwkd",
               "kwwwwwwwwwwwwwkd",
               "kwwwwwwwwwwwwwkd",
               "kwwwwwwwwwwwwwkd",
               "kwwwwwwwwwwwwwkd",
               "kwwwwwwwwwwwwwkd",
               "kkkkkkkkkkkkkkkd",
               ".dddddddddddddd.",
               "................"]


def application_icon():
    """A program without an icon of its own: a window, with a shadow."""
    c = Canvas(16, 16, None)
    c.paint(0, 0, APPLICATION)
    return c


# The generic application's sizes: (size, whole enlargement).
APPLICATION_ICONS = [(16, 1), (32, 2)]


# The BMP copy of the icon has no mask: its transparent parts are silver, the
# usual button-face colour, which the picture itself never uses. As with the
# glyphs, the bottom-left pixel gives that colour.
ICON_BMP_BACKGROUND = 's'

GLYPHS = [
    ('NetscapeB', netscape, 'd'),
    ('MailB', mail, 's'),
    ('NewsXPressB', news, 'n'),
    ('FTPB', ftp, 's'),
    ('TelnetB', telnet, 'm'),
    ('GopherB', gopher, 'd'),
    ('TCPManB', tcpman, 's'),
]


# --- the dialog buttons' glyphs -------------------------------------------

# One character a pixel: '#' the outline, '+' the fill, '.' the background.
TICK = ["..................",
        "..................",
        "..................",
        "..............##..",
        ".............#++#.",
        "............#+++#.",
        "...........#+++#..",
        "..........#+++#...",
        "..##.....#+++#....",
        ".#++#...#+++#.....",
        ".#+++#.#+++#......",
        "..#+++#+++#.......",
        "...#+++++#........",
        "....#+++#.........",
        ".....#+#..........",
        "......#...........",
        "..................",
        ".................."]

CROSS = ["..................",
         "..................",
         "..................",
         "...###......###...",
         "...#++#....#++#...",
         "....#++#..#++#....",
         ".....#++##++#.....",
         "......#++++#......",
         ".......#++#.......",
         ".......#++#.......",
         "......#++++#......",
         ".....#++##++#.....",
         "....#++#..#++#....",
         "...#++#....#++#...",
         "...###......###...",
         "..................",
         "..................",
         ".................."]


def button_glyph(art, outline, fill):
    """An 18x18 picture and, right of it, its greyed form on an olive
    background: the greyed form is the outline in grey with a white
    highlight one pixel below and to the right of it, the fill left out."""
    size = len(art)
    c = Canvas(2 * size, size, 'o')
    outlined = art_mask(art, ink='#')
    c.stamp(outlined, outline)
    c.stamp(art_mask(art, ink='+'), fill)
    c.stamp(shifted(outlined, size + 1, 1) & rect(size, 0, 2 * size - 1, size - 1), 'w')
    c.stamp(shifted(outlined, size, 0), 'd')
    return c


def tick():
    """OK: a green tick."""
    return button_glyph(TICK, 'g', 'G')


def cross():
    """Cancel: a red cross."""
    return button_glyph(CROSS, 'm', 'r')


BUTTON_GLYPHS = [
    ('BitBtnOK', tick, 'o'),
    ('BitBtnCancel', cross, 'o'),
]


# The desktop's copies of the icon: (size, whole enlargement). Pixel art only
# stays sharp when every pixel becomes a whole square of pixels, so 64 and 128
# are the icon at two and four times. 48 is not a whole multiple of 32: it is
# the icon at its own size, centred with an 8-pixel transparent margin, rather
# than a blurred or unevenly stretched 1.5 times.
DESKTOP_ICONS = [(32, 1), (48, 1), (64, 2), (128, 4)]


# --- file formats ---------------------------------------------------------

PNG_SIGNATURE = b'\x89PNG\r\n\x1a\n'


def png_chunk(kind, data):
    return (struct.pack('>I', len(data)) + kind + data
            + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff))


def bmp_bytes(canvas, bits):
    """A bottom-up BMP with a BITMAPINFOHEADER and the VGA palette.

    bits 8 writes a 256-entry palette: the sixteen VGA colours, then the EXTRA
    ones; bits 4 writes the sixteen alone."""
    entries = 256 if bits == 8 else 16
    colours = VGA + EXTRA if bits == 8 else VGA
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for _, (r, g, b) in colours)
    palette += b'\0' * 4 * (entries - len(colours))
    pixels = pixel_rows(canvas, bits)
    info = struct.pack('<IiiHHIIiiII', 40, canvas.width, canvas.height, 1, bits, 0,
                       len(pixels), 2835, 2835, entries, 0)
    offset = 14 + len(info) + len(palette)
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    return header + info + palette + pixels


def pixel_rows(canvas, bits, key=lambda k: INDEX[k]):
    """The canvas's rows bottom-up, each padded to four bytes."""
    out = bytearray()
    stride = (canvas.width * bits + 31) // 32 * 4
    for y in reversed(range(canvas.height)):
        row = [key(canvas.get(x, y)) for x in range(canvas.width)]
        if bits == 8:
            packed = bytes(row)
        elif bits == 4:
            row += [0] * (len(row) % 2)
            packed = bytes((row[i] << 4) | row[i + 1] for i in range(0, len(row), 2))
        else:  # 1 bit, most significant bit first
            row += [0] * (-len(row) % 8)
            packed = bytes(sum(bit << (7 - i) for i, bit in enumerate(row[j:j + 8]))
                           for j in range(0, len(row), 8))
        out += packed + b'\0' * (stride - len(packed))
    return bytes(out)


def ico_bytes(canvas):
    """A one-image ICO: a 4-bit colour image and an AND mask where the canvas is None."""
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for _, (r, g, b) in VGA)
    xor = pixel_rows(canvas, 4, key=lambda k: 0 if k is None else INDEX[k])
    mask = pixel_rows(canvas, 1, key=lambda k: 1 if k is None else 0)
    info = struct.pack('<IiiHHIIiiII', 40, canvas.width, 2 * canvas.height, 1, 4, 0,
                       len(xor) + len(mask), 0, 0, 0, 0)
    image = info + palette + xor + mask
    directory = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', canvas.width, canvas.height, 16, 0, 1, 4,
                        len(image), 6 + 16)
    return directory + entry + image


def indexed_png_bytes(canvas, scale, size):
    """A palettised PNG of size x size pixels: the canvas enlarged by a whole
    `scale`, pixel by pixel, and centred; the rest, and the canvas's None
    pixels, fully transparent. Palette entry 16 is the transparent one."""
    offset = (size - canvas.width * scale) // 2
    transparent = len(VGA)
    rows = []
    for y in range(size):
        cy = (y - offset) // scale
        row = bytearray([transparent] * size)
        if 0 <= y - offset < canvas.height * scale:
            for x in range(offset, offset + canvas.width * scale):
                k = canvas.get((x - offset) // scale, cy)
                row[x] = transparent if k is None else INDEX[k]
        rows.append(b'\0' + bytes(row))
    palette = b''.join(bytes(rgb) for _, rgb in VGA) + b'\0\0\0'
    alpha = b'\xff' * len(VGA) + b'\0'
    return (PNG_SIGNATURE
            + png_chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 3, 0, 0, 0))
            + png_chunk(b'PLTE', palette)
            + png_chunk(b'tRNS', alpha)
            + png_chunk(b'IDAT', zlib.compress(b''.join(rows), 9))
            + png_chunk(b'IEND', b''))


def with_background(canvas, colour):
    out = Canvas(canvas.width, canvas.height, colour)
    for y in range(canvas.height):
        for x in range(canvas.width):
            k = canvas.get(x, y)
            out.set(x, y, colour if k is None else k)
    return out


# --- the contact sheet ----------------------------------------------------

def png_bytes(rgb_rows):
    height = len(rgb_rows)
    width = len(rgb_rows[0])
    raw = b''.join(b'\0' + bytes(v for px in row for v in px) for row in rgb_rows)
    return (PNG_SIGNATURE
            + png_chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
            + png_chunk(b'IDAT', zlib.compress(raw, 9))
            + png_chunk(b'IEND', b''))


class Sheet:
    """An RGB picture to lay canvases out on, scaled up pixel by pixel."""

    def __init__(self, width, height, colour):
        self.px = [[colour] * width for _ in range(height)]

    def put(self, canvas, x, y, scale, transparent=None, face=(192, 192, 192)):
        for cy in range(canvas.height):
            for cx in range(canvas.width):
                k = canvas.get(cx, cy)
                rgb = face if k is None or k == transparent else RGB[k]
                for sy in range(scale):
                    for sx in range(scale):
                        self.px[y + cy * scale + sy][x + cx * scale + sx] = rgb


def toolbar_preview(glyphs):
    """The toolbar as the program lays it out: 36x36 buttons 35 pixels apart,
    each glyph's first image centred, its transparent colour in face silver."""
    bar = Canvas(246, 36, 's')
    for i, (name, _, _) in enumerate(GLYPHS):
        x = 35 * i
        bar.fill(x, 0, x + 35, 35, 'k')
        bar.fill(x, 0, x + 34, 34, 'w')
        bar.fill(x + 1, 1, x + 34, 34, 'd')
        bar.fill(x + 1, 1, x + 33, 33, 's')
        g = glyphs[name]
        transparent = g.get(0, g.height - 1)
        for gy in range(32):
            for gx in range(32):
                k = g.get(gx, gy)
                if k != transparent:
                    bar.set(x + 2 + gx, 2 + gy, k)
    return bar


def write_sheet(path, glyphs, icon):
    scale = 4
    items = list(glyphs.items()) + [('MAINICON', icon)]
    width = 16 + sum(max(c.width * scale, 2 * c.width + 8) + 16 for _, c in items)
    bar = toolbar_preview(glyphs)
    height = 16 + 32 * scale + 16 + 32 + 16 + 32 * scale + 16 + 36 * 3 + 16 + 36 + 16
    sheet = Sheet(max(width, bar.width * 3 + 32), height, (192, 192, 192))
    x = 16
    for name, c in items:
        transparent = None if name == 'MAINICON' else c.get(0, c.height - 1)
        y = 16
        sheet.put(c, x, y, scale)                        # raw, 4x
        y += 32 * scale + 16
        sheet.put(c, x, y, 1)                            # raw, 1x
        sheet.put(c, x + c.width + 8, y, 1, transparent)  # on the face, 1x
        y += 32 + 16
        sheet.put(c, x, y, scale, transparent)           # on the face, 4x
        x += max(c.width * scale, 2 * c.width + 8) + 16
    y = 16 + 32 * scale + 16 + 32 + 16 + 32 * scale + 16
    sheet.put(bar, 16, y, 3)
    sheet.put(bar, 16, y + 36 * 3 + 16, 1)
    Path(path).write_bytes(png_bytes(sheet.px))


# --- main -----------------------------------------------------------------

def check_glyph(name, canvas, transparent):
    corner = canvas.get(0, canvas.height - 1)
    if corner != transparent:
        sys.exit(f'{name}: bottom-left pixel is {corner}, not the transparent colour {transparent}')


def check_icon(canvas):
    """The icon's transparent parts must be its corners, and the BMP copy's
    background colour must not occur in the picture itself."""
    for x, y in ((0, 0), (31, 0), (0, 31), (31, 31)):
        if canvas.get(x, y) is not None:
            sys.exit(f'MAINICON: corner {x},{y} is not transparent')
    used = {k for row in canvas.px for k in row}
    if ICON_BMP_BACKGROUND in used:
        sys.exit(f'MAINICON: the picture uses {ICON_BMP_BACKGROUND}, the BMP copy\'s background')


def main():
    root = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--out', type=Path, default=root, help='repository root to write into')
    parser.add_argument('--sheet', type=Path, help='also write a contact sheet PNG here')
    args = parser.parse_args()

    glyphs = {}
    glyph_dir = args.out / 'resources' / 'glyphs'
    glyph_dir.mkdir(parents=True, exist_ok=True)
    for name, draw, transparent in GLYPHS + BUTTON_GLYPHS:
        canvas = draw()
        check_glyph(name, canvas, transparent)
        glyphs[name] = canvas
        (glyph_dir / f'{name}.bmp').write_bytes(bmp_bytes(canvas, 8))

    icon = main_icon()
    check_icon(icon)
    icon_dir = args.out / 'resources' / 'icon'
    icon_dir.mkdir(parents=True, exist_ok=True)
    (icon_dir / 'MAINICON.ico').write_bytes(ico_bytes(icon))
    (icon_dir / 'MAINICON.bmp').write_bytes(bmp_bytes(with_background(icon, ICON_BMP_BACKGROUND), 4))
    for size, scale in DESKTOP_ICONS:
        (icon_dir / f'quorvel-{size}.png').write_bytes(indexed_png_bytes(icon, scale, size))
    application = application_icon()
    for size, scale in APPLICATION_ICONS:
        (icon_dir / f'application-{size}.png').write_bytes(indexed_png_bytes(application, scale, size))

    if args.sheet:
        write_sheet(args.sheet, glyphs, icon)


if __name__ == '__main__':
    main()
