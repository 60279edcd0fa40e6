// Puts a page that is still loading at (x, y) once it reaches that far: 2 put there, 1 loaded without reaching there, 0 not yet (or still the page before, begun before since).
(function (since, x, y) {
  if (performance.timeOrigin < since) return 0;
  var e = document.scrollingElement;
  if (e && e.scrollHeight - window.innerHeight >= y - 1) {
    window.scrollTo(x, y);
    return 2;
  }
  return document.readyState === 'complete' ? 1 : 0;
})
