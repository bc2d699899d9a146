#!/usr/bin/env python3
"""Writes a large game for the benchmarks: NODES nodes of choices, directions and items,
each with a few lines of Polish text (Windows-1250, CR LF), whose pictures and sounds are a
handful of files that all nodes share (copied from the demo), so that the game's size grows
with its script only.

Usage: make-large-game.py OUT_DIR NODES TOOL
  OUT_DIR  gets large-NODES.ini, large-NODES.mud (enciphered with TOOL encode) and media/
  TOOL     talewright-tool
"""
import os
import random
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEMO_MEDIA = os.path.join(HERE, "..", "demo", "media")
PICTURES = ["las.jpg", "rzeka.jpg", "wies.jpg", "mlyn.jpg", "polana.jpg", "kolo.gif"]
SOUNDS = ["kufel.wav", "plusk.wav", "sowa.wav"]
ICONS = ["ikona-klucz.ico", "ikona-latarnia.ico"]
WORDS = ["las", "g\u00f3ra", "rzeka", "zamek", "drzwi", "\u017c\u00f3\u0142ty", "klucz",
         "\u015bwieca", "ciemno", "korytarz", "stary", "m\u0119\u017cczyzna", "idziesz",
         "widzisz", "nagle", "s\u0142ycha\u0107", "kamie\u0144", "wie\u017ca", "most",
         "\u0141\u00f3d\u017a", "skrzynia", "ksi\u0119ga", "ogie\u0144", "cisza"]
ITEMS = 50


def sentence(rng, words):
    return " ".join(rng.choice(WORDS) for _ in range(words)).capitalize() + "."


def node_name(i):
    return "Start" if i == 0 else "W%d" % i


def is_item_node(i):
    # Every tenth node hands out an item; it passes the player on (when the item is held) to a
    # node that is never an item node, so that no chain of them can loop.
    return i % 10 == 5


def script(nodes):
    rng = random.Random(10000)
    out = ["[Projekt]", "Nazwa=Wielka gra", "Xywa=Benchmark", "Max=%d" % (nodes * 2), ""]
    out.append("[@Items]")
    for i in range(ITEMS):
        out.append('Rzecz%d=media\\%s%%"%s"' % (i, ICONS[i % len(ICONS)], sentence(rng, 4)))
    out.append("")
    for i in range(nodes):
        name = node_name(i)
        kind = rng.random()
        out.append("[%s]" % name)
        lines = rng.randint(2, 6)
        out.append("OC=%d" % lines)
        for j in range(lines):
            out.append("O_%d=%s" % (j, sentence(rng, rng.randint(5, 11))))
        out.append("Rys=media\\%s" % rng.choice(PICTURES))
        if rng.random() < 0.2:
            out.append("Snd=media\\%s" % rng.choice(SOUNDS))

        def target():
            return node_name(rng.randrange(nodes))

        def plain_target():
            j = rng.randrange(nodes)
            return node_name(j + 1 if is_item_node(j) else j)
        if is_item_node(i):
            out += ["Typ=I", "NP=Rzecz%d" % rng.randrange(ITEMS), "Jump=%s" % plain_target()]
        elif kind < 0.3:
            out.append("Typ=K")
            for d in "gdlp":
                out += ["%se=1" % d, "%sjmp=%s" % (d, target())]
        else:
            out.append("Typ=S")
            for k in range(1, rng.randint(2, 4) + 1):
                out += ["s%de=1" % k, "s%d=%s" % (k, sentence(rng, 3)), "s%da=%s" % (k, target()),
                        "p%d=1" % k]
        out.append("")
    return "\r\n".join(out).encode("cp1250")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    out_dir, nodes, tool = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    media = os.path.join(out_dir, "media")
    os.makedirs(media, exist_ok=True)
    for name in PICTURES + SOUNDS + ICONS:
        shutil.copyfile(os.path.join(DEMO_MEDIA, name), os.path.join(media, name))
    ini = os.path.join(out_dir, "large-%d.ini" % nodes)
    with open(ini, "wb") as f:
        f.write(script(nodes))
    subprocess.run([tool, "encode", ini, os.path.join(out_dir, "large-%d.mud" % nodes)], check=True)


if __name__ == "__main__":
    main()
