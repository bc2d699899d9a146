// Pictures as plain pixels for comparing them, read and written by ImageMagick's convert: any
// file it reads becomes { width, height, rgb } (8 bits a channel, row after row), and such
// pixels become a PNG file again.
import { execFileSync } from 'node:child_process';

// The pixels of the picture file `file`; its alpha, when it has one, is dropped.
export function readRgb(file) {
  const size = execFileSync('identify', ['-format', '%w %h\n', file], { encoding: 'utf8' })
    .split('\n')[0].split(' ').map(Number);
  const rgb = execFileSync('convert', [file, '-alpha', 'off', '-depth', '8', 'rgb:-'],
                           { maxBuffer: 64 << 20 });
  return { width: size[0], height: size[1], rgb };
}

// The alpha of the picture file `file`, one byte a pixel (255: opaque).
export function readAlpha(file) {
  return execFileSync('convert', [file, '-alpha', 'extract', '-depth', '8', 'gray:-'],
                      { maxBuffer: 64 << 20 });
}

// Writes the pixels `image` as the PNG file `file`.
export function writePng(image, file) {
  execFileSync('convert', ['-size', `${image.width}x${image.height}`, '-depth', '8', 'rgb:-', file],
               { input: image.rgb });
}

// The pixels of a binary PPM picture (P6, 8 bits a channel), as ImageMagick writes it.
export function fromPpm(bytes) {
  const header = bytes.subarray(0, 64).toString('latin1').match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header)
    throw new Error('not a PPM picture of 8 bits a channel');
  const [, width, height] = header.map(Number);
  return { width, height, rgb: bytes.subarray(header[0].length) };
}
