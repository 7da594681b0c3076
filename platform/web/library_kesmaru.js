// Runtime helpers that SDL's browser code calls from its own JavaScript but
// does not declare (emscripten's packaged SDL declares them for it): naming
// them as dependencies here puts them into the module.
mergeInto(LibraryManager.library, {
  kesmaru_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  kesmaru_sdl_helpers: function () {},
});
