// The benchmark page's own script (a file of its own, as the site's content security policy allows
// no inline script): ?loop=engine|bare&sprites=N&layers=0|1 becomes the program's arguments.
var query = new URLSearchParams(location.search);
var args = [];
if (query.has('sprites')) args.push('--sprites', query.get('sprites'));
if (query.has('layers')) args.push('--layers', query.get('layers'));
if (query.has('loop')) args.push('--loop', query.get('loop'));
var Module = {canvas: document.getElementById('canvas'), arguments: args};
