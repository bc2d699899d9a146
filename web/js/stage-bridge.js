// Put before the engine of the web page (--pre-js): what the two bridges of src/web/js_stage.cpp
// share. The engine's texts are Windows-1250 bytes; the page's are JavaScript strings.

// The Windows-1250 decoder, and each character's byte for the way back.
function twWindows1250() {
  if (!Module.windows1250) {
    const decoder = new TextDecoder('windows-1250');
    const bytes = new Map();
    for (let byte = 0; byte < 256; ++byte)
      bytes.set(decoder.decode(new Uint8Array([byte])), byte);
    Module.windows1250 = {decoder, bytes};
  }
  return Module.windows1250;
}

// The page's method `method` (a C string) and the `count` arguments that `words` holds: three
// 32-bit words each, as JsStage's Argument lays them out (a number; or the address and size of
// Windows-1250 text; or of lines joined by "\n", address 0 for none). Null when the page has
// no such method.
function twStageCall(method, words, count) {
  const stage = Module['stage'];
  const name = UTF8ToString(method);
  if (!stage || typeof stage[name] !== 'function')
    return null;
  const decoder = twWindows1250().decoder;
  const decode = (address, size) => decoder.decode(HEAPU8.subarray(address, address + size));
  const values = [];
  for (let i = 0; i < count; ++i) {
    const word = (words >> 2) + 3 * i;
    const kind = HEAP32[word], value = HEAP32[word + 1], size = HEAP32[word + 2];
    if (kind === 0)
      values.push(value);
    else if (kind === 1)
      values.push(decode(value, size));
    else
      values.push(value === 0 ? [] : decode(value, size).split('\n'));
  }
  return () => stage[name].apply(stage, values);
}
