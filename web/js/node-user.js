// The node build reads the real file system, whose files carry the real user's id, so
// getuid() must answer that user as well (emscripten answers 0, which would make the user's
// own folders look like someone else's).
mergeInto(LibraryManager.library, {
  __syscall_getuid32: function () { return process.getuid(); },
});
