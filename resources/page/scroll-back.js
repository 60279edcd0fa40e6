// Scrolls the page back to (x, y): 2 there; 1 loaded and too short (as far as it goes); 3 loaded and not taking the scroll yet; 0 still loading, or still the page before (begun before since).
(function (x, y, since) {
  var e = document.scrollingElement;
  if (!e || performance.timeOrigin < since) return 0;
  window.scrollTo(x, y);
  if (window.scrollY >= y - 1) return 2;
  if (document.readyState !== 'complete') return 0;
  return e.scrollHeight - window.innerHeight < y - 1 ? 1 : 3;
})
