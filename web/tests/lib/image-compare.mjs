// Two pictures of the same window compared pixel by pixel. A pixel differs when one of its
// channels differs by more than `channel` (of 255). Outside the text areas what counts is the
// share of the window's pixels that differ; in them (where two font rasterisers never agree to
// the pixel) the share of the text's own pixels that differ: those that stand out from the
// area's background (its top-left pixel) in either picture, so that the empty part of a text
// box does not water a shifted text down. Pixels outside the window's outline are left out.

// `a` and `b`: { width, height, rgb }; `inside`: one byte a pixel, 0 where the outline cuts
// the window off (or null: all of it); `textAreas`: [left, top, width, height] rectangles.
// Returns the counts, and a picture of the differences (red where pixels differ, the window
// faded elsewhere).
export function compareImages(a, b, { inside = null, textAreas = [], channel, textChannel = channel }) {
  if (a.width !== b.width || a.height !== b.height)
    return { sizes: `${a.width}x${a.height} against ${b.width}x${b.height}` };
  const { width, height } = a;
  const difference = (p, q, o, r) => Math.max(Math.abs(p[o] - q[r]), Math.abs(p[o + 1] - q[r + 1]),
                                               Math.abs(p[o + 2] - q[r + 2]));
  const differs = (p, q, o, r) => difference(p, q, o, r) > channel;
  // 0: no text area; else 1 + the pixel offset of its area's background.
  const inText = new Int32Array(width * height);
  for (const [left, top, w, h] of textAreas) {
    const background = 1 + (Math.max(0, Math.min(height - 1, top)) * width +
                             Math.max(0, Math.min(width - 1, left))) * 3;
    for (let y = Math.max(0, top); y < Math.min(height, top + h); ++y)
      inText.fill(background, y * width + Math.max(0, left), y * width + Math.min(width, left + w));
  }
  const counts = { text: { pixels: 0, differing: 0 }, rest: { pixels: 0, differing: 0 } };
  const picture = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) {
    const o = i * 3;
    if (inside && inside[i] === 0) {
      picture.fill(255, o, o + 3);
      continue;
    }
    const background = inText[i] - 1;
    // The background of a text area, on both sides, is no text.
    const counted = background < 0 ? counts.rest
      : differs(a.rgb, a.rgb, o, background) || differs(b.rgb, a.rgb, o, background) ? counts.text
      : null;
    if (counted)
      counted.pixels++;
    if (counted && difference(a.rgb, b.rgb, o, o) > (counted === counts.text ? textChannel : channel)) {
      counted.differing++;
      picture[o] = 255;
    } else {
      const grey = 192 + Math.floor((a.rgb[o] + a.rgb[o + 1] + a.rgb[o + 2]) / 12);
      picture.fill(grey, o, o + 3);
    }
  }
  const share = (part) => (part.pixels ? part.differing / part.pixels : 0);
  return { text: share(counts.text), rest: share(counts.rest), counts,
           picture: { width, height, rgb: picture } };
}
