// The page's first node (a comment as "<!--...-->", else null) and where it is scrolled to.
(function () {
  var n = document.firstChild;
  return [n && n.nodeType === 8 ? '<!--' + n.data + '-->' : null, window.scrollX || 0, window.scrollY || 0];
})
