// The page's screen and its gestures: the canvas laid over the whole viewport (the game draws more
// world on a screen of any shape), the hint to turn a phone held sideways, and the browser's back,
// which goes back in the game as its back key does; the safe area's insets, which the game keeps its
// top bar and hearts clear of. Loaded before quibo-page.js, which calls
// QuiboScreen.layout() whenever the viewport changes and QuiboScreen.start(Module) once the game runs.
(function() {
  'use strict';
  var canvas = document.getElementById('canvas');

  // --- The canvas over the viewport ----------------------------------------------------------------
  var hint = document.createElement('div');
  hint.id = 'rotate-hint';
  hint.textContent = 'Turn your phone upright to play';
  hint.hidden = true;
  document.body.appendChild(hint);

  var probe = document.createElement('div');
  probe.id = 'safe-area-probe';
  document.body.appendChild(probe);
  var game = null;  // the program, once it runs

  // The safe area's insets in CSS pixels, handed to the game whenever the layout may have changed.
  var sendSafeArea = function() {
    if (!game || !game._quibo_web_set_safe_area) return;
    var style = getComputedStyle(probe);
    var inset = function(side) { return parseFloat(style['padding' + side]) || 0; };
    game._quibo_web_set_safe_area(inset('Left'), inset('Top'), inset('Right'), inset('Bottom'));
  };

  var isPhoneSideways = function(width, height) {
    var touch = (navigator.maxTouchPoints || 0) > 0 || (window.matchMedia && matchMedia('(pointer: coarse)').matches);
    return touch && width > height && height <= 540;
  };

  var layout = function() {
    var width = Math.max(1, document.documentElement.clientWidth || window.innerWidth);
    var height = Math.max(1, document.documentElement.clientHeight || window.innerHeight);
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    hint.hidden = !isPhoneSideways(width, height);
    sendSafeArea();
  };

  // --- Back ------------------------------------------------------------------------------------------
  // The page keeps one history entry for each step the game's back key would go back (a card, the
  // play panel, the customisation panel). The browser's back pops one and presses the game's back
  // key; a step the game closes itself gives its entry back. From the bare level chooser there is no
  // entry of ours, so the browser's back leaves the page.
  var start = function(Module) {
    game = Module;
    sendSafeArea();
    var pushed = 0;      // entries of ours on top of the page's own
    var unwinding = 0;   // history.back() calls of ours whose popstate is still to come
    var pressed = false; // a back key sent to the game, whose step has not gone yet
    var depth = function() { return Module._quibo_web_back_depth ? Module._quibo_web_back_depth() : 0; };
    window.addEventListener('popstate', function() {
      if (unwinding > 0) { --unwinding; return; }
      if (pushed === 0) return;
      --pushed;
      pressed = true;
      if (Module._quibo_web_back) Module._quibo_web_back();
    });
    var watch = function() {
      var now = depth();
      if (pressed && now <= pushed) pressed = false;
      if (!pressed) {
        while (pushed < now) {
          history.pushState({quibo: pushed + 1}, '');
          ++pushed;
        }
        if (pushed > now) {
          var extra = pushed - now;
          pushed = now;
          unwinding += extra;
          history.go(-extra);
        }
      }
      window.quibo.backEntries = pushed;
      requestAnimationFrame(watch);
    };
    requestAnimationFrame(watch);
  };

  window.QuiboScreen = {layout: layout, start: start};
})();
