// The files the page loads: its style sheets (imported ones too), scripts, images and frames as its elements name them, and the images and fonts its styles name (sheets, style elements and attributes, the old background attribute), as absolute addresses.
(function () {
  var a = [], base = document.baseURI;
  function add(u, b) {
    try {
      a.push(new URL(u, b).href);
    } catch (e) {
    }
  }
  function urls(t, b) {
    var re = /url\(\s*(['"]?)([^'")]+)\1\s*\)/g, m;
    while ((m = re.exec(t))) add(m[2], b);
  }
  function rules(list, b) {
    for (var x of list) {
      if (x.styleSheet) sheet(x.styleSheet);
      else if (x.cssRules) rules(x.cssRules, b);
      else if (x.style) urls(x.style.cssText, b);
    }
  }
  function sheet(s) {
    if (s.href) a.push(s.href);
    var r = [];
    try {
      r = s.cssRules;
    } catch (e) {
    }
    rules(r, s.href || base);
  }
  for (var s of document.styleSheets) sheet(s);
  for (var e of document.querySelectorAll('[style]')) urls(e.getAttribute('style'), base);
  for (var e of document.querySelectorAll('[background]')) add(e.getAttribute('background'), base);
  for (var e of document.querySelectorAll('script[src],img[src],iframe[src],frame[src],link[href],' +
                                          'input[src],source[src],video[src],audio[src],embed[src],object[data]'))
    a.push(e.src || e.href || e.data);
  return a;
})
