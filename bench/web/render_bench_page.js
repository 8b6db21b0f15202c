// The benchmark page's own script (a file of its own, as the site's content security policy allows
// no inline script): ?loop=engine|bare|both&sprites=N&layers=0|1&frames=N becomes the program's arguments.
var query = new URLSearchParams(location.search);
var args = [];
if (query.has('sprites')) args.push('--sprites', query.get('sprites'));
if (query.has('layers')) args.push('--layers', query.get('layers'));
if (query.has('loop')) args.push('--loop', query.get('loop'));
if (query.has('frames')) args.push('--frames', query.get('frames'));
var Module = {canvas: document.getElementById('canvas'), arguments: args};
