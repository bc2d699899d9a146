// Run before main in the node build: the program sees node's environment (TMPDIR,
// XDG_DATA_HOME, HOME, ...) instead of the fixed one emscripten gives every program.
Module['preRun'] = [function () {
  for (const name of Object.keys(process.env))
    ENV[name] = process.env[name];
}];
