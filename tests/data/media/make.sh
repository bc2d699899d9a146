#!/usr/bin/env bash
# Makes the picture and sound fixtures of the media tests. Needs ImageMagick (convert), sox and
# python3 (only to write the metafiles and the MIDI file byte by byte: no installed tool writes
# WMF, EMF or MIDI). Run from anywhere; writes into this script's directory.
set -euo pipefail
cd "$(dirname "$0")"

# --- Still pictures: an 6x4 picture whose left half is red and right half blue.
convert -size 3x4 xc:red -size 3x4 xc:blue +append -type TrueColor BMP3:hall.bmp
convert hall.bmp -define icon:auto-resize=16 hall.ico
convert hall.bmp -quality 95 -sampling-factor 1x1 hall.jpg
convert hall.bmp -quality 95 -sampling-factor 1x1 -interlace JPEG progressive.jpg
convert hall.bmp -colorspace CMYK -quality 95 -sampling-factor 1x1 cmyk.jpg
convert hall.bmp hall.gif
# Nine rows of different colours stored interlaced, so that every pass of the row order shows.
convert -size 2x1 xc:red xc:lime xc:blue xc:yellow xc:cyan xc:magenta xc:white xc:black \
  xc:gray -append -interlace GIF interlaced.gif
cp hall.gif hall.GIF
cp hall.bmp hall.png      # a picture whose extension no loader takes
cp hall.bmp hall          # no extension at all
cp hall.jpg HALL.JPEG     # the extension is compared without regard to case

# A photograph-like picture larger than the picture frame, in the usual 4:2:0 sampling,
# baseline and progressive, and the baseline one cut off after two thirds: of such a picture
# only the part that shows is decoded, and the cut must still fail.
convert -seed 7 -size 320x240 plasma:red-blue -quality 85 -sampling-factor 2x2 wide.jpg
convert wide.jpg -quality 85 -sampling-factor 2x2 -interlace JPEG wide_progressive.jpg
head -c $(($(stat -c %s wide.jpg) * 2 / 3)) wide.jpg > wide_cut.jpg

# Damaged files, named after the fault they carry.
head -c 300 progressive.jpg > truncated.jpg
printf 'BM this is not a bitmap' > not_a_bitmap.bmp
printf 'GIF88a\x04\x00\x04\x00\x00\x00\x00' > unknown_version.gif
head -c 40 hall.gif > truncated.gif
# A GIF whose header claims a 65535 x 65535 screen: a limit error, never a huge allocation.
python3 - <<'PY'
import struct
data = open("hall.gif", "rb").read()
open("huge_screen.gif", "wb").write(data[:6] + struct.pack("<HH", 65535, 65535) + data[10:])
PY
# A JPEG whose frame header claims 60000 x 60000 pixels.
python3 - <<'PY'
data = bytearray(open("hall.jpg", "rb").read())
i = 2
while i < len(data):
    marker, length = data[i + 1], int.from_bytes(data[i + 2:i + 4], "big")
    if marker in (0xC0, 0xC2):                       # start of frame: P, height, width
        data[i + 5:i + 9] = (60000).to_bytes(2, "big") + (60000).to_bytes(2, "big")
        break
    i += 2 + length
open("huge.jpg", "wb").write(bytes(data))
PY
# A bitmap whose header claims 10000 x 10000 pixels: within a side, over the pixel count.
python3 - <<'PY'
import struct
data = bytearray(open("hall.bmp", "rb").read())
data[18:26] = struct.pack("<ii", 10000, 10000)
open("huge.bmp", "wb").write(bytes(data))
PY

# --- Animations. compose.gif: 4x4 screen, four frames, each 10 hundredths:
#  0: 4x4 red, disposal 1 (keep)
#  1: 2x2 blue at (0,0), disposal 2 (restore to background: the area becomes transparent)
#  2: 2x2 lime at (2,2) whose top-left pixel is transparent, disposal 3 (restore previous)
#  3: 1x1 yellow at (0,3), disposal 1
convert -delay 10 -dispose None -size 4x4 xc:red \
  -dispose Background -page 4x4+0+0 -size 2x2 xc:blue \
  -dispose Previous -page 4x4+2+2 \( -size 2x2 xc:lime -alpha set -fill none -draw 'color 0,0 point' \) \
  -dispose None -page 4x4+0+3 -size 1x1 xc:yellow \
  -loop 0 compose.gif
# delays.gif: two frames with delays 0 and 2000 hundredths.
convert -dispose None -delay 0 -size 2x2 xc:red -delay 2000 -size 2x2 xc:blue -loop 0 delays.gif
# loop_once.gif: the file asks for one pass only; the player loops anyway.
convert -dispose None -delay 5 -size 2x2 xc:red -size 2x2 xc:blue -loop 1 loop_once.gif
# single.gif: one frame only.
convert -size 2x2 xc:green single.gif
# clipped.gif: 2x2 screen, second frame 2x2 at (1,1) hangs over the edge.
convert -dispose None -delay 10 -size 2x2 xc:red -page 2x2+1+1 -size 2x2 xc:blue -loop 0 clipped.gif

# --- Metafiles, written byte by byte (see the comments on each record).
python3 - <<'PY'
import struct

def wmf_record(function, *words):
    # Every WMF record: size in 16-bit words (32-bit), function number (16-bit), parameters.
    return struct.pack("<IH", 3 + len(words), function) + struct.pack("<%dh" % len(words), *words)

records = b"".join([
    wmf_record(0x020B, 0, 0),                 # META_SETWINDOWORG: y=0, x=0
    wmf_record(0x020C, 20, 40),               # META_SETWINDOWEXT: height 20, width 40
    # META_CREATEBRUSHINDIRECT: style BS_SOLID, colour 0x000000FF (COLORREF red), hatch 0
    struct.pack("<IHHIH", 7, 0x02FC, 0, 0x000000FF, 0),
    wmf_record(0x012D, 0),                    # META_SELECTOBJECT: object 0 (the brush)
    # META_CREATEPENINDIRECT: style PS_NULL (5), width (0,0), colour 0: no outline
    struct.pack("<IHHhhI", 8, 0x02FA, 5, 0, 0, 0),
    wmf_record(0x012D, 1),                    # META_SELECTOBJECT: object 1 (the pen)
    wmf_record(0x041B, 20, 40, 0, 0),         # META_RECTANGLE: bottom, right, top, left
    wmf_record(0x0000),                       # META_EOF
])
# Placeable header: key, handle, bounds (left, top, right, bottom), 96 units per inch,
# reserved, checksum (XOR of the ten words before it).
bounds = (0, 0, 40, 20)          # at 96 units an inch: 40 x 20 pixels
words = struct.unpack("<10H", struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, *bounds, 96, 0))
checksum = 0
for w in words:
    checksum ^= w
placeable = struct.pack("<IHhhhhHIH", 0x9AC6CDD7, 0, *bounds, 96, 0, checksum)
# META_HEADER: type 1 (memory), header size 9 words, version 0x0300, file size in words,
# 2 objects, largest record in words, no parameters.
body_words = (18 + len(records)) // 2
largest = max(9, 8)
header = struct.pack("<HHHIHIH", 1, 9, 0x0300, body_words, 2, largest, 0)
open("hall.wmf", "wb").write(placeable + header + records)

def emr(kind, payload):
    # Every EMF record: type (32-bit), size in bytes (32-bit), payload.
    return struct.pack("<II", kind, 8 + len(payload)) + payload

body = b"".join([
    # EMR_CREATEBRUSHINDIRECT: object 1, LOGBRUSH32 style BS_SOLID, colour red, hatch 0
    emr(39, struct.pack("<IIII", 1, 0, 0x000000FF, 0)),
    emr(37, struct.pack("<I", 1)),                      # EMR_SELECTOBJECT: object 1
    emr(37, struct.pack("<I", 0x80000008)),             # EMR_SELECTOBJECT: stock NULL_PEN
    emr(43, struct.pack("<iiii", 0, 0, 40, 20)),        # EMR_RECTANGLE: 0,0 .. 40,20
    emr(14, struct.pack("<III", 0, 16, 16)),            # EMR_EOF: no palette
])
def emf_header(total_size, record_count):
    # EMR_HEADER: bounds and frame (frame in 0.01 mm), signature " EMF", version, file size,
    # record count, handle count, reserved, description size and offset, palette entries,
    # reference device size in pixels and in millimetres.
    payload = struct.pack("<iiii", 0, 0, 39, 19)
    payload += struct.pack("<iiii", 0, 0, 1058, 529)
    payload += struct.pack("<IIIIHHIIIii", 0x464D4520, 0x10000, total_size, record_count, 2, 0,
                           0, 0, 0, 96, 96)
    payload += struct.pack("<ii", 25, 25)
    return emr(1, payload)
size = len(emf_header(0, 0)) + len(body)
open("hall.emf", "wb").write(emf_header(size, 6) + body)

# emf_description_at_end.emf: hall.emf with four bytes after its end record, and a header
# whose description (one character, no terminator) is those last bytes. The EMF library
# reads the description up to a terminator it never finds, past the end of the buffer.
trailer = b"AbCd"
bad = bytearray(emf_header(size + len(trailer), 6) + body + trailer)
struct.pack_into("<II", bad, 60, 1, len(bad) - len(trailer))   # nDescription, offDescription
open("emf_description_at_end.emf", "wb").write(bytes(bad))

# text.wmf and text.emf: red text in a font the metafile names ("Arial"), 100x30. The
# decoder must find its fonts without opening a file.
def words(*values):
    return struct.pack("<%dh" % len(values), *values)
def wmf_bytes_record(function, payload):
    return struct.pack("<IH", 3 + len(payload) // 2, function) + payload
face = b"Arial".ljust(32, b"\0")
# META_CREATEFONTINDIRECT: height -16, width, escapement, orientation, weight 400, then
# italic, underline, strike-out, charset, precisions, quality, pitch, and the face name.
font = struct.pack("<hhhhh8B", -16, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0) + face
text = b"Zaba!!"
text_records = b"".join([
    wmf_record(0x020B, 0, 0),                                   # META_SETWINDOWORG
    wmf_record(0x020C, 30, 100),                                # META_SETWINDOWEXT
    wmf_bytes_record(0x02FB, font),
    wmf_record(0x012D, 0),                                      # META_SELECTOBJECT: the font
    wmf_bytes_record(0x0209, struct.pack("<I", 0x000000FF)),    # META_SETTEXTCOLOR: red
    wmf_bytes_record(0x0521, words(len(text)) + text + words(20, 5)),  # META_TEXTOUT at 5,20
    wmf_record(0x0000),
])
bounds = (0, 0, 100, 30)
placeable_words = struct.unpack("<10H", struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, *bounds, 96, 0))
checksum = 0
for w in placeable_words:
    checksum ^= w
text_placeable = struct.pack("<IHhhhhHIH", 0x9AC6CDD7, 0, *bounds, 96, 0, checksum)
text_header = struct.pack("<HHHIHIH", 1, 9, 0x0300, (18 + len(text_records)) // 2, 1, 28, 0)
open("text.wmf", "wb").write(text_placeable + text_header + text_records)

# EMR_EXTCREATEFONTINDIRECTW: object 1, LOGFONTW (height -16, weight 400, charset 238,
# face "Arial"); EMR_EXTTEXTOUTW with "Zażółć" at 5,20.
logfont = struct.pack("<iiiii8B", -16, 0, 0, 0, 400, 0, 0, 0, 238, 0, 0, 0, 0)
logfont += "Arial".encode("utf-16-le").ljust(64, b"\0")
string = "Zażółć".encode("utf-16-le")
characters = len(string) // 2
# Bounds, graphics mode, x and y scale; then reference point, character count, string offset
# (76, just after this block), options, rectangle, advances offset (none).
text_out = struct.pack("<iiii", 0, 0, 100, 30) + struct.pack("<Iff", 1, 1.0, 1.0)
text_out += struct.pack("<iiIIIiiiiI", 5, 20, characters, 76, 0, 0, 0, 0, 0, 0)
text_body = b"".join([
    emr(82, struct.pack("<I", 1) + logfont),
    emr(37, struct.pack("<I", 1)),                        # EMR_SELECTOBJECT: the font
    emr(24, struct.pack("<I", 0x000000FF)),               # EMR_SETTEXTCOLOR: red
    emr(84, text_out + string.ljust((len(string) + 3) // 4 * 4, b"\0")),
    emr(14, struct.pack("<III", 0, 16, 16)),
])
def text_emf_header(total_size, record_count):
    payload = struct.pack("<iiii", 0, 0, 99, 29)
    payload += struct.pack("<iiii", 0, 0, 2646, 794)
    payload += struct.pack("<IIIIHHIIIii", 0x464D4520, 0x10000, total_size, record_count, 2, 0,
                           0, 0, 0, 96, 96)
    payload += struct.pack("<ii", 25, 25)
    return emr(1, payload)
text_size = len(text_emf_header(0, 0)) + len(text_body)
open("text.emf", "wb").write(text_emf_header(text_size, 6) + text_body)
PY

# --- Sound: a short 440 Hz tone, and a file that is no sound at all.
sox -n -r 22050 -c 1 -b 16 beep.wav synth 0.4 sine 440 vol 0.8
printf 'RIFF not a wave file' > broken.wav

# tune.mid: a Standard MIDI File, format 0, one track, 96 ticks a quarter note at the default
# 120 beats a minute: program 0 (piano), middle C for one quarter note (0.5 s), end of track.
python3 - <<'PY'
import struct
track = bytes([
    0x00, 0xC0, 0x00,          # delta 0: program change, channel 1, program 0
    0x00, 0x90, 60, 100,       # delta 0: note on, middle C, velocity 100
    0x60, 0x80, 60, 0,         # delta 96: note off
    0x00, 0xFF, 0x2F, 0x00,    # delta 0: end of track
])
data = b"MThd" + struct.pack(">IHHH", 6, 0, 1, 96) + b"MTrk" + struct.pack(">I", len(track)) + track
open("tune.mid", "wb").write(data)
PY
# The same metafiles under the other kind's extension.
cp hall.emf hall_enhanced.wmf
cp hall.wmf hall_placeable.emf

# emf_text_fallback_font.emf is not made here: the metafile fuzz target found it (text in a
# font the decoder cannot look up, after which the font library writes to standard error). It
# is kept as found, here and in fuzz/regression/metafile/.
