# Sourced by the build scripts from the top of the tree: compiles go through ccache when it is
# installed, with paths taken relative to the tree, so that the clone check (which clones under
# build/) and later runs reuse what an earlier build compiled instead of compiling it again.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=1
fi
