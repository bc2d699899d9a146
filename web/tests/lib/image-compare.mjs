// Two pictures of the same window compared pixel by pixel. A pixel differs when one of its
// channels differs by more than `channel` (of 255); what counts is the share of differing
// pixels, apart for the text areas (where two font rasterisers never agree to the pixel) and
// the rest of the window. Pixels outside the window's outline are left out.

// `a` and `b`: { width, height, rgb }; `inside`: one byte a pixel, 0 where the outline cuts
// the window off (or null: all of it); `textAreas`: [left, top, width, height] rectangles.
// Returns the counts, and a picture of the differences (red where pixels differ, the window
// faded elsewhere).
export function compareImages(a, b, { inside = null, textAreas = [], channel }) {
  if (a.width !== b.width || a.height !== b.height)
    return { sizes: `${a.width}x${a.height} against ${b.width}x${b.height}` };
  const { width, height } = a;
  const inText = new Uint8Array(width * height);
  for (const [left, top, w, h] of textAreas) {
    for (let y = Math.max(0, top); y < Math.min(height, top + h); ++y)
      inText.fill(1, y * width + Math.max(0, left), y * width + Math.min(width, left + w));
  }
  const counts = { text: { pixels: 0, differing: 0 }, rest: { pixels: 0, differing: 0 } };
  const picture = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) {
    const o = i * 3;
    if (inside && inside[i] === 0) {
      picture.fill(255, o, o + 3);
      continue;
    }
    const counted = inText[i] ? counts.text : counts.rest;
    counted.pixels++;
    const difference = Math.max(Math.abs(a.rgb[o] - b.rgb[o]), Math.abs(a.rgb[o + 1] - b.rgb[o + 1]),
                                Math.abs(a.rgb[o + 2] - b.rgb[o + 2]));
    if (difference > channel) {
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
