# Sourced (`. tools/web/env.sh`): the environment Debian's emscripten needs to compile and link.
# - EMSDK_PYTHON: emcc runs under Debian's python3 (a python3 earlier on PATH, such as a pyenv shim,
#   costs a tenth of a second on every call, which a configure step makes hundreds of).
# - NODE_PATH: emcc's JavaScript optimiser at -O1 and above needs Debian's node-acorn.
# - EM_CACHE is left alone: Debian's package ships the system libraries prebuilt in its frozen cache,
#   and nothing the project builds needs a variant outside it.
# - QUIBO_WEB_CACHE: where the dependency prefix and the source packages are kept, outside the
#   checkout.
export EMSDK_PYTHON=/usr/bin/python3
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export QUIBO_WEB_CACHE="${QUIBO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quibo-web}"
