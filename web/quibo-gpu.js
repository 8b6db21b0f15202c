// A worker that makes one WebGL context and answers whether it could. The first WebGL context a
// browser makes can take it half a second (its graphics process starts up); made here, away from
// the page's thread, that time passes while the page's thread loads and starts the program, and
// the game's own context is quick to make afterwards. The page (quibo-page.js) starts it first.
(function() {
  'use strict';
  var made = false;
  try {
    var canvas = new OffscreenCanvas(1, 1);
    made = !!(canvas.getContext('webgl2') || canvas.getContext('webgl'));
  } catch (e) {
    made = false;
  }
  self.postMessage(made);
})();
