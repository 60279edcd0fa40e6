// The preview following the caret: 'list' keeps the page's elements for a question and names them, 'show' scrolls one into view and tells where it is, 'pick' finds the element at a point.
(function (what, a, b) {
  // The page's elements in document order (a template's contents where the template stands).
  function walk() {
    var list = [], names = [];
    (function walk(root) {
      var w = document.createTreeWalker(root, NodeFilter.SHOW_ELEMENT);
      for (var e = w.nextNode(); e; e = w.nextNode()) {
        list.push(e);
        names.push(e.localName.toLowerCase());
        if (e.localName === 'template' && e.content) walk(e.content);
      }
    })(document);
    return {list: list, names: names};
  }
  if (what === 'list') {
    // The names; the elements kept in this world for question a, which follows.
    var found = walk();
    window.tagsmithElements = {question: a, list: found.list};
    return found.names.join(' ');
  }
  if (what === 'show') {
    // Element b of the list kept for question a, or the nearest one before it that has a box,
    // scrolled into view unless its start is in view already: its place in the view, the page's
    // scroll position and whether it is the whole page (html or body, not worth marking).
    var kept = window.tagsmithElements;
    window.tagsmithElements = null;
    if (!kept || kept.question !== a) return null;
    var list = kept.list, j = b;
    while (j >= 0 && !(list[j].isConnected && list[j].getClientRects().length)) --j;
    if (j < 0) return null;
    var e = list[j], r = e.getBoundingClientRect(), h = window.innerHeight, w = window.innerWidth;
    if (!(r.top >= 0 && r.top + Math.min(r.height, h / 3) <= h && r.left < w && r.right > 0)) {
      e.scrollIntoView({block: r.height > h / 2 ? 'start' : 'center', inline: 'nearest', behavior: 'instant'});
      r = e.getBoundingClientRect();
    }
    return [r.left, r.top, r.width, r.height, window.scrollX, window.scrollY,
            e === document.documentElement || e === document.body];
  }
  if (what === 'pick') {
    // The index of the element at (a, b) in the list, and the names.
    var all = walk(), t = document.elementFromPoint(a, b);
    return [t ? all.list.indexOf(t) : -1, all.names.join(' ')];
  }
  return null;
})
