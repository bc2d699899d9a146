#!/usr/bin/env python3
"""Writes the demo game's background tune as a Standard MIDI File (format 0).

Usage: make-midi.py OUTPUT.mid

The tune is our own: a slow dance in A minor for a wooden flute over a plucked bass and a
soft string pad, 16 bars at 3/4 time, about 25 seconds, so that the player loops it
smoothly. Every byte is written here; no MIDI library is used.
"""
import struct
import sys

TICKS_PER_BEAT = 96
BEATS_PER_MINUTE = 112
BEATS_PER_BAR = 3

# General MIDI programs (numbered from 0).
PROGRAM_FLUTE = 73
PROGRAM_BASS = 32  # acoustic bass
PROGRAM_STRINGS = 48

CHANNEL_MELODY = 0
CHANNEL_BASS = 1
CHANNEL_PAD = 2

# Note numbers of the notes we use.
NOTE = {
    "E3": 52, "A2": 45, "C3": 48, "D3": 50, "G2": 43, "F2": 41, "E2": 40,
    "A3": 57, "C4": 60, "D4": 62, "E4": 64, "F4": 65, "G4": 67, "G#4": 68,
    "A4": 69, "B4": 71, "C5": 72, "D5": 74, "E5": 76,
}

# The melody: (note or None for a rest, length in beats), four phrases of four bars.
MELODY = [
    # phrase 1: the mill wheel turns
    ("E4", 1), ("A4", 1), ("B4", 1), ("C5", 2), ("B4", 1),
    ("A4", 1), ("G4", 1), ("E4", 1), ("A4", 3),
    # phrase 2: over the fields
    ("C5", 1), ("D5", 1), ("E5", 1), ("D5", 1.5), ("C5", 0.5), ("B4", 1),
    ("C5", 1), ("B4", 1), ("G#4", 1), ("E4", 3),
    # phrase 3: into the forest
    ("A4", 1), ("C5", 1), ("E5", 1), ("D5", 2), ("C5", 1),
    ("B4", 1), ("C5", 1), ("D5", 1), ("E5", 3),
    # phrase 4: home again
    ("F4", 1), ("A4", 1), ("C5", 1), ("B4", 1.5), ("A4", 0.5), ("G#4", 1),
    ("A4", 2), ("E4", 1), ("A4", 3),
]

# One bass note and one chord per bar.
HARMONY = [
    ("A2", ["A3", "C4", "E4"]), ("E2", ["G#4", "B4", "E4"]),
    ("A2", ["A3", "C4", "E4"]), ("A2", ["A3", "C4", "E4"]),
    ("C3", ["C4", "E4", "G4"]), ("G2", ["D4", "G4", "B4"]),
    ("A2", ["A3", "C4", "E4"]), ("E2", ["G#4", "B4", "E4"]),
    ("A2", ["A3", "C4", "E4"]), ("F2", ["A3", "C4", "F4"]),
    ("G2", ["D4", "G4", "B4"]), ("C3", ["C4", "E4", "G4"]),
    ("F2", ["A3", "C4", "F4"]), ("E2", ["G#4", "B4", "E4"]),
    ("A2", ["A3", "C4", "E4"]), ("A2", ["A3", "C4", "E4"]),
]


def variable_length(value):
    """Encodes a delta time as a MIDI variable-length quantity."""
    groups = [value & 0x7F]
    value >>= 7
    while value:
        groups.append((value & 0x7F) | 0x80)
        value >>= 7
    return bytes(reversed(groups))


def build_events():
    """Returns (tick, order, bytes) events; `order` puts note-offs before note-ons at one tick."""
    events = []

    def note(channel, tick, length, number, velocity):
        events.append((tick, 1, bytes([0x90 | channel, number, velocity])))
        events.append((tick + length, 0, bytes([0x80 | channel, number, 0])))

    tick = 0
    for name, beats in MELODY:
        length = int(beats * TICKS_PER_BEAT)
        if name is not None:
            note(CHANNEL_MELODY, tick, length - 6, NOTE[name], 92)
        tick += length
    melody_end = tick

    bar = BEATS_PER_BAR * TICKS_PER_BEAT
    for index, (bass, chord) in enumerate(HARMONY):
        start = index * bar
        note(CHANNEL_BASS, start, TICKS_PER_BEAT - 8, NOTE[bass], 84)
        note(CHANNEL_BASS, start + 2 * TICKS_PER_BEAT, TICKS_PER_BEAT - 8, NOTE[bass] + 7, 70)
        for name in chord:
            note(CHANNEL_PAD, start, bar - 4, NOTE[name], 46)
    end = max(melody_end, len(HARMONY) * bar)
    return events, end


def track_bytes():
    out = bytearray()
    tempo = 60_000_000 // BEATS_PER_MINUTE
    header_events = [
        b"\xff\x03" + bytes([len(b"Mlyn")]) + b"Mlyn",
        b"\xff\x51\x03" + tempo.to_bytes(3, "big"),
        b"\xff\x58\x04" + bytes([BEATS_PER_BAR, 2, 24, 8]),
        bytes([0xC0 | CHANNEL_MELODY, PROGRAM_FLUTE]),
        bytes([0xC0 | CHANNEL_BASS, PROGRAM_BASS]),
        bytes([0xC0 | CHANNEL_PAD, PROGRAM_STRINGS]),
        bytes([0xB0 | CHANNEL_PAD, 7, 70]),  # the pad stays in the background
    ]
    for event in header_events:
        out += variable_length(0) + event

    events, end = build_events()
    events.sort(key=lambda e: (e[0], e[1]))
    now = 0
    for tick, _, data in events:
        out += variable_length(tick - now) + data
        now = tick
    out += variable_length(end - now) + b"\xff\x2f\x00"
    return bytes(out)


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: make-midi.py OUTPUT.mid\n")
        return 2
    track = track_bytes()
    data = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS_PER_BEAT)
    data += b"MTrk" + struct.pack(">I", len(track)) + track
    with open(sys.argv[1], "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
